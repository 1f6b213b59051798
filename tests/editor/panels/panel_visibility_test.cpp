// Which properties panel shows for which selection, in which kind of diagram.

#include <gtest/gtest.h>

#include "PanelScene.h"
#include "editor/panels/ClassPanel.h"
#include "editor/panels/EntityPanel.h"
#include "editor/panels/MindMapPanel.h"

namespace plenk {
namespace {

using test::record;

// All three panels are built on the fixture's one store, so after each scene() call their own
// hidden flags can be checked against the static shownFor verdicts on that same state.
class PanelVisibilityTest : public ::testing::Test, public testing::PanelScene {
 protected:
  ClassPanel classPanel{store, theme.store, &area};
  EntityPanel entityPanel{store, theme.store, &area};
  MindMapPanel mindPanel{store, theme.store, &area};
};

// One row of the table: the diagram kind, the ER notation, the selected ids, and whether each of
// the three panels should be shown.
struct VisibilityCase {
  const char* name;
  std::string kind;
  std::string notation;
  std::vector<std::string> selected;
  bool classShown;
  bool entityShown;
  bool mindShown;
};

TEST_F(PanelVisibilityTest, EachPanelShowsForItsOneSelectedElementInItsKind) {
  // Every case loads these same seven records, so only the kind, the notation and the selection
  // decide a panel's verdict.
  const std::vector<Element> elements = {
      record("cls", "object"), record("cls2", "object"), record("ent", "entity"), record("ent2", "entity"),
      record("node", "mindNode", {{"mindLevel", Json(0)}}), record("line", "line"), record("rect", "rectangle")};
  // Read together, the rows say that a panel shows only for exactly one selected element of its
  // own type in its own kind. An unknown id such as "gone" is not counted, and the entity panel
  // also needs the crow's foot notation.
  const std::vector<VisibilityCase> cases = {
      {"class box in a class diagram", "object", "crowsfoot", {"cls"}, true, false, false},
      {"two class boxes", "object", "crowsfoot", {"cls", "cls2"}, false, false, false},
      {"class box and a stale id", "object", "crowsfoot", {"cls", "gone"}, true, false, false},
      {"nothing selected", "object", "crowsfoot", {}, false, false, false},
      {"a line in a class diagram", "object", "crowsfoot", {"line"}, false, false, false},
      {"class box in a flowchart", "flowchart", "crowsfoot", {"cls"}, false, false, false},
      {"entity in crow's foot", "er", "crowsfoot", {"ent"}, false, true, false},
      {"entity in Chen", "er", "chen", {"ent"}, false, false, false},
      {"two entities", "er", "crowsfoot", {"ent", "ent2"}, false, false, false},
      {"entity in a class diagram", "object", "crowsfoot", {"ent"}, false, false, false},
      {"mind node in a mind map", "mindmap", "crowsfoot", {"node"}, false, false, true},
      {"mind node in a freestyle drawing", "freestyle", "crowsfoot", {"node"}, false, false, false},
      {"a cross link in a mind map", "mindmap", "crowsfoot", {"line"}, false, false, false},
      {"rectangle in a flowchart", "flowchart", "crowsfoot", {"rect"}, false, false, false},
  };
  for (const VisibilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The panels are not rebuilt between rows, so each row also checks the change from the
    // previous row's state.
    scene(c.kind, elements, c.selected, c.notation);
    EXPECT_EQ(ClassPanel::shownFor(store.state()), c.classShown);
    EXPECT_EQ(EntityPanel::shownFor(store.state()), c.entityShown);
    EXPECT_EQ(MindMapPanel::shownFor(store.state()), c.mindShown);
    // isHidden reads the panel's own hide flag, which unlike isVisible does not depend on the
    // parent area being on screen.
    EXPECT_EQ(!classPanel.isHidden(), c.classShown);
    EXPECT_EQ(!entityPanel.isHidden(), c.entityShown);
    EXPECT_EQ(!mindPanel.isHidden(), c.mindShown);
  }
}

// Only the notation changes here, with the same selection, so the entity panel must react to the
// notation alone.
TEST_F(PanelVisibilityTest, SwitchingTheNotationHidesAndShowsTheEntityPanel) {
  scene("er", {record("ent", "entity", {{"objectName", Json("User")}})}, {"ent"});
  ASSERT_FALSE(entityPanel.isHidden());
  store.setErNotation("chen");
  EXPECT_TRUE(entityPanel.isHidden());
  store.setErNotation("crowsfoot");
  EXPECT_FALSE(entityPanel.isHidden());
}

TEST_F(PanelVisibilityTest, PlacedAtTheAreasRightEdgeFullHeight) {
  classPanel.placeIn(QRect(0, 0, 900, 640));
  // The panel is 272 wide, so in a 900-wide area it starts at x = 628 and spans the full 640
  // height.
  EXPECT_EQ(classPanel.geometry(), QRect(900 - 272, 0, 272, 640));
}

}  // namespace
}  // namespace plenk
