// Dragging the points of a single selected line or arrow.

#include <cmath>
#include <functional>
#include <string>

#include "CanvasFixture.h"
#include "editor/model/Binding.h"
#include "editor/model/Geometry.h"

namespace plenk::canvas_test {
namespace {

// Fixture: a two-point arrow running from scene (100,300) to (300,300), with its points stored
// relative to its x and y. Box t spans (400,250) to (500,350). The arrow starts selected, so its
// point handles can be pressed.
class CanvasLinePoints : public CanvasFixture {
 protected:
  CanvasLinePoints() {
    scene({line("l", 100, 300, {{0, 0}, {200, 0}}, "arrow"), rect("t", 400, 250, 100, 100)});
    store.select({"l"});
  }
  // The last point in scene coordinates, so the test can compare it directly with pointer
  // positions.
  Point lastPoint() const { return absolutePoints(el("l")).back(); }
};

TEST_F(CanvasLinePoints, DraggingAnEndBindsAndFreesItAndHighlightsTheTarget) {
  // (300,300) is the arrow's end point, so the press grabs that point. It opens the single undo
  // step that the whole drag will use.
  press(300, 300);
  EXPECT_EQ(canvas.mode(), PointerMode::LinePoint);
  EXPECT_EQ(steps(), 1u);

  // (420,300) lies inside t. The binding's fx of 0.2 is (420 - 400) / 100, the pointer's fraction
  // across t's width.
  moveTo(420, 300);
  EXPECT_EQ(el("l").get(Field::EndBinding)["elementId"].asString(), "t");
  EXPECT_DOUBLE_EQ(el("l").get(Field::EndBinding)["fx"].asNumber(), 0.2);
  EXPECT_EQ(canvas.highlightId(), std::optional<std::string>("t"));
  // The highlight is also handed to the painter, not only kept on the controller.
  EXPECT_EQ(canvas.paintRequest(1).highlightId, "t");

  // (600,320) is outside every shape, so the end comes loose and sits exactly under the pointer.
  moveTo(600, 320);
  EXPECT_TRUE(el("l").get(Field::EndBinding).isNull());
  EXPECT_EQ(lastPoint(), (Point{600, 320}));
  EXPECT_FALSE(canvas.highlightId());

  moveTo(420, 300);
  // Coming back onto t binds the end again, and releasing clears the highlight.
  release(420, 300);
  EXPECT_EQ(canvas.mode(), PointerMode::Idle);
  EXPECT_FALSE(canvas.highlightId());
  EXPECT_EQ(el("l").get(Field::EndBinding)["elementId"].asString(), "t");
  // Aimed at the press point, left of the box's centre: 6 units outside its left edge.
  EXPECT_NEAR(lastPoint().x, 394, 1e-9);
  EXPECT_NEAR(lastPoint().y, 300, 1e-9);
  // Binding, unbinding and rebinding all land in the one step opened at press.
  EXPECT_EQ(steps(), 1u);
}

TEST_F(CanvasLinePoints, AClickOnASegmentMidpointInsertsAPointAndDropsItAgain) {
  // (200,300) is the midpoint of the only segment. Pressing there inserts a third point. Releasing
  // without moving removes it again, but the step opened at press remains.
  const std::vector<Point> before = el("l").points();
  press(200, 300);
  EXPECT_EQ(canvas.mode(), PointerMode::LinePoint);
  EXPECT_EQ(el("l").points().size(), 3u);
  release(200, 300);
  EXPECT_EQ(el("l").points(), before);
  EXPECT_EQ(steps(), 1u);
}

TEST_F(CanvasLinePoints, AnInteriorPointFollowsThePointerAndGoesWhenItBecomesRedundant) {
  // Each case starts from a straight three-point line through (100,300), (200,300) and (300,300),
  // then drags the middle point to `to`. `want` is what the points should be after release.
  struct Case {
    const char* name;
    Point to;
    std::vector<Point> want;
  };
  const Case cases[] = {
      {"a real bend stays", {200, 250}, {{0, 0}, {100, -50}, {200, 0}}},
      {"a slight bend is straightened", {200, 302}, {{0, 0}, {200, 0}}},
      {"on top of a neighbour", {100, 300}, {{0, 0}, {200, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene({line("l", 100, 300, {{0, 0}, {100, 0}, {200, 0}})});
    store.select({"l"});
    press(200, 300);
    moveTo(c.to.x, c.to.y);
    // While the drag is running, the point is not simplified. It stays at the pointer minus the
    // line's origin (100,300), even when it is redundant. Only the release removes it.
    EXPECT_EQ(el("l").points()[1], (c.to - Point{100, 300}));
    release(c.to.x, c.to.y);
    EXPECT_EQ(el("l").points(), c.want);
  }
}

TEST_F(CanvasLinePoints, ALineThatVanishesDuringTheDragIsLeftAlone) {
  // Each case replaces the scene between press and move: either the line is gone, or its id now
  // names a rectangle.
  struct Case {
    const char* name;
    std::vector<Element> replacement;
  };
  const Case cases[] = {
      {"deleted", {rect("t", 400, 250, 100, 100)}},
      {"no longer a line", {rect("l", 100, 300, 50, 50), rect("t", 400, 250, 100, 100)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene({line("l", 100, 300, {{0, 0}, {200, 0}}), rect("t", 400, 250, 100, 100)});
    store.select({"l"});
    press(300, 300);
    scene(c.replacement);
    // Snapshot taken after the replacement. The `sameAs` check after release shows that the moves
    // and the release wrote no new list.
    const ElementList now = state().elements;
    moveTo(420, 300);
    release(420, 300);
    EXPECT_TRUE(state().elements.sameAs(now));
    EXPECT_FALSE(canvas.highlightId());
    EXPECT_EQ(canvas.mode(), PointerMode::Idle);
  }
}

TEST_F(CanvasLinePoints, ALineWithoutPointsStillTakesOrdinaryGestures) {
  // A line record with no points field. The drag from its origin must not leave the controller
  // stuck, so the following drag on t still moves t from x 400 to 410.
  scene({record({{"id", "l"}, {"type", "line"}, {"x", 100}, {"y", 300}}), rect("t", 400, 250, 100, 100)});
  store.select({"l"});
  drag(100, 300, 120, 310);
  drag(450, 300, 460, 310);
  EXPECT_EQ(canvas.mode(), PointerMode::Idle);
  EXPECT_DOUBLE_EQ(el("t").x(), 410);
}

// An arrow turned by half a radian, bound at both ends to two boxes and
// settled on them, with a bend between.
class CanvasTurnedArrow : public CanvasFixture {
 protected:
  // Box a spans (100,100) to (200,200) with centre (150,150). Box b spans (500,330) to (600,430)
  // with centre (550,380).
  CanvasTurnedArrow() { settle(); }
  // Rebuilds the whole scene, then lets `rerouteBoundLines` place both bound ends on their boxes.
  // The loop in the last test calls it again so every case starts from the same settled arrow.
  void settle() {
    const Json a = Json::object({{"elementId", "a"}});
    const Json b = Json::object({{"elementId", "b"}});
    // Stored points are relative to (210,160) before the 0.5 radian turn. Only the middle point
    // stays as placed, because the ends are replaced by the reroute.
    const Element arrow = line("l", 210, 160, {{0, 0}, {150, 40}, {300, 200}}, "arrow")
                              .with({{Field::Angle, 0.5}, {Field::StartBinding, a}, {Field::EndBinding, b}});
    scene({rect("a", 100, 100, 100, 100), rect("b", 500, 330, 100, 100), arrow});
    store.setElements(rerouteBoundLines(state().elements));
  }
  // The arrow's points as `shownLinePoints` gives them, with the turn applied. The assertions
  // compare them directly with pointer positions.
  std::vector<Point> shown() const { return shownLinePoints(el("l")); }
  // Checks each axis to within 1e-6. `what` labels which point failed.
  void expectNear(Point actual, Point expected, const std::string& what) const {
    EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
  }
  // Floating ends aim at each other's box centre.
  void expectEndsOnTargets(const std::string& what) const {
    const Element& a = el("a");
    const Element& b = el("b");
    // The start is the point `outlinePoint` gives on a when aimed at b's centre. The end mirrors
    // this from b towards a's centre.
    expectNear(shown().front(), outlinePoint(a, boundsCenter(elementBounds(b))), what + ": start");
    expectNear(shown().back(), outlinePoint(b, boundsCenter(elementBounds(a))), what + ": end");
  }
};

TEST_F(CanvasTurnedArrow, ADraggedBendStaysUnderThePointerAndTheEndsStayPut) {
  expectEndsOnTargets("as loaded");
  const std::vector<Point> start = shown();
  store.select({"l"});
  // start[1] is the bend, so the press grabs it rather than the arrow body.
  press(start[1].x, start[1].y);
  ASSERT_EQ(canvas.mode(), PointerMode::LinePoint);
  // Far out past the line's box, back inside it, then onto the straight run
  // between the ends, where it is dropped on release.
  const Point straight = (start[0] + start[2]) * 0.5;
  for (Point to : {Point{700, 60}, Point{330, 260}, straight}) {
    moveTo(to.x, to.y);
    expectNear(shown()[1], to, "the bend under the pointer");
    expectNear(shown().front(), start.front(), "the start stays");
    expectNear(shown().back(), start.back(), "the end stays");
  }
  release(straight.x, straight.y);
  // With the bend gone, the ends aim at each other's box centre once more.
  ASSERT_EQ(shown().size(), 2u);
  expectEndsOnTargets("after the bend is dropped");
  // All three moves, the bend's removal and any re-aiming of the ends share the step opened at
  // press.
  EXPECT_EQ(steps(), 1u);
}

TEST_F(CanvasTurnedArrow, AMidpointClickInsertsAPointThatFollowsThePointer) {
  store.select({"l"});
  const std::vector<Point> start = shown();
  // Midpoint of the second shown segment, between the bend and the end.
  const Point mid = (start[1] + start[2]) * 0.5;
  // A click leaves the line as it was.
  click(mid.x, mid.y);
  ASSERT_EQ(shown().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) expectNear(shown()[i], start[i], "point " + std::to_string(i));

  press(mid.x, mid.y);
  moveTo(mid.x + 60, mid.y - 90);
  // Moving inserts the new point between the bend and the end, so it becomes index 2 of four.
  ASSERT_EQ(shown().size(), 4u);
  expectNear(shown()[2], {mid.x + 60, mid.y - 90}, "the new point under the pointer");
  release(mid.x + 60, mid.y - 90);
  // The new point is well off the straight run, so release keeps it.
  ASSERT_EQ(shown().size(), 4u);
  expectEndsOnTargets("after inserting a bend");
}

TEST_F(CanvasTurnedArrow, AFreedEndFollowsThePointerAndBindsAgain) {
  store.select({"l"});
  // Pressing the bound end of the arrow, which is the end on b.
  const Point end = shown().back();
  press(end.x, end.y);
  // (700,560) is outside both boxes, so the end is unbound and follows the pointer.
  moveTo(700, 560);
  EXPECT_TRUE(el("l").get(Field::EndBinding).isNull());
  expectNear(shown().back(), {700, 560}, "the free end under the pointer");
  // (520,380) is inside b. The end binds to b again.
  moveTo(520, 380);
  release(520, 380);
  EXPECT_EQ(el("l").get(Field::EndBinding)["elementId"].asString(), "b");
  // The rebound end is aimed at the release point, not at a's centre.
  expectNear(shown().back(), outlinePoint(el("b"), {520, 380}), "bound towards the pointer");
}

TEST_F(CanvasTurnedArrow, BoundEndsStayOnTheirTargetsThroughEveryGesture) {
  struct Case {
    const char* what;
    std::vector<std::string> selection;
    PointerMode mode;
    // The press point, worked out from the scene as it is.
    std::function<Point()> from;
    Point by;
  };
  const Case cases[] = {
      {"moving a target", {}, PointerMode::Move, [] { return Point{550, 380}; }, {-120, 90}},
      {"resizing a target", {"b"}, PointerMode::Resize, [] { return Point{600, 430}; }, {80, 60}},
      {"moving the arrow", {}, PointerMode::Move,
       [this] {
         const std::vector<Point> p = shown();
         // A point 30% of the way along the second shown segment, on the arrow's body and away
         // from any point handle.
         return p[1] + (p[2] - p[1]) * 0.3;
       },
       {40, 70}},
      {"resizing the arrow by a free corner of its frame", {"l"}, PointerMode::Resize,
       [this] { return boundsCorners(elementBounds(el("l")), el("l").angle())[1]; }, {50, -40}},
      {"turning the arrow with a box", {"l", "a"}, PointerMode::Rotate,
       [this] { return rotationHandlePoint(selectionFrame(state().selectedElements())->bounds, 1); }, {200, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settle();
    store.select(c.selection);
    const Point from = c.from();
    press(from.x, from.y);
    EXPECT_EQ(canvas.mode(), c.mode);
    // Half of `by` first, so each gesture is also checked while it is still running.
    moveTo(from.x + c.by.x / 2, from.y + c.by.y / 2);
    expectEndsOnTargets("halfway");
    moveTo(from.x + c.by.x, from.y + c.by.y);
    release(from.x + c.by.x, from.y + c.by.y);
    expectEndsOnTargets("at the end");
    // None of these gestures brings the arrow's angle back to zero.
    EXPECT_NE(el("l").angle(), 0);
  }
}

}  // namespace
}  // namespace plenk::canvas_test
