/*
 * Checks the palette chosen for each diagram kind and ER notation: which tools come in which order
 * under which shortcut keys, the label a key stands for in each kind, and the form and uniqueness
 * of keys. It also checks the "label - key" tooltip text and that only the image entry inserts a
 * picture. Kind and notation are given as text and go through diagramKindOf and erNotationOf. Per
 * the table below, an unknown kind gets the freestyle palette, and any notation but exactly "chen"
 * reads as crow's foot.
 */
#include "editor/canvas/palette/ToolPalettes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../ToolNames.h"

namespace plenk {
namespace {

// The palette for a document's kind and notation texts.
std::span<const PaletteEntry> paletteOf(std::string_view kind, std::string_view notation) {
  return paletteFor(diagramKindOf(kind), erNotationOf(notation));
}

// Builds "tool:key" pairs joined by spaces, so one string comparison checks the tools, their keys
// and their order together.
std::string toolsAndKeys(std::span<const PaletteEntry> palette) {
  std::string out;
  for (const PaletteEntry& e : palette) {
    if (!out.empty()) out += ' ';
    out += std::string(toolName(e.tool)) + ':' + e.key;
  }
  return out;
}

// Returns the first entry with the key, or null. The tests below use the result unchecked, so the
// key must exist in that palette.
const PaletteEntry* entryWithKey(std::span<const PaletteEntry> palette, char key) {
  for (const PaletteEntry& e : palette) {
    if (e.key == key) return &e;
  }
  return nullptr;
}

TEST(ToolPalettes, EachKindHasItsToolsInOrder) {
  const struct {
    const char* kind;
    const char* notation;
    const char* expected;
  } cases[] = {
      {"freestyle", "crowsfoot",
       "select:V hand:H rectangle:R diamond:D ellipse:O arrow:A line:L draw:P text:T image:9 note:N"},
      {"flowchart", "crowsfoot",
       "select:V hand:H stadium:R rectangle:P diamond:D parallelogram:I connector:C arrow:A text:T note:N"},
      {"object", "crowsfoot",
       "select:V hand:H object:O association:A aggregation:G composition:C inheritance:I implementation:M text:T "
       "note:N"},
      {"er", "crowsfoot", "select:V hand:H entity:E erConnect:A text:T note:N"},
      {"er", "chen", "select:V hand:H rectangle:E diamond:R ellipse:B line:L text:T note:N"},
      {"mindmap", "crowsfoot", "select:V hand:H mindCentral:C mindBranch:B mindCross:X image:9 note:N"},
      // A notation that is neither reads as crow's foot; kinds we do not know draw freely.
      {"er", "", "select:V hand:H entity:E erConnect:A text:T note:N"},
      {"er", "Chen", "select:V hand:H entity:E erConnect:A text:T note:N"},
      {"sequence", "chen",
       "select:V hand:H rectangle:R diamond:D ellipse:O arrow:A line:L draw:P text:T image:9 note:N"},
      {"", "", "select:V hand:H rectangle:R diamond:D ellipse:O arrow:A line:L draw:P text:T image:9 note:N"},
  };
  for (const auto& c : cases) {
    // The kind and notation are printed with a failure, because several rows expect the same
    // string.
    EXPECT_EQ(toolsAndKeys(paletteOf(c.kind, c.notation)), c.expected) << c.kind << " / " << c.notation;
  }
}

TEST(ToolPalettes, TheSameKeyNamesDifferentToolsPerKind) {
  const auto flow = paletteOf("flowchart", "crowsfoot");
  const auto free = paletteOf("freestyle", "crowsfoot");
  EXPECT_EQ(entryWithKey(flow, 'R')->label, "Terminal (Start/End)");
  EXPECT_EQ(entryWithKey(flow, 'P')->label, "Process");
  EXPECT_EQ(entryWithKey(free, 'R')->label, "Rectangle");
  EXPECT_EQ(entryWithKey(free, 'P')->label, "Draw");
  EXPECT_EQ(entryWithKey(paletteOf("er", "chen"), 'E')->label, "Entity");
  // Under Chen the Entity entry reuses the plain Rectangle tool under its own key.
  EXPECT_EQ(entryWithKey(paletteOf("er", "chen"), 'E')->tool, Tool::Rectangle);
}

TEST(ToolPalettes, KeysAreUniqueUpperCaseOrDigitsWithinEveryPalette) {
  // This covers every listed kind with both notations, although only er changes with the notation.
  for (const char* kind : {"freestyle", "flowchart", "object", "er", "mindmap"}) {
    for (const char* notation : {"crowsfoot", "chen"}) {
      std::set<char> keys;
      for (const PaletteEntry& e : paletteOf(kind, notation)) {
        EXPECT_TRUE((e.key >= 'A' && e.key <= 'Z') || (e.key >= '0' && e.key <= '9')) << kind << " " << e.key;
        // insert returns false in .second for a key already seen, which marks a repeat.
        EXPECT_TRUE(keys.insert(e.key).second) << kind << " repeats " << e.key;
        EXPECT_FALSE(e.label.empty());
      }
    }
  }
}

TEST(ToolPalettes, ToolTipIsLabelHyphenKey) {
  // Index 2 in the flowchart palette is the stadium entry, labelled Terminal.
  EXPECT_EQ(toolTipText(paletteOf("flowchart", "")[2]), "Terminal (Start/End) - R");
  EXPECT_EQ(toolTipText(paletteOf("mindmap", "")[3]), "Branch (Tab) - B");
  EXPECT_EQ(toolTipText(paletteOf("freestyle", "")[9]), "Insert image - 9");
}

TEST(ToolPalettes, OnlyTheImageEntryInsertsAPicture) {
  for (const char* kind : {"freestyle", "flowchart", "object", "er", "mindmap"}) {
    for (const PaletteEntry& e : paletteOf(kind, "crowsfoot")) {
      // The flag must be true exactly for the entry labelled "Insert image" and false for every
      // other entry.
      EXPECT_EQ(e.insertsImage(), e.label == "Insert image") << kind << " " << e.label;
    }
  }
}

}  // namespace
}  // namespace plenk
