#include "editor/model/TextMetrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/model/Element.h"

// With no measurer installed every character is 0.6 x fontSize wide: at size
// 10 that is 6 units a character, which keeps the expected widths readable.

namespace plenk {
namespace {

Element record(std::initializer_list<std::pair<std::string_view, Json>> fields) {
  return Element(Json::object(fields));
}

TEST(MeasureText, LinesWidthsAndHeights) {
  struct Case {
    std::string_view text;
    double size;
    TextSize expected;
  };
  const Case cases[] = {
      {"", 20, {12, 25, 25}},              // one empty line measures as a space
      {"abc", 10, {18, 13, 12.5}},         // height rounds up
      {"ab\n", 20, {24, 50, 25}},          // a trailing break adds an empty line
      {"a\nabcd\nab", 10, {24, 38, 12.5}},  // widest line wins
      {"\u00e9t\u00e9", 10, {18, 13, 12.5}},  // characters, not bytes
      {"abc", 15, {27, 19, 18.75}},        // 27 exactly, nothing to round
  };
  for (const Case& c : cases) {
    EXPECT_EQ(measureText(c.text, c.size, ""), c.expected) << c.text;
  }
}

TEST(WrapText, BreaksBetweenWordsAndInsideLongWords) {
  struct Case {
    std::string_view text;
    double maxWidth;
    std::vector<std::string> lines;
  };
  const std::string word30(30, 'w');
  const Case cases[] = {
      // "hello " fits in 36 but "hello world" does not: the space is dropped.
      {"hello world", 36, {"hello", "world"}},
      {"hello world", 66, {"hello world"}},
      {word30, 72, {std::string(12, 'w'), std::string(12, 'w'), std::string(6, 'w')}},
      {"one\n\ntwo", 100, {"one", "", "two"}},
      {"a long line\nshort", 0, {"a long line", "short"}},
      {"a long line", -5, {"a long line"}},
      // A run of spaces at the break starts an empty line that the next word fills.
      {"aaa    bbb", 36, {"aaa", "bbb"}},
      {"  indented", 100, {"  indented"}},
      {"trailing   ", 100, {"trailing"}},
      // Every character is wider than the width: one per line.
      {"ab", 3, {"a", "b"}},
      // Multi-byte characters are never split.
      {"\u00e9\u00e9\u00e9\u00e9\u00e9", 18, {"\u00e9\u00e9\u00e9", "\u00e9\u00e9"}},
      {"", 50, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapText(c.text, c.maxWidth, 10, ""), c.lines) << c.text << " @ " << c.maxWidth;
  }
}

TEST(WrapText, LongWordAfterShortOneFillsTheLines) {
  // The long word cannot join "ab"; it starts a line and is cut, and the piece
  // left over shares its line with the next word when that fits.
  EXPECT_EQ(wrapText("ab cdefghij kl", 36, 10, ""),
            (std::vector<std::string>{"ab", "cdefgh", "ij kl"}));
}

TEST(ClassBoxSize, GrowsWithContentAndRows) {
  struct Case {
    const char* what;
    Element box;
    BoxSize expected;
  };
  const Json method30 = Json::object({{"text", std::string(30, 'm')}, {"abstract", false}});
  const Case cases[] = {
      {"minimum", record({{"type", "object"}, {"fontSize", 20}, {"objectName", "A"}}), {150, 106}},
      {"interface adds a header row",
       record({{"type", "object"}, {"fontSize", 20}, {"objectName", "A"}, {"classKind", "interface"}}),
       {150, 136}},
      {"name sets the width", record({{"type", "object"}, {"fontSize", 20}, {"objectName", std::string(40, 'N')}}),
       {496, 106}},
      {"methods are indented by one font size",
       record({{"type", "object"},
               {"fontSize", 20},
               {"attributes", Json::array({"a", "b"})},
               {"methods", Json::array({method30, method30, method30})}}),
       {396, 196}},
      {"font size 16 when absent", record({{"type", "object"}, {"objectName", "A"}}), {150, 88}},
      {"stored size is ignored",
       record({{"type", "object"}, {"fontSize", 20}, {"width", 10}, {"height", 10}}), {150, 106}},
  };
  for (const Case& c : cases) EXPECT_EQ(classBoxSize(c.box), c.expected) << c.what;
}

TEST(EntityBoxSize, KeyMarkersCountInTheWidth) {
  EXPECT_EQ(entityBoxSize(record({{"type", "entity"},
                                  {"fontSize", 20},
                                  {"objectName", "Entity"},
                                  {"attributes", Json::array({"PK id"})}})),
            (BoxSize{150, 76}));
  // 20 characters at 12 each, plus one font size of indent, plus the margin.
  EXPECT_EQ(entityBoxSize(record({{"type", "entity"},
                                  {"fontSize", 20},
                                  {"attributes", Json::array({"FK " + std::string(17, 'c'), "x"})}})),
            (BoxSize{276, 106}));
  EXPECT_EQ(entityBoxSize(record({{"type", "entity"}, {"fontSize", 20}})), (BoxSize{150, 76}));
}

// Reports every width as 10 x the number of bytes, whatever the font.
class WideMeasurer final : public TextMeasurer {
 public:
  double lineWidth(std::string_view line, double, std::string_view, bool) const override {
    return 10.0 * static_cast<double>(line.size());
  }
};

TEST(BoxSizes, FollowTheInstalledMeasurerOnEveryCall) {
  const Element box = record({{"type", "object"}, {"fontSize", 20}, {"objectName", std::string(20, 'N')}});
  const double before = classBoxSize(box).width;
  WideMeasurer wide;
  setTextMeasurer(&wide);
  const double during = classBoxSize(box).width;
  setTextMeasurer(nullptr);
  EXPECT_EQ(before, 256);
  EXPECT_EQ(during, 216);
  EXPECT_EQ(classBoxSize(box).width, before);
}

TEST(SplitAttributeKey, ReadsWholeWordMarkers) {
  struct Case {
    std::string_view attribute;
    AttributeKey expected;
  };
  const Case cases[] = {
      {"pk id", {"PK", "id"}},
      {"PKid", {"", "PKid"}},
      {"  Fk\t customer_id", {"FK", "customer_id"}},
      {"PK", {"PK", ""}},
      {"PK_code", {"", "PK_code"}},
      {"fk2 ref", {"", "fk2 ref"}},
      {"PK-id", {"PK", "-id"}},
      {"  name", {"", "  name"}},
      {"P", {"", "P"}},
      {"", {"", ""}},
      {"PK\u00e9t\u00e9", {"", "PK\u00e9t\u00e9"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitAttributeKey(c.attribute), c.expected) << c.attribute;
}

}  // namespace
}  // namespace plenk
