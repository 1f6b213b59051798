/*
 * Tests for the rules behind text editing: textEditKindOf decides which kind of in-place edit an
 * element gets, if any; commitTextEdit writes the trimmed text to that kind's field and closes the
 * editor; writeBackTextEdit writes while typing and leaves it open; textEditLook works out where
 * and how the field is drawn for a camera. SetUp fills a SceneStore with a text, a note, a central
 * idea, a branch and a labelled rectangle. The edit helper sets editingId and commits with the
 * kind the element has, so the id must exist and be editable.
 */
#include "editor/canvas/text/TextEditRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../shell/WidgetsApp.h"
#include "support/ElementBuilders.h"
#include "editor/model/SceneStore.h"
#include "editor/model/TextMetrics.h"

namespace plenk {
namespace {

using plenk::test::record;

class TextEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plenk::testing::widgetsApp();  // the text measurer needs the font database
    store.setElements(ElementList(std::vector<Element>{
        record("t", "text", {{"x", Json(10)}, {"y", Json(20)}}),
        record("n", "note", {{"x", Json(0)}, {"y", Json(0)}, {"width", Json(180)}, {"height", Json(110)}}),
        record("c", "mindNode", {{"mindLevel", Json(0)}, {"text", Json("Central Idea")}}),
        record("b", "mindNode", {{"mindLevel", Json(1)}, {"mindParent", Json("c")}}),
        record("r", "rectangle", {{"x", Json(0)}, {"y", Json(0)}, {"width", Json(200)}, {"height", Json(100)},
                                  {"label", Json("old")}}),
    }));
  }
  const Element* find(std::string_view id) const { return store.state().elements.find(id); }
  void edit(std::string_view id, std::string_view typed) {
    store.setEditingId(std::string(id));
    // Both the found element and the optional kind are dereferenced without a check.
    commitTextEdit(store, id, *textEditKindOf(*find(id)), typed);
  }

  SceneStore store;
};

// A mindNode with no mindLevel counts as a central idea, while level 3 is a branch keyword;
// object, entity, draw and image get no in-place edit.
TEST_F(TextEditTest, EachElementTypeEditsItsOwnField) {
  const struct {
    const char* type;
    std::initializer_list<std::pair<std::string_view, Json>> fields;
    std::optional<TextEditKind> kind;
  } cases[] = {
      {"text", {}, TextEditKind::FreeText},
      {"note", {}, TextEditKind::Note},
      {"mindNode", {}, TextEditKind::CentralIdea},
      {"mindNode", {{"mindLevel", Json(0)}}, TextEditKind::CentralIdea},
      {"mindNode", {{"mindLevel", Json(3)}}, TextEditKind::BranchKeyword},
      {"diamond", {}, TextEditKind::Label},
      {"connector", {}, TextEditKind::Label},
      {"arrow", {}, TextEditKind::Label},
      {"object", {}, std::nullopt},
      {"entity", {}, std::nullopt},
      {"draw", {}, std::nullopt},
      {"image", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textEditKindOf(record("e", c.type, c.fields)), c.kind) << c.type;
  }
}

// Trailing whitespace is trimmed and leading whitespace kept; only the branch keyword is cut to 20
// characters, and a 4-byte emoji that would cross the limit is dropped whole, leaving 19.
TEST_F(TextEditTest, CommitWritesTheTrimmedTextToTheRightField) {
  const struct {
    const char* id;
    const char* typed;
    const char* field;
    const char* stored;
  } cases[] = {
      {"t", "  lead stays \t\n\n", "text", "  lead stays"},
      {"c", "A central idea longer than twenty", "text", "A central idea longer than twenty"},
      {"b", "abcdefghijklmnopqrstuvwxy", "text", "abcdefghijklmnopqrst"},
      {"b", "abcdefghijklmnopqrs\xF0\x9F\x98\x80", "text", "abcdefghijklmnopqrs"},  // no half emoji
      {"r", "", "label", ""},
      {"r", "two\nlines ", "label", "two\nlines"},
  };
  for (const auto& c : cases) {
    // Runs SetUp again so each case starts from the full set of elements, since a commit can
    // change or remove one.
    SetUp();
    edit(c.id, c.typed);
    ASSERT_TRUE(find(c.id)) << c.id;
    EXPECT_EQ(find(c.id)->string(fieldFromName(c.field).value()), c.stored) << c.typed;
    EXPECT_FALSE(store.state().editingId) << "the editor closes";
  }
}

TEST_F(TextEditTest, AFreeTextIsMeasuredOrRemovedWhenEmptied) {
  edit("t", "Word");
  const TextSize measured = measureText("Word", kTextDefaultFontSize, kDefaultFontFamily);
  // A free text takes the measured width of its text at the default size and family.
  EXPECT_EQ(find("t")->width(), measured.width);
  EXPECT_EQ(find("t")->height(), 25);  // one line of 1.25 x 20

  // Whitespace-only text removes the free text, taking the scene from five elements to four.
  edit("t", " \n ");
  EXPECT_FALSE(find("t"));
  EXPECT_EQ(store.state().elements.size(), 4u);
}

