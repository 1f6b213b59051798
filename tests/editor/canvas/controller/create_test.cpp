// Making elements: shapes, lines and relations dragged out, freehand strokes,
// text, mind-map nodes, double-clicks and library drops.

#include <cmath>

#include "CanvasFixture.h"
#include "editor/model/Geometry.h"
#include "editor/model/MindMap.h"
#include "editor/model/TextMetrics.h"

namespace plenk::canvas_test {
namespace {

using Ids = std::vector<std::string>;

// Adds `added`, which relies on new elements being appended at the end of the element list.
class CanvasCreate : public CanvasFixture {
 protected:
  // The element the last gesture added.
  const Element& added() const { return state().elements.items().back(); }
};

// These tools start a preview in Create mode on press. A release without movement discards it,
// adds no element or step, and keeps the tool.
TEST_F(CanvasCreate, AClickMakesNothingWithToolsThatNeedADrag) {
  for (const char* tool : {"rectangle", "ellipse", "diamond", "stadium", "line", "arrow", "association", "mindCross"}) {
    SCOPED_TRACE(tool);
    useTool(tool);
    press(200, 200);
    EXPECT_EQ(canvas.mode(), PointerMode::Create);
    ASSERT_TRUE(canvas.preview());
    release(200, 200);
    EXPECT_FALSE(canvas.preview());
    EXPECT_TRUE(state().elements.empty());
    EXPECT_EQ(state().tool, toolNamed(tool));
    EXPECT_EQ(steps(), 0u);
  }
}

// A click, or a drag of up to 2.9 units on each axis, places the box at the press point at its
// natural size. Class and entity boxes take their size from their content helpers, and a note is
// 180 x 110. The tool then returns to Select.
TEST_F(CanvasCreate, AClickMakesBoxesOfTheirNaturalSize) {
  struct Case {
    const char* tool;
    double dx, dy;  // a drag too small to count
  };
  const Case cases[] = {{"object", 0, 0}, {"entity", 2, -2}, {"note", -2.9, 2.9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    useTool(c.tool);
    drag(200, 150, 200 + c.dx, 150 + c.dy);
    const Element& e = added();
    EXPECT_EQ(e.type(), c.tool);
    EXPECT_DOUBLE_EQ(e.x(), 200);
    EXPECT_DOUBLE_EQ(e.y(), 150);
    const BoxSize want = c.tool == std::string_view("object")   ? classBoxSize(e)
                         : c.tool == std::string_view("entity") ? entityBoxSize(e)
                                                                : BoxSize{180, 110};
    EXPECT_DOUBLE_EQ(e.width(), want.width);
    EXPECT_DOUBLE_EQ(e.height(), want.height);
    EXPECT_EQ(selected(), Ids{std::string(e.id())});
    EXPECT_EQ(state().tool, Tool::Select);
    // Only a note opens its text at once.
    EXPECT_EQ(state().editingId.has_value(), c.tool == std::string_view("note"));
  }
  // One undo step per box, three in all.
  EXPECT_EQ(steps(), 3u);
}

// While dragging, the preview keeps the raw signed extent; from (300, 300) to (200, 250) it is
// -100 x -50. On release the rectangle is normalised to its minimum corner, giving {200, 250, 100,
// 50}.
TEST_F(CanvasCreate, ADraggedShapeIsStoredWithAPositiveSize) {
  struct Case {
    const char* name;
    double x0, y0, x1, y1;
    Rect want;
  };
  const Case cases[] = {
      {"down and right", 100, 100, 250, 180, {100, 100, 150, 80}},
      {"flat: one axis is enough", 100, 100, 200, 101, {100, 100, 100, 1}},
      {"up and left", 300, 300, 200, 250, {200, 250, 100, 50}},
      {"up and right", 300, 300, 320, 290, {300, 290, 20, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useTool("ellipse");
    press(c.x0, c.y0);
    moveTo(c.x1, c.y1);
    // Until the release the shape lives only in the preview.
    EXPECT_DOUBLE_EQ(canvas.preview()->width(), c.x1 - c.x0);
    EXPECT_DOUBLE_EQ(canvas.paintRequest(1).preview->height(), c.y1 - c.y0);
    const std::size_t count = state().elements.size();
    // Each earlier case added one element with one step, so elements and steps stay in step.
    EXPECT_EQ(steps(), count);
    release(c.x1, c.y1);
    ASSERT_EQ(state().elements.size(), count + 1);
    const Element& e = added();
    EXPECT_EQ((Rect{e.x(), e.y(), e.width(), e.height()}), c.want);
    EXPECT_EQ(steps(), count + 1);
  }
}

// The box keeps its natural size; it shifts only on an axis dragged backwards from the press at
// (300, 300). Ending at (250, 350) moves x to 250, while y stays 300 because y went forward.
TEST_F(CanvasCreate, ADraggedClassBoxMovesOnlyAlongTheAxesDraggedBackwards) {
  struct Case {
    double x1, y1;
    Point want;
  };
  const Case cases[] = {{400, 500, {300, 300}}, {250, 350, {250, 300}}, {350, 200, {300, 200}}, {250, 260, {250, 260}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << ", " << c.y1);
    useTool("object");
    drag(300, 300, c.x1, c.y1);
    EXPECT_EQ((Point{added().x(), added().y()}), c.want);
  }
}

// Both ends start inside boxes, so both bind. The endpoints then sit on the facing sides at the
// boxes' mid-height 50, each 6 units off the edge: 106 past A's right side at 100, and 294 before
// B's left side at 300.
TEST_F(CanvasCreate, ALineDrawnBetweenTwoBoxesBindsBothEndsAndAimsThemAtEachOther) {
  scene({rect("A", 0, 0, 100, 100), rect("B", 300, 0, 100, 100)});
  useTool("arrow");
  drag(50, 30, 350, 70);
  const Element& a = added();
  EXPECT_EQ(a.type(), "arrow");
  // Floating bindings: only the target.
  EXPECT_EQ(a.get(Field::StartBinding), Json::object({{"elementId", "A"}}));
  EXPECT_EQ(a.get(Field::EndBinding), Json::object({{"elementId", "B"}}));
  const std::vector<Point> pts = absolutePoints(a);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_NEAR(pts[0].x, 106, 1e-9);
  EXPECT_NEAR(pts[0].y, 50, 1e-9);
  EXPECT_NEAR(pts[1].x, 294, 1e-9);
  EXPECT_NEAR(pts[1].y, 50, 1e-9);
  EXPECT_EQ(selected(), Ids{std::string(a.id())});
  EXPECT_EQ(state().tool, Tool::Select);
  EXPECT_EQ(steps(), 1u);

  useTool("line");
  drag(50, 50, 50, 300);
  EXPECT_EQ(added().get(Field::StartBinding), Json::object({{"elementId", "A"}}));
  // The second line ends on empty canvas, so only its start binds.
  EXPECT_TRUE(added().get(Field::EndBinding).isNull());
}

// The cut-off is four units: 3.9 is dropped and leaves the Line tool active, while 4 is kept and
// switches to Select.
TEST_F(CanvasCreate, LinesShorterThanFourUnitsAreDropped) {
  const std::pair<double, bool> cases[] = {{3.9, false}, {4, true}};
  for (const auto& [length, kept] : cases) {
    SCOPED_TRACE(length);
    useTool("line");
    const std::size_t before = state().elements.size();
    drag(100, 100, 100 + length, 100);
    EXPECT_EQ(state().elements.size(), before + (kept ? 1 : 0));
    EXPECT_EQ(state().tool, kept ? Tool::Select : Tool::Line);
  }
}

// Every relation tool stores a plain "line" with preset arrowheads and stroke style. The two tools
// with a null relationType in the table leave that field out entirely.
TEST_F(CanvasCreate, RelationToolsDrawPresetLines) {
  struct Case {
    const char* tool;
    const char* relationType;  // null: none written
    const char* start;
    const char* end;
    const char* strokeStyle;
  };
  const Case cases[] = {
      {"association", "association", "none", "arrow", "solid"},
      {"aggregation", "aggregation", "diamond", "none", "solid"},
      {"composition", "composition", "diamond-filled", "none", "solid"},
      {"inheritance", "inheritance", "none", "triangle-hollow", "solid"},
      {"implementation", "implementation", "none", "triangle-hollow", "dashed"},
      {"erConnect", nullptr, "cf-one", "cf-many", "solid"},
      {"mindCross", nullptr, "arrow", "arrow", "dashed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    useTool(c.tool);
    drag(100, 100, 200, 150);
    const Element& e = added();
    EXPECT_EQ(e.type(), "line");
    if (c.relationType) {
      EXPECT_EQ(e.string(Field::RelationType), c.relationType);
    } else {
      EXPECT_FALSE(e.has(Field::RelationType));
    }
    EXPECT_EQ(e.string(Field::StartArrowhead), c.start);
    EXPECT_EQ(e.string(Field::EndArrowhead), c.end);
    EXPECT_EQ(e.string(Field::StrokeStyle), c.strokeStyle);
    EXPECT_EQ(absolutePoints(e).back(), (Point{200, 150}));
    EXPECT_EQ(state().tool, Tool::Select);
  }
}

// The stroke is written only on release, with points relative to the first one at (100, 100). A
// pressure of 0 is stored as 0.5, and 0.7 is kept as given. Drawing keeps the Draw tool active and
// selects nothing.
TEST_F(CanvasCreate, AFreehandStrokeIsKeptWithItsPressuresAndTheToolStays) {
  useTool("draw");
  canvas.pointerDown(at(100, 100, false, 0, 0));
  EXPECT_EQ(canvas.mode(), PointerMode::Draw);
  canvas.pointerMove(at(110, 105, false, 0, 0.7));
  canvas.pointerMove(at(120, 100, false, 0, 0));
  EXPECT_TRUE(state().elements.empty());
  EXPECT_EQ(steps(), 0u);
  canvas.pointerUp(at(120, 100));
  ASSERT_EQ(state().elements.size(), 1u);
  const Element& stroke = added();
  EXPECT_EQ(stroke.type(), "draw");
  EXPECT_EQ(stroke.points(), (std::vector<Point>{{0, 0}, {10, 5}, {20, 0}}));
  EXPECT_EQ(stroke.pressures(), (std::vector<double>{0.5, 0.7, 0.5}));
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(state().tool, Tool::Draw);
  EXPECT_EQ(steps(), 1u);

  // A click is no stroke.
  click(300, 300);
  EXPECT_EQ(state().elements.size(), 1u);
  EXPECT_EQ(steps(), 1u);
  EXPECT_FALSE(canvas.preview());
}

// The text is created on press, not on release, with width 0 and a height of 1.25 × fontSize: 20
// gives 25, and 40 gives 50. The release afterwards adds no step.
TEST_F(CanvasCreate, TheTextToolPlacesATextAndOpensItsEditor) {
  const std::pair<double, double> cases[] = {{20, 25}, {40, 50}};
  for (const auto& [fontSize, height] : cases) {
    SCOPED_TRACE(fontSize);
    store.setStyle(Json::object({{"fontSize", fontSize}}), false);
    useTool("text");
    const std::size_t before = steps();
    press(120, 80);
    EXPECT_EQ(canvas.mode(), PointerMode::Idle);
    EXPECT_EQ(steps(), before + 1);
    const Element& text = added();
    EXPECT_EQ(text.type(), "text");
    EXPECT_EQ((Rect{text.x(), text.y(), text.width(), text.height()}), (Rect{120, 80, 0, height}));
    EXPECT_EQ(selected(), Ids{std::string(text.id())});
    EXPECT_EQ(state().editingId, std::optional<std::string>(text.id()));
    EXPECT_EQ(state().tool, Tool::Select);
    release(120, 80);
    EXPECT_EQ(steps(), before + 1);
  }
}

// Once a central idea exists, using the tool again just selects it. No element, step or editor is
// added.
TEST_F(CanvasCreate, TheCentralIdeaToolMakesOneCentralIdeaAtMost) {
  useTool("mindCentral");
  click(200, 200);
  const Element* central = findCentralIdea(state().elements);
  ASSERT_NE(central, nullptr);
  const std::string id(central->id());
  const Point centre = boundsCenter(elementBounds(*central));
  EXPECT_NEAR(centre.x, 200, 1e-9);
  EXPECT_NEAR(centre.y, 200, 1e-9);
  EXPECT_EQ(state().editingId, std::optional<std::string>(id));
  EXPECT_EQ(state().tool, Tool::Select);
  EXPECT_EQ(steps(), 1u);

  // Clearing the selection first shows that the later selection comes from the tool.
  store.clearSelection();
  useTool("mindCentral");
  click(500, 500);
  EXPECT_EQ(state().elements.size(), 1u);
  EXPECT_EQ(selected(), Ids{id});
  EXPECT_FALSE(state().editingId);
  EXPECT_EQ(state().tool, Tool::Select);
  EXPECT_EQ(steps(), 1u);
}

// The cases run in order and share branchId. The "on a branch" case clicks the node made by the
// "elsewhere" case, so it grows a grandchild of the central idea. Reordering the cases would leave
// branchId empty.
TEST_F(CanvasCreate, TheBranchToolGrowsTheNodeClickedOrTheCentralIdea) {
  // No map yet: the first click makes the central idea.
  useTool("mindBranch");
  click(400, 300);
  const Element* central = findCentralIdea(state().elements);
  ASSERT_NE(central, nullptr);
  const std::string centralId(central->id());
  EXPECT_EQ(state().editingId, std::optional<std::string>(centralId));
  EXPECT_EQ(state().tool, Tool::Select);

  struct Case {
    const char* name;
    bool onBranch;  // else: empty canvas
  };
  std::string branchId;
  for (const Case& c : {Case{"elsewhere", false}, Case{"on a branch", true}}) {
    SCOPED_TRACE(c.name);
    useTool("mindBranch");
    const std::size_t before = steps();
    Point p{20, 580};
    if (c.onBranch) p = boundsCenter(elementBounds(el(branchId)));
    click(p.x, p.y);
    const Element& node = added();
    EXPECT_EQ(node.type(), "mindNode");
    EXPECT_EQ(node.string(Field::MindParent), c.onBranch ? branchId : centralId);
    EXPECT_EQ(selected(), Ids{std::string(node.id())});
    EXPECT_EQ(state().editingId, std::optional<std::string>(node.id()));
    EXPECT_EQ(state().tool, Tool::Select);
    EXPECT_EQ(steps(), before + 1);
    branchId = std::string(node.id());
  }
}

// What is under a double-click decides the result. A class box is selected without an editor, a
// rectangle is selected and its text opened, and a freehand stroke gives nothing. None of these
// adds a step.
TEST_F(CanvasCreate, ADoubleClickSelectsEditsOrWritesDependingOnWhatIsUnderIt) {
  scene({shape("object", "o", 100, 100, 0, 0), rect("r", 400, 100, 100, 50),
         record({{"id", "d"}, {"type", "draw"}, {"x", 100}, {"y", 400}, {"points", pointsToJson({{0, 0}, {100, 0}})}})});
  struct Case {
    const char* name;
    Point at;
    Ids selection;
    std::optional<std::string> editing;
  };
  const Case cases[] = {
      {"class box", {110, 110}, {"o"}, std::nullopt},
      {"rectangle", {450, 125}, {"r"}, "r"},
      {"freehand stroke", {150, 400}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.clearSelection();
    canvas.doubleClick(at(c.at.x, c.at.y));
    EXPECT_EQ(selected(), c.selection);
    EXPECT_EQ(state().editingId, c.editing);
    // Editing is cleared between cases so each case's editingId comes only from its own
    // double-click.
    store.setEditingId(std::nullopt);
  }
  EXPECT_EQ(steps(), 0u);

  // Empty canvas: a new text, whatever the tool.
  useTool("hand");
  canvas.doubleClick(at(600, 500));
  const Element& text = added();
  EXPECT_EQ(text.type(), "text");
  EXPECT_EQ((Point{text.x(), text.y()}), (Point{600, 500}));
  EXPECT_EQ(state().editingId, std::optional<std::string>(text.id()));
  EXPECT_EQ(selected(), Ids{std::string(text.id())});
  EXPECT_EQ(state().tool, Tool::Hand);
  EXPECT_EQ(steps(), 1u);
}

// At zoom 2, the drop point (400, 300) is (200, 150) in the scene. The asset spans 100 x 50, so
// its bounds are centred there by placing "x" at (150, 125), and "y" keeps its offset at (210,
// 135). The points (-1, 10) and (400, 601) lie outside the 800 x 600 surface. Dropped elements get
// new ids, take one step, and leave the tool as it was.
TEST_F(CanvasCreate, ALibraryAssetLandsCentredOnTheDropPoint) {
  const std::vector<Element> asset = {rect("x", 0, 0, 100, 50), rect("y", 60, 10, 40, 40)};
  store.setCamera({0, 0, 2});
  useTool("ellipse");
  // Outside the surface nothing happens.
  canvas.dropAsset(asset, 100, 50, -1, 10);
  canvas.dropAsset(asset, 100, 50, 400, 601);
  EXPECT_TRUE(state().elements.empty());
  EXPECT_EQ(steps(), 0u);

  canvas.dropAsset(asset, 100, 50, 400, 300);
  ASSERT_EQ(state().elements.size(), 2u);
  const Element& first = state().elements[0];
  EXPECT_NE(first.id(), "x");
  EXPECT_EQ((Point{first.x(), first.y()}), (Point{150, 125}));
  EXPECT_EQ((Point{state().elements[1].x(), state().elements[1].y()}), (Point{210, 135}));
  EXPECT_EQ(selected().size(), 2u);
  EXPECT_EQ(state().tool, Tool::Ellipse);
  EXPECT_EQ(steps(), 1u);
}

// The request shares the store's element list rather than a copy, as sameAs checks. A device pixel
// ratio of 0 becomes 1, and 2 is passed through.
TEST_F(CanvasCreate, ThePaintRequestCarriesTheStoreAndTheGesture) {
  Document doc;
  doc.viewBackgroundColor = Json("#123456");
  doc.elements = ElementList({rect("a", 0, 0, 100, 100)});
  store.loadDocument(doc);
  store.select({"a"});
  useTool("rectangle");
  store.setEditingId("a");
  press(200, 200);
  moveTo(260, 230);
  const PaintRequest r = canvas.paintRequest(0);
  EXPECT_TRUE(r.elements.sameAs(state().elements));
  EXPECT_EQ(r.camera, state().camera);
  EXPECT_EQ(r.dpr, 1);  // no ratio reported
  EXPECT_EQ(r.width, 800);
  EXPECT_EQ(r.height, 600);
  EXPECT_EQ(r.background, "#123456");
  EXPECT_EQ(r.selectedIds, Ids{"a"});
  EXPECT_EQ(r.editingId, "a");
  EXPECT_TRUE(r.errorIds.empty());
  ASSERT_TRUE(r.preview);
  EXPECT_EQ(r.preview->type(), "rectangle");
  EXPECT_EQ(canvas.paintRequest(2).dpr, 2);

  // A decoded picture asks for another frame.
  ASSERT_TRUE(r.onImageLoad);
  const int before = repaints;
  (*r.onImageLoad)();
  EXPECT_EQ(repaints, before + 1);
}

}  // namespace
}  // namespace plenk::canvas_test
