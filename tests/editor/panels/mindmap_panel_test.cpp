// The mind-map panel: the central idea's look written at once, and branch
// colours recoloured for the whole main branch as one undo step.

#include "editor/panels/MindMapPanel.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "PanelScene.h"
#include "editor/model/MindMetrics.h"
#include "editor/panels/BranchRecolor.h"
#include "editor/panels/FadeStrip.h"
#include "editor/widgets/ColourChooser.h"
#include "editor/widgets/SegmentedRow.h"
#include "editor/widgets/Swatch.h"
#include "editor/widgets/SwatchRow.h"

namespace plenk {
namespace {

using test::record;

// A level 0 node is the central idea, with text but no parent or branch colour. Any other level
// gets a parent and a branch colour, "#e03131" unless given.
Element node(std::string id, int level, std::string parent, std::string colour = "#e03131") {
  if (level == 0) return record(std::move(id), "mindNode", {{"mindLevel", Json(0)}, {"text", Json("Idea")}});
  return record(std::move(id), "mindNode",
                {{"mindLevel", Json(level)}, {"mindParent", Json(parent)}, {"branchColor", Json(colour)}});
}

// A central idea with two main branches; the first has a child and a grandchild.
std::vector<Element> twoBranches() {
  // Positions matter to the tests: c 0, a 1, a1 2, a11 3, b 4, and a plain text element at 5.
  return {node("c", 0, ""),         node("a", 1, "c"), node("a1", 2, "a"), node("a11", 3, "a1"),
          node("b", 1, "c", "#1971c2"), record("t", "text")};
}

// Returns null when no swatch has that colour.
Swatch* swatch(SwatchRow* row, const QString& colour) {
  for (Swatch* s : row->swatches()) {
    if (s->colour() == colour) return s;
  }
  return nullptr;
}

// Colours of the checked swatches, empty when none is checked.
QStringList activeSwatches(SwatchRow* row) {
  QStringList active;
  for (Swatch* s : row->swatches()) {
    if (s->isChecked()) active << s->colour();
  }
  return active;
}

TEST(RecolorBranch, ColoursTheRootAndEverythingBelowButNoCentralIdea) {
  std::vector<Element> elements = twoBranches();
  // A copied central idea hanging below the branch stays uncoloured.
  elements.push_back(record("c2", "mindNode", {{"mindParent", Json("a")}}));
  const ElementList before(elements);
  const ElementList after = recolorBranch(before, "a", "#7048e8");
  for (const char* id : {"a", "a1", "a11"}) EXPECT_EQ(after.find(id)->string(Field::BranchColor), "#7048e8") << id;
  // c, b, the text and c2 must be the very elements of the input (sameAs), not rewritten copies.
  for (std::size_t i : {0u, 4u, 5u, 6u}) EXPECT_TRUE(after[i].sameAs(before[i])) << i;
  // Nothing to change leaves the very same list.
  EXPECT_TRUE(recolorBranch(after, "a", "#7048e8").sameAs(after));
  EXPECT_TRUE(recolorBranch(before, "missing", "#7048e8").sameAs(before));
}

// No SetUp: each test loads its own scene under the same panel.
class MindMapPanelTest : public ::testing::Test, public testing::PanelScene {
 protected:
  MindMapPanel panel{store, theme.store, &area};
};

TEST_F(MindMapPanelTest, TheCentralIdeaShowsItsLook) {
  scene("mindmap", {node("c", 0, "")}, {"c"});
  EXPECT_TRUE(panel.showsCentralIdea());
  EXPECT_EQ(panel.title(), "Central idea");
  EXPECT_EQ(panel.width(), 272);
  EXPECT_EQ(panel.size()->activeLabel(), "M");  // no fontSize reads as 20
  QStringList fonts;
  for (QPushButton* b : panel.fontButtons()) {
    fonts << b->text();
    EXPECT_FALSE(b->isChecked());
  }
  // Five font buttons in this order, none checked because the node has no font family.
  EXPECT_EQ(fonts, QStringList({"Hand", "Script", "Fancy", "Comic", "Clean"}));
  EXPECT_EQ(activeSwatches(panel.background()), QStringList({"transparent"}));
  // With no fill the chooser offers the central idea's usual yellow.
  EXPECT_EQ(panel.background()->chooser()->colour(), "#fff3bf");
  EXPECT_EQ(panel.background()->chooser()->toolTip(), "#fff3bf");
  // For a central idea the branch palette's container is hidden and the size row is shown.
  EXPECT_TRUE(panel.branchPalette()->parentWidget()->isHidden());
  EXPECT_FALSE(panel.size()->parentWidget()->isHidden());
}

TEST_F(MindMapPanelTest, CentralIdeaChoicesAreWrittenAtOnceWithoutAStep) {
  scene("mindmap", {node("c", 0, "")}, {"c"});
  // A copy taken before the edits, used at the end to check that they leave mindLevel alone.
  const Element central = find("c");
  for (QAbstractButton* b : panel.size()->segments()) {
    if (b->text() == "XL") b->click();
  }
  // The XL segment writes a font size of 40.
  EXPECT_EQ(find("c").number(Field::FontSize), 40);
  EXPECT_EQ(panel.size()->activeLabel(), "XL");

  // The third button writes the third entry of kMindFonts and becomes the only checked font
  // button.
  panel.fontButtons()[2]->click();
  EXPECT_EQ(find("c").string(Field::FontFamily), kMindFonts[2].fontFamily);
  EXPECT_TRUE(panel.fontButtons()[2]->isChecked());
  EXPECT_FALSE(panel.fontButtons()[0]->isChecked());

  swatch(panel.textColour(), "#7048e8")->click();
  EXPECT_EQ(find("c").string(Field::StrokeColor), "#7048e8");
  EXPECT_EQ(activeSwatches(panel.textColour()), QStringList({"#7048e8"}));
  EXPECT_EQ(panel.textColour()->chooser()->colour(), "#7048e8");

  swatch(panel.background(), "#d0ebff")->click();
  EXPECT_EQ(find("c").string(Field::BackgroundColor), "#d0ebff");
  // A colour from the chooser that matches no swatch is written as well, leaving no swatch
  // checked.
  panel.background()->chooser()->choose("#123456");
  EXPECT_EQ(find("c").string(Field::BackgroundColor), "#123456");
  EXPECT_TRUE(activeSwatches(panel.background()).isEmpty());
  EXPECT_EQ(panel.background()->chooser()->colour(), "#123456");

  EXPECT_TRUE(store.state().past.isEmpty());
  EXPECT_EQ(find("c").get(Field::MindLevel), central.get(Field::MindLevel));
}

TEST_F(MindMapPanelTest, ABranchNodeShowsItsPaletteAndFades) {
  // The colour is stored in upper case, while the palette's swatch is lower case.
  scene("mindmap", {node("c", 0, ""), node("a", 1, "c", "#1971C2")}, {"a"});
  EXPECT_FALSE(panel.showsCentralIdea());
  EXPECT_EQ(panel.title(), "Branch colour");
  EXPECT_TRUE(panel.size()->parentWidget()->isHidden());
  EXPECT_EQ(panel.branchPalette()->swatches().size(), 8u);
  // Letter case does not matter for the current swatch.
  EXPECT_EQ(activeSwatches(panel.branchPalette()), QStringList({"#1971c2"}));
  const std::vector<QColor> fades = panel.fades()->colours();
  ASSERT_EQ(fades.size(), 4u);
  // The four fade chips are tintColor of the branch colour at steps 0.16 apart, starting at 0.
  const double steps[] = {0, 0.16, 0.32, 0.48};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fades[i], QColor(QString::fromStdString(tintColor("#1971C2", steps[i]))));

