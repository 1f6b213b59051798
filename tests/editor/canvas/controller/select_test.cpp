// The select tool: picking, moving, marquee selection and the hover cursor.

#include <cmath>

#include "CanvasFixture.h"
#include "editor/model/Binding.h"
#include "editor/model/Geometry.h"

namespace plenk::canvas_test {
namespace {

using Ids = std::vector<std::string>;

class CanvasSelect : public CanvasFixture {
 protected:
  // Two 100 by 50 boxes: a from (100,100) to (200,150), and b from (300,100) to (400,150). Nothing
  // is selected.
  CanvasSelect() { scene({rect("a", 100, 100, 100, 50), rect("b", 300, 100, 100, 50)}); }
};

TEST_F(CanvasSelect, AClickOnAShapeSelectsItAndLeavesOneStepThatChangesNothing) {
  const ElementList before = state().elements;
  // (150,125) is a's centre. Selecting it and starting the move happen in the single step opened
  // here.
  press(150, 125);
  EXPECT_EQ(canvas.mode(), PointerMode::Move);
  EXPECT_EQ(selected(), Ids{"a"});
  EXPECT_EQ(steps(), 1u);
  release(150, 125);
  EXPECT_EQ(canvas.mode(), PointerMode::Idle);
  EXPECT_EQ(steps(), 1u);
  // The step holds no change to the elements, so undoing it gives back the items as they were.
  store.undo();
  EXPECT_EQ(state().elements.items(), before.items());
}

TEST_F(CanvasSelect, PicksWithinSixViewportPixelsAtEveryZoom) {
  struct Case {
    double zoom;
    double pixelsOutside;
    bool picked;
  };
  const Case cases[] = {{1, 5, true}, {1, 7, false}, {2, 5, true}, {2, 7, false}, {0.5, 5, true}, {0.5, 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", " << c.pixelsOutside << " px outside");
    store.clearSelection();
    store.setCamera({0, 0, c.zoom});
    // The left edge of a is at scene x 100; go left of it by whole viewport pixels.
    const double sx = 100 * c.zoom - c.pixelsOutside;
    // 125 × zoom is scene y 125, level with a's middle.
    click(sx, 125 * c.zoom);
    EXPECT_EQ(selected(), c.picked ? Ids{"a"} : Ids{});
  }
}

TEST_F(CanvasSelect, DraggingMovesBySceneUnitsAndSharesEveryOtherRecord) {
  // At zoom 2, viewport (300,250) is scene (150,125), the centre of a.
  store.setCamera({0, 0, 2});
  const Element b = el("b");
  int changes = 0;
  const Subscription counting = store.subscribe([&](const SceneState&, const SceneState&) { ++changes; });
  press(300, 250);
  // Reset after the press, which has already changed the store by selecting a.
  changes = 0;
  moveTo(340, 270);
  EXPECT_EQ(changes, 1);  // one new list per move
  // A move of (40,20) viewport pixels is (20,10) scene units at zoom 2, so a moves to (120,110).
  EXPECT_DOUBLE_EQ(el("a").x(), 120);
  EXPECT_DOUBLE_EQ(el("a").y(), 110);
  // b's record is not rebuilt. The new list keeps the very same element.
  EXPECT_TRUE(el("b").sameAs(b));
  release(340, 270);
  EXPECT_DOUBLE_EQ(el("a").x(), 120);
  EXPECT_EQ(steps(), 1u);
  store.undo();
  EXPECT_DOUBLE_EQ(el("a").x(), 100);
}

// Every step leaves every bound line on its targets, as re-routing the whole
// scene would, and touches no line that does not follow the moved shape;
// also after the list changed under the drag.
TEST_F(CanvasSelect, DraggingAShapeTakesTheLinesBoundToItAlong) {
  const Json toA = Json::object({{"elementId", "a"}});
  const Json toB = Json::object({{"elementId", "b"}});
  // ab is bound to a at its start and to b at its end. b-free is bound only to b. to-a ends on a
  // and has a bend. c is not bound to anything.
  scene({rect("a", 100, 100, 100, 50), rect("b", 300, 100, 100, 50), rect("c", 100, 400, 100, 50),
         line("ab", 0, 0, {{0, 0}, {1, 1}}).with({{Field::StartBinding, toA}, {Field::EndBinding, toB}}),
         line("b-free", 0, 0, {{0, 0}, {1, 1}}).with(Field::StartBinding, toB),
         line("to-a", 0, 0, {{0, 0}, {40, 250}, {1, 1}}).with(Field::EndBinding, toA)});
  // Settle the lines first, so the reroute check in the loop compares against a settled scene.
  store.setElements(rerouteBoundLines(state().elements));
  const Element bFree = el("b-free");
  press(150, 125);
  // Each step moves the pointer a further (30,20) from a's centre. Step 4 ends at (270,205), which
  // is where the release happens.
  for (int step = 1; step <= 4; ++step) {
    if (step == 3) {
      // Something else changed the list: a shape more at the bottom.
      std::vector<Element> items = state().elements.items();
      // Inserting at the front moves every existing element one index later while the drag is in
      // progress.
      items.insert(items.begin(), rect("new", 600, 600, 10, 10));
      store.setElements(ElementList(std::move(items)));
    }
    moveTo(150 + 30 * step, 125 + 20 * step);
    EXPECT_DOUBLE_EQ(el("a").x(), 100 + 30 * step) << step;
    // Rerouting the list again changes nothing, so every bound line is already on its targets.
    EXPECT_TRUE(rerouteBoundLines(state().elements).sameAs(state().elements)) << step;
    // b does not move, so the line bound only to b keeps its very record.
    EXPECT_TRUE(el("b-free").sameAs(bFree)) << step;
  }
  release(270, 205);
  EXPECT_EQ(steps(), 1u);
}

TEST_F(CanvasSelect, AMultipleSelectionIsDraggedByAnyMember) {
  store.select({"a", "b"});
  // The press lands on b, yet both members move by (10,20), and the selection stays as it was.
  drag(350, 125, 360, 145);
  EXPECT_EQ(selected(), (Ids{"a", "b"}));
  EXPECT_DOUBLE_EQ(el("a").x(), 110);
  EXPECT_DOUBLE_EQ(el("a").y(), 120);
  EXPECT_DOUBLE_EQ(el("b").x(), 310);
  EXPECT_DOUBLE_EQ(el("b").y(), 120);
  EXPECT_EQ(steps(), 1u);
}

TEST_F(CanvasSelect, PressingPicksGroupsAndShiftAddsWithoutRepeats) {
  // a and c share group g. b has no group.
  scene({rect("a", 100, 100, 100, 50).with(Field::GroupId, "g"), rect("b", 300, 100, 100, 50),
         rect("c", 500, 100, 100, 50).with(Field::GroupId, "g")});
  struct Step {
    double x;
    bool shift;
    Ids want;
  };
  // Each step is a click at y 125. x 150 is in a, 350 in b, 550 in c, and 700 and 750 are on empty
  // canvas. With shift, added ids go to the end.
  const Step steps_[] = {
      {150, false, {"a", "c"}},       // an unselected group member brings its group
      {350, true, {"a", "c", "b"}},   // shift adds
      {550, true, {"a", "c", "b"}},   // shift on a member already there adds nothing
      {350, false, {"a", "c", "b"}},  // a selected member keeps the selection
      {700, false, {}},               // empty canvas clears it
      {350, false, {"b"}},
      {750, true, {"b"}},             // empty canvas with shift keeps it
  };
  for (const Step& s : steps_) {
    SCOPED_TRACE(s.x);
    click(s.x, 125, s.shift);
    EXPECT_EQ(selected(), s.want);
  }
}

TEST_F(CanvasSelect, DraggingAMindNodeDragsItsWholeSubtree) {
  // The last argument names each node's parent. c has none, k hangs from c, and g from k. u names
  // a parent that matches no node.
  scene({mindNode("c", 0, 0, 0, nullptr), mindNode("k", 300, 0, 1, "c"), mindNode("g", 500, 0, 2, "k"),
         mindNode("u", 0, 300, 1, "nobody")});
  const auto centreOf = [&](std::string_view id) { return boundsCenter(elementBounds(el(id))); };
  // Dragging the central idea takes the map; dragging a branch takes only what hangs below it.
  const Point c = centreOf("c");
  drag(c.x, c.y, c.x + 40, c.y + 10);
  for (const char* id : {"c", "k", "g"}) EXPECT_DOUBLE_EQ(el(id).y(), 10) << id;
  EXPECT_DOUBLE_EQ(el("u").y(), 300);
  const Point k = centreOf("k");
  // k's centre moves down by 10. The press picks k as the branch, so c stays where the first drag
  // left it.
  drag(k.x, k.y, k.x, k.y + 10);
  EXPECT_DOUBLE_EQ(el("c").y(), 10);
  EXPECT_DOUBLE_EQ(el("k").y(), 20);
  EXPECT_DOUBLE_EQ(el("g").y(), 20);
}

TEST_F(CanvasSelect, AMarqueeSelectsWhatItTouchesAndReplacesTheSelection) {
  // a (100,100)-(200,150) and c (500,400)-(600,450) share group g. b spans (300,100)-(400,150).
  // Line d runs diagonally from (400,300) to (500,400).
  scene({rect("a", 100, 100, 100, 50).with(Field::GroupId, "g"), rect("b", 300, 100, 100, 50),
         rect("c", 500, 400, 100, 50).with(Field::GroupId, "g"),
         line("d", 400, 300, {{0, 0}, {100, 100}})});
  struct Case {
    const char* name;
    Ids before;
    double x0, y0, x1, y1;
    bool shift;
    Ids want;
  };
  // In the first case the marquee only meets a at its corner (100,100), and c joins through its
  // group. The fourth case is a press and release at one point that is inside d's box but off the
  // line itself, so it starts a marquee rather than a pick. The last case normalises to 250..450
  // by 130..160, which only b overlaps.
  const Case cases[] = {
      {"touching counts, groups join", {}, 50, 50, 100, 100, false, {"a", "c"}},
      {"with shift it still replaces", {"b"}, 50, 50, 120, 120, true, {"a", "c"}},
      {"nothing caught keeps the selection", {"b"}, 700, 10, 750, 60, true, {"b"}},
      {"a click beside a diagonal line selects it", {}, 480, 320, 480, 320, false, {"d"}},
      {"dragged up and left", {}, 450, 160, 250, 130, false, {"b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.select(c.before);
    press(c.x0, c.y0, c.shift);
    EXPECT_EQ(canvas.mode(), PointerMode::Marquee);
    moveTo(c.x1, c.y1, c.shift);
    ASSERT_TRUE(canvas.marquee());
    // The shown marquee is `selectionBounds` of the press point and the current point, whichever
    // way the drag runs.
    EXPECT_EQ(*canvas.marquee(), selectionBounds({c.x0, c.y0}, {c.x1, c.y1}));
    release(c.x1, c.y1, c.shift);
    EXPECT_FALSE(canvas.marquee());
    EXPECT_EQ(selected(), c.want);
  }
  // A marquee selection never records an undo step, not even when it changes the selection.
  EXPECT_EQ(steps(), 0u);
}

TEST_F(CanvasSelect, MarqueeAndPreviewChangesAskForARepaint) {
  // (700,500) is empty canvas, so this press starts a marquee.
  press(700, 500);
  const int afterPress = repaints;
  moveTo(720, 520);
  EXPECT_GT(repaints, afterPress);
  const int afterMove = repaints;
  release(720, 520);
  EXPECT_GT(repaints, afterMove);
  // Once released, the paint request no longer carries a marquee.
  EXPECT_FALSE(canvas.paintRequest(1).marquee);
}

TEST_F(CanvasSelect, HandlesWinOverElementsAndStartTheirGestures) {
  // c lies over a's e handle.
  scene({rect("a", 100, 100, 100, 50), rect("c", 195, 115, 60, 60)});
  store.select({"a"});
  press(200, 125);
  EXPECT_EQ(canvas.mode(), PointerMode::Resize);
  EXPECT_EQ(steps(), 1u);
  moveTo(250, 125);
  EXPECT_DOUBLE_EQ(el("a").width(), 150);
  // The resize widens a from 100 to 150 and leaves c where it was.
  EXPECT_DOUBLE_EQ(el("c").x(), 195);
  release(250, 125);
  EXPECT_EQ(selected(), Ids{"a"});
  EXPECT_EQ(steps(), 1u);

  // The rotation handle sits 22 viewport pixels above the top edge's middle.
  store.setCamera({0, 0, 2});
  // 22 viewport pixels is 11 scene units at zoom 2. The handle is therefore at scene (175,89),
  // which is viewport (350,178).
  press(175 * 2, (100 - 11) * 2);
  EXPECT_EQ(canvas.mode(), PointerMode::Rotate);
  // The rotation is a new gesture, so it adds a second step.
  EXPECT_EQ(steps(), 2u);
  // A quarter turn clockwise about the centre (175, 125).
  moveTo((175 + 50) * 2, 125 * 2);
  EXPECT_NEAR(el("a").angle(), M_PI / 2, 1e-9);
  release((175 + 50) * 2, 125 * 2);
  EXPECT_EQ(steps(), 2u);
}

TEST_F(CanvasSelect, HandlesArePickedWithinNineViewportPixels) {
  struct Case {
    double zoom;
    // The se handle is a's corner (200,150). 8 px is inside the nine-pixel reach and 10 px is
    // outside it, whatever the zoom.
    double offset;  // viewport pixels right of and below the se handle
    PointerMode want;
  };
  const Case cases[] = {{1, 8, PointerMode::Resize}, {1, 10, PointerMode::Marquee},
                        {2, 8, PointerMode::Resize}, {2, 10, PointerMode::Marquee},
                        {0.5, 8, PointerMode::Resize}, {0.5, 10, PointerMode::Marquee}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", " << c.offset << " px");
    store.select({"a"});
    store.setCamera({0, 0, c.zoom});
    press(200 * c.zoom + c.offset, 150 * c.zoom + c.offset);
    EXPECT_EQ(canvas.mode(), c.want);
    // Ends each gesture so that the next case presses from Idle.
    canvas.pointerCancel();
  }
}

TEST_F(CanvasSelect, TheHoverCursorNamesWhatAPressWouldGrab) {
  store.select({"a"});
  struct Case {
    double x, y;
    const char* cursor;
  };
  const Case cases[] = {
      {150, 78, "grab"},         {100, 100, "nwse-resize"}, {150, 100, "ns-resize"}, {200, 100, "nesw-resize"},
      {200, 125, "ew-resize"},   {200, 150, "nwse-resize"}, {150, 125, "move"},      {350, 125, "move"},
      {600, 500, "default"},
  };
  int changes = 0;
  canvas.onCursorChange = [&] { ++changes; };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    moveTo(c.x, c.y);
    EXPECT_EQ(canvas.cursor(), c.cursor);
  }
  EXPECT_GT(changes, 0);

  // Outside the select tool's idle hover each tool shows its own cursor.
  struct ToolCase {
    const char* tool;
    const char* cursor;
    const char* overAnElement;
  };
  const ToolCase tools[] = {{"hand", "grab", "grab"},
                            {"rectangle", "crosshair", "crosshair"},
                            {"mindBranch", "crosshair", "crosshair"},
                            {"select", "default", "move"}};
  for (const ToolCase& t : tools) {
    SCOPED_TRACE(t.tool);
    // Switching tools shows that tool's own cursor even though the last move left the pointer over
    // a. For select this is "default". Only the next move looks at what lies under the pointer.
    useTool(t.tool);
    EXPECT_EQ(canvas.cursor(), t.cursor);
    moveTo(150, 125);
    EXPECT_EQ(canvas.cursor(), t.overAnElement);
  }
}

TEST_F(CanvasSelect, ARightClickSelectsOnlyTheMemberAndAnchorsTheMenu) {
  // a and b share group g.
  scene({rect("a", 100, 100, 100, 50).with(Field::GroupId, "g"), rect("b", 300, 100, 100, 50).with(Field::GroupId, "g")});
  std::optional<ContextAnchor> opened;
  canvas.onContextMenu = [&](const ContextAnchor& a) { opened = a; };
  // The camera is offset by (10,20) at zoom 2. Viewport (300,250) maps to scene (300/2 + 10, 250/2
  // + 20) = (160,145), which is inside a.
  store.setCamera({10, 20, 2});
  // The last two arguments are window coordinates. The anchor keeps them apart from the scene
  // point.
  canvas.contextClick(at(300, 250, false, 2), 310, 290);
  // A right-click selects only the member it hits, not its whole group.
  EXPECT_EQ(selected(), Ids{"a"});
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->windowX, 310);
  EXPECT_EQ(opened->windowY, 290);
  EXPECT_EQ(opened->scene, (Point{160, 145}));
  ASSERT_TRUE(canvas.contextAnchor());

