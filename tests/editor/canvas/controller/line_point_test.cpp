// Dragging the points of a single selected line or arrow.

#include "CanvasFixture.h"
#include "editor/model/Geometry.h"

namespace plenk::canvas_test {
namespace {

class CanvasLinePoints : public CanvasFixture {
 protected:
  CanvasLinePoints() {
    scene({line("l", 100, 300, {{0, 0}, {200, 0}}, "arrow"), rect("t", 400, 250, 100, 100)});
    store.select({"l"});
  }
  Point lastPoint() const { return absolutePoints(el("l")).back(); }
};

TEST_F(CanvasLinePoints, DraggingAnEndBindsAndFreesItAndHighlightsTheTarget) {
  press(300, 300);
  EXPECT_EQ(canvas.mode(), PointerMode::LinePoint);
  EXPECT_EQ(steps(), 1u);

  moveTo(420, 300);
  EXPECT_EQ(el("l").get(Field::EndBinding)["elementId"].asString(), "t");
  EXPECT_DOUBLE_EQ(el("l").get(Field::EndBinding)["fx"].asNumber(), 0.2);
  EXPECT_EQ(canvas.highlightId(), std::optional<std::string>("t"));
  EXPECT_EQ(canvas.paintRequest(1).highlightId, "t");

  moveTo(600, 320);
  EXPECT_TRUE(el("l").get(Field::EndBinding).isNull());
  EXPECT_EQ(lastPoint(), (Point{600, 320}));
  EXPECT_FALSE(canvas.highlightId());

  moveTo(420, 300);
  release(420, 300);
  EXPECT_EQ(canvas.mode(), PointerMode::Idle);
  EXPECT_FALSE(canvas.highlightId());
  EXPECT_EQ(el("l").get(Field::EndBinding)["elementId"].asString(), "t");
  // Aimed at the press point, left of the box's centre: 6 units outside its left edge.
  EXPECT_NEAR(lastPoint().x, 394, 1e-9);
  EXPECT_NEAR(lastPoint().y, 300, 1e-9);
  EXPECT_EQ(steps(), 1u);
}

TEST_F(CanvasLinePoints, AClickOnASegmentMidpointInsertsAPointAndDropsItAgain) {
  const std::vector<Point> before = el("l").points();
  press(200, 300);
  EXPECT_EQ(canvas.mode(), PointerMode::LinePoint);
  EXPECT_EQ(el("l").points().size(), 3u);
  release(200, 300);
  EXPECT_EQ(el("l").points(), before);
  EXPECT_EQ(steps(), 1u);
}

TEST_F(CanvasLinePoints, AnInteriorPointFollowsThePointerAndGoesWhenItBecomesRedundant) {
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
    EXPECT_EQ(el("l").points()[1], (c.to - Point{100, 300}));
    release(c.to.x, c.to.y);
    EXPECT_EQ(el("l").points(), c.want);
  }
}

TEST_F(CanvasLinePoints, ALineThatVanishesDuringTheDragIsLeftAlone) {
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
    const ElementList now = state().elements;
    moveTo(420, 300);
    release(420, 300);
    EXPECT_TRUE(state().elements.sameAs(now));
    EXPECT_FALSE(canvas.highlightId());
    EXPECT_EQ(canvas.mode(), PointerMode::Idle);
  }
}

TEST_F(CanvasLinePoints, ALineWithoutPointsStillTakesOrdinaryGestures) {
  scene({record({{"id", "l"}, {"type", "line"}, {"x", 100}, {"y", 300}}), rect("t", 400, 250, 100, 100)});
  store.select({"l"});
  drag(100, 300, 120, 310);
  drag(450, 300, 460, 310);
  EXPECT_EQ(canvas.mode(), PointerMode::Idle);
  EXPECT_DOUBLE_EQ(el("t").x(), 410);
}

}  // namespace
}  // namespace plenk::canvas_test