  // With no branch colour stored, the chooser still starts on "#1971c2" and no swatch is checked.
  scene("mindmap", {node("c", 0, ""), record("a", "mindNode", {{"mindLevel", Json(1)}})}, {"a"});
  EXPECT_EQ(panel.branchPalette()->chooser()->colour(), "#1971c2");  // no branch colour yet
  EXPECT_TRUE(activeSwatches(panel.branchPalette()).isEmpty());
}

TEST_F(MindMapPanelTest, ChoosingOnADeepNodeRecoloursItsWholeMainBranchAsOneStep) {
  // Selecting a11, three levels down, makes the whole main branch under "a" the target.
  scene("mindmap", twoBranches(), {"a11"});
  const ElementList before = store.state().elements;
  swatch(panel.branchPalette(), "#2f9e44")->click();
  for (const char* id : {"a", "a1", "a11"}) EXPECT_EQ(find(id).string(Field::BranchColor), "#2f9e44") << id;
  EXPECT_EQ(find("b").string(Field::BranchColor), "#1971c2");
  EXPECT_FALSE(find("c").has(Field::BranchColor));
  EXPECT_EQ(activeSwatches(panel.branchPalette()), QStringList({"#2f9e44"}));
  // The whole recolour of a, a1 and a11 is a single undo step.
  EXPECT_EQ(store.state().past.size(), 1u);

  // Each colour the chooser reports is a step of its own.
  panel.branchPalette()->chooser()->choose("#abcdef");
  // Two reported colours add two more steps, 1 + 2 = 3, so three undos restore the starting
  // elements.
  panel.branchPalette()->chooser()->choose("#fedcba");
  EXPECT_EQ(find("a").string(Field::BranchColor), "#fedcba");
  EXPECT_EQ(store.state().past.size(), 3u);
  store.undo();
  store.undo();
  store.undo();
  EXPECT_TRUE(store.state().elements.sameAs(before));
}

TEST_F(MindMapPanelTest, AnOrphanNodeRecoloursItselfAndItsChildren) {
  // x's parent "gone" is not in the scene, so x is treated as the root of its branch and only it
  // and x1 are recoloured.
  scene("mindmap", {node("c", 0, ""), node("x", 2, "gone"), node("x1", 3, "x")}, {"x"});
  swatch(panel.branchPalette(), "#f08c00")->click();
  EXPECT_EQ(find("x").string(Field::BranchColor), "#f08c00");
  EXPECT_EQ(find("x1").string(Field::BranchColor), "#f08c00");
}

}  // namespace
}  // namespace plenk