TEST_F(TextEditTest, ANoteGrowsToFitItsTextAndNeverShrinks) {
  const std::string longText(400, 'w');
  edit("n", longText);
  const double grown = find("n")->height();
  EXPECT_GT(grown, 110);
  // Lines wrap at 164 = 180 − 16 at size 16; the height is ceil(lines × 16 × 1.25 + 16).
  const std::vector<std::string> lines = wrapText(longText, 164, 16, kDefaultFontFamily);
  EXPECT_EQ(grown, std::ceil(lines.size() * 16 * 1.25 + 16));

  // A shorter text keeps the grown height.
  edit("n", "short");
  EXPECT_EQ(find("n")->height(), grown);
  EXPECT_EQ(find("n")->string(Field::Text), "short");
}

TEST_F(TextEditTest, WritingBackLeavesTheEditorOpenAndKeepsAnEmptiedFreeText) {
  store.setEditingId(std::string("t"));
  // The trailing space is trimmed even while typing.
  writeBackTextEdit(store, "t", TextEditKind::FreeText, "Typed so far ");
  EXPECT_EQ(find("t")->string(Field::Text), "Typed so far");
  // An empty write-back keeps the free text and leaves editingId set; only a commit removes it.
  writeBackTextEdit(store, "t", TextEditKind::FreeText, "");
  ASSERT_TRUE(find("t"));
  EXPECT_EQ(store.state().editingId, std::optional<std::string>("t"));

  // The same text again changes nothing, so an unchanged scene stays saved.
  writeBackTextEdit(store, "t", TextEditKind::FreeText, "Again");
  store.markSaved();
  // "Again\n" trims to the stored "Again", so nothing changes and the saved scene stays clean.
  writeBackTextEdit(store, "t", TextEditKind::FreeText, "Again\n");
  EXPECT_FALSE(store.state().dirty);
}

TEST_F(TextEditTest, TheFieldSitsWhereEachKindIsDrawn) {
  // Each screen value is (scene value + 50, scene value + 20) × 2 for this camera, as the anchors
  // below trace.
  const Camera camera{-50, -20, 2};
  // A line stores width 0: its label field is 40 pixels wide, centred on the
  // middle of its bounding box.
  const Element line = record("l", "line", {{"x", Json(0)}, {"y", Json(0)},
                                            {"points", Json::array({Json::array({Json(0), Json(0)}),
                                                                    Json::array({Json(100), Json(50)})})}});
  TextEditLook look = textEditLook(line, TextEditKind::Label, camera);
  EXPECT_EQ(look.width, 40);
  EXPECT_TRUE(look.centred);
  // The points span (0,0) to (100,50), so the centre (50,25) maps to (100, 90).
  EXPECT_EQ(look.anchorX, (50 + 50) * 2);
  EXPECT_EQ(look.anchorY, (25 + 20) * 2);
  EXPECT_EQ(look.placeholder, "Label…");

  look = textEditLook(*find("n"), TextEditKind::Note, camera);
  // Note anchors are the corner (0,0) mapped to (100, 40), plus 16 px.
  EXPECT_EQ(look.anchorX, (0 + 50) * 2 + 16);
  EXPECT_EQ(look.anchorY, (0 + 20) * 2 + 16);
  // (180 − 16) × 2 = 328 px wide, with a 16 px font doubled to 32.
  EXPECT_EQ(look.width, (180 - 16) * 2);
  EXPECT_TRUE(look.wraps);
  EXPECT_EQ(look.fontPx, 32);

  look = textEditLook(*find("r"), TextEditKind::Label, camera);
  // The rectangle label is 200 × 2 − 8 = 392 px wide, with a 20 px font doubled to 40.
  EXPECT_EQ(look.width, 200 * 2 - 8);
  EXPECT_EQ(look.fontPx, 40);

  look = textEditLook(*find("b"), TextEditKind::BranchKeyword, camera);
  EXPECT_EQ(look.limit, kKeywordLimit);
  EXPECT_TRUE(look.bold);
  EXPECT_EQ(look.placeholder, "keyword");
  EXPECT_GE(look.width, 60);

  // A default camera leaves the anchor at the element's own (10, 20).
  look = textEditLook(*find("t"), TextEditKind::FreeText, Camera{});
  EXPECT_EQ(look.width, 0);  // its natural width
  EXPECT_EQ(look.anchorX, 10);
  EXPECT_EQ(look.anchorY, 20);
  EXPECT_EQ(look.placeholder, "Text…");
}

}  // namespace
}  // namespace plenk