  // A selected element keeps the selection; empty canvas leaves it be.
  store.select({"a", "b"});
  canvas.contextClick(at(300, 250, false, 2), 0, 0);
  EXPECT_EQ(selected(), (Ids{"a", "b"}));
  // Viewport (1000,1000) is scene (510,520), on empty canvas. The menu still opens there.
  canvas.contextClick(at(1000, 1000, false, 2), 0, 0);
  EXPECT_EQ(selected(), (Ids{"a", "b"}));
  EXPECT_EQ(opened->scene, (Point{510, 520}));
  // Neither selecting nor opening the menu records an undo step.
  EXPECT_EQ(steps(), 0u);
  canvas.clearContextAnchor();
  EXPECT_FALSE(canvas.contextAnchor());
}

TEST_F(CanvasSelect, ButtonsOtherThanPrimaryAndMiddleAndPressesDuringAGestureAreIgnored) {
  // A press with button 2 starts nothing and selects nothing.
  canvas.pointerDown(at(150, 125, false, 2));
  EXPECT_EQ(canvas.mode(), PointerMode::Idle);
  EXPECT_TRUE(selected().empty());
  press(150, 125);
  // A second press during the move, on b, changes neither the mode nor the selection.
  canvas.pointerDown(at(350, 125, false, 1));
  EXPECT_EQ(canvas.mode(), PointerMode::Move);
  EXPECT_EQ(selected(), Ids{"a"});
  release(150, 125);
  EXPECT_EQ(steps(), 1u);
}

TEST_F(CanvasSelect, ACancelEndsAGestureLikeARelease) {
  press(150, 125);
  moveTo(170, 135);
  canvas.pointerCancel();
  EXPECT_EQ(canvas.mode(), PointerMode::Idle);
  // The cancelled move keeps its last offset of 20 scene units.
  EXPECT_DOUBLE_EQ(el("a").x(), 120);
  // The marquee from (50,50) to (350,130) is applied on cancel, just as a release would apply it.
  press(50, 50);
  moveTo(350, 130);
  canvas.pointerCancel();
  EXPECT_EQ(selected(), (Ids{"a", "b"}));
}

TEST_F(CanvasSelect, MalformedElementsNeverBreakAGesture) {
  const double nan = std::nan("");
  // Shape n has a NaN size. p is a line with no points. One rectangle has no id. The fourth
  // element is not a record at all, only the number 3.
  scene({record({{"id", "n"}, {"type", "rectangle"}, {"x", 100}, {"y", 100}, {"width", nan}, {"height", nan}}),
         record({{"id", "p"}, {"type", "line"}, {"x", 300}, {"y", 100}}),
         record({{"type", "rectangle"}, {"x", 500}, {"y", 100}, {"width", 50}, {"height", 50}}),
         Element(Json(3)), rect("a", 100, 300, 100, 50)});
  // Held so the test can show that none of the gestures rewrote the non-record.
  const Element notARecord = state().elements[3];
  drag(0, 0, 800, 600);  // marquee over everything
  moveTo(300, 100);
  click(300, 100);
  drag(300, 100, 320, 110);
  click(525, 125);
  drag(525, 125, 535, 135);
  moveTo(540, 140);
  store.select({"a"});
  // After every malformed case, a plain drag still moves a by (10,10).
  drag(150, 325, 160, 335);
  EXPECT_DOUBLE_EQ(el("a").x(), 110);
  EXPECT_TRUE(state().elements[3].sameAs(notARecord));
  EXPECT_EQ(canvas.mode(), PointerMode::Idle);
}

TEST(CanvasSpeed, ADragOverTenThousandElementsRebuildsOnlyTheMovedRecords) {
  std::vector<Element> many;
  for (int i = 0; i < 10000; ++i) {
    // The shapes are 20 by 20 on a 30-unit grid with 100 per row. e0 is at (0,0) and e1 at (30,0).
    many.push_back(rect("e" + std::to_string(i), (i % 100) * 30.0, (i / 100) * 30.0, 20, 20));
  }
  SceneStore store;
  store.setElements(ElementList(many));
  CanvasController canvas(store);
  canvas.resize(800, 600);
  store.setCamera({0, 0, 1});
  store.select({"e0", "e1"});
  // (10,10) is inside e0, which is part of the selection, so the press moves both e0 and e1.
  canvas.pointerDown(at(10, 10));
  for (int step = 1; step <= 5; ++step) canvas.pointerMove(at(10 + step, 10));
  canvas.pointerUp(at(15, 10));
  const ElementList& after = store.state().elements;
  ASSERT_EQ(after.size(), many.size());
  EXPECT_DOUBLE_EQ(after[0].x(), 5);
  EXPECT_DOUBLE_EQ(after[1].x(), 35);
  // Every unmoved element keeps its very record across all five moves.
  for (std::size_t i = 2; i < many.size(); ++i) ASSERT_TRUE(after[i].sameAs(many[i])) << i;
}

}  // namespace
}  // namespace plenk::canvas_test
