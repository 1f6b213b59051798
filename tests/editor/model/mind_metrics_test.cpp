#include "editor/model/MindMetrics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "editor/model/Element.h"

namespace plenk {
namespace {

Element node(std::initializer_list<std::pair<std::string_view, Json>> fields) {
  JsonObject members{{"type", Json("mindNode")}};
  for (const auto& [k, v] : fields) members.push_back({std::string(k), v});
  return Element(Json(std::move(members)));
}

TEST(MindFontSize, ScalesByLevelWithAFloor) {
  struct Case {
    Json base;
    Json level;
    double expected;
  };
  const Case cases[] = {
      {20, 0, 32}, {20, 1, 24}, {20, 2, 20}, {20, 3, 16}, {20, 7, 16},
      {14, 0, 22},  // 22.4
      {14, 3, 12},  // 11.48 would be below the floor
      {Json(), Json(), 32},          // base 20 and the central idea when both are missing
      {"big", "one", 32},            // wrong types read as missing
      {25, 1, 30}, {15, 0, 24},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mindFontSize(node({{"fontSize", c.base}, {"mindLevel", c.level}})), c.expected)
        << c.base.asNumber(-1) << " level " << c.level.asNumber(-1);
  }
}

TEST(MindDisplayText, TrimsAndCapitalisesMainBranches) {
  struct Case {
    int level;
    std::string_view text;
    std::string_view shown;
  };
  const Case cases[] = {
      {1, "  ideas \n", "IDEAS"},
      {2, "  ideas ", "ideas"},
      {0, "Central", "Central"},
      {1, "stra\u00dfe caf\u00e9 \u0434\u043e\u043c \u03b1\u03c2", "STRASSE CAF\u00c9 \u0414\u041e\u041c \u0391\u03a3"},
      {1, "\u6728 x", "\u6728 X"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mindDisplayText(node({{"mindLevel", c.level}, {"text", c.text}})), c.shown) << c.text;
  }
}

TEST(MindNodeSize, OneLineWithMarginsAndAClickableEmptyBox) {
  struct Case {
    const char* what;
    Element n;
    BoxSize expected;
  };
  const Case cases[] = {
      // "idea" at 20: 4 x 12 = 48 wide, plus 2 x 6; 25 high plus 2 x 4.
      {"empty branch", node({{"mindLevel", 2}, {"fontSize", 20}, {"text", ""}}), {60, 33}},
      // "Central Idea" at 32: 12 x 19.2 = 230.4 -> 231, plus 2 x 18; 40 + 36.
      {"empty central idea", node({{"mindLevel", 0}, {"fontSize", 20}}), {267, 76}},
      // Shown upper case at 24: 3 x 14.4 = 43.2 -> 44; 30 + 8.
      {"main branch", node({{"mindLevel", 1}, {"fontSize", 20}, {"text", "abc"}}), {56, 38}},
      {"several lines keep one line's height",
       node({{"mindLevel", 2}, {"fontSize", 20}, {"text", "ab\nabcd"}}), {60, 33}},
  };
  for (const Case& c : cases) EXPECT_EQ(mindNodeSize(c.n), c.expected) << c.what;
}

// A very long keyword is sized once per record and remembered: asked again,
// the same record gives the same answers, and an edited record its own.
TEST(MindNodeSize, LongKeywordsFollowTheirRecord) {
  const std::string text(20000, 'a');
  const Element n = node({{"mindLevel", 1}, {"fontSize", 20}, {"text", Json(text)}});
  // 20,000 x 14.4 at 24, plus 2 x 6.
  const BoxSize expected{std::ceil(0.6 * 24 * 20000) + 12, 38};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(mindNodeSize(n), expected);
    EXPECT_EQ(mindDisplayText(n), std::string(20000, 'A'));
  }
  const Element edited = n.with({{Field::Text, Json(text + "bb")}});
  EXPECT_EQ(mindNodeSize(edited).width, std::ceil(0.6 * 24 * 20002) + 12);
  EXPECT_EQ(*sharedMindDisplayText(edited), std::string(20000, 'A') + "BB");
  EXPECT_EQ(mindNodeSize(n), expected);
}

TEST(BranchShade, LightensWithDepthUpToHalf) {
  struct Case {
    Json level;
    Json colour;
    std::string_view expected;
  };
  const Case cases[] = {
      {1, "#e03131", "#e03131"}, {2, "#e03131", "#e55252"}, {3, "#e03131", "#ea7373"},
      {4, "#e03131", "#ef9494"}, {5, "#e03131", "#f09898"}, {9, "#e03131", "#f09898"},
      {Json(), "#e03131", "#e03131"},  // a missing level counts as 1
      {0, "#e03131", "#e03131"},       // never darker
      {2, Json(), "#3e88cc"},          // the default branch colour
      {1, "#E03131", "#e03131"},       // always written in lower case
  };
  for (const Case& c : cases) {
    EXPECT_EQ(branchShade(node({{"mindLevel", c.level}, {"branchColor", c.colour}})), c.expected)
        << c.colour.asString() << " level " << c.level.asNumber(-1);
  }
}

TEST(TintColor, LeavesNonColoursAlone) {
  EXPECT_EQ(tintColor("#fff", 0.5), "#fff");
  EXPECT_EQ(tintColor("transparent", 0.5), "transparent");
  EXPECT_EQ(tintColor("#zz0000", 0.5), "#zz0000");
  EXPECT_EQ(tintColor("#000000cc", 0.5), "#808080");  // digits past six are ignored
  EXPECT_EQ(tintColor("#102030", 1), "#ffffff");
  EXPECT_EQ(tintColor("#102030", 2), "#ffffff");  // kept within a byte
  EXPECT_EQ(tintColor("#102030", -1), "#000000");
}

}  // namespace
}  // namespace plenk
