// Fitting the view to the content, wheel zoom and pan, and dragging the view.

#include <cmath>

#include "CanvasFixture.h"
#include "editor/model/Geometry.h"

namespace plenk::canvas_test {
namespace {

// Positions get a looser tolerance than zoom because they come from dividing viewport sizes by the
// zoom.
void expectCamera(const Camera& got, const Camera& want) {
  EXPECT_NEAR(got.x, want.x, 1e-9);
  EXPECT_NEAR(got.y, want.y, 1e-9);
  EXPECT_NEAR(got.zoom, want.zoom, 1e-12);
}

struct FitCase {
  const char* name;
  std::vector<Element> elements;
  Camera want;
};

// The expected cameras put the content's centre in the middle of the view. For the 200 x 100 box
// at zoom 3.4, x is 100 - 400 / 3.4: half the 800-wide viewport in scene units, left of the box
// centre 100. No content, a line with no width or no height, and bounds that overflow a double all
// expect {-400, -300, 1}, which centres the origin.
TEST(CanvasFit, FitsTheContentOnceTheViewportHasASize) {
  const Camera centred{-400, -300, 1};
  const FitCase cases[] = {
      {"empty scene", {}, centred},
      {"horizontal line", {line("l", 10, 10, {{0, 0}, {100, 0}})}, centred},
      {"vertical line", {line("l", 10, 10, {{0, 0}, {0, 100}})}, centred},
      {"box", {rect("a", 0, 0, 200, 100)}, {100 - 400 / 3.4, 50 - 300 / 3.4, 3.4}},
      {"content beyond any number", {rect("a", 0, 0, 10, 10), rect("b", 1e308, 0, 1e308, 5)}, centred},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneStore store;
    store.setElements(ElementList(c.elements));
    CanvasController canvas(store);
    EXPECT_TRUE(canvas.fitPending());
    expectCamera(store.state().camera, {0, 0, 1});  // no size yet: nothing to fit into
    canvas.resize(800, 600);
    EXPECT_FALSE(canvas.fitPending());
    expectCamera(store.state().camera, c.want);
    EXPECT_EQ(store.state().viewport, (Viewport{800, 600}));
  }
}

TEST(CanvasFit, ARequestRefitsAtOnceOrAsSoonAsTheViewportHasASize) {
  SceneStore store;
  store.setElements(ElementList({rect("a", 0, 0, 200, 100)}));
  CanvasController canvas(store);
  canvas.resize(800, 600);
  const Camera fitted = store.state().camera;

  // Later size changes do not fit again.
  store.setCamera({5, 5, 2});
  // Only the first size fits on its own, so this resize keeps the hand-set camera.
  canvas.resize(400, 300);
  expectCamera(store.state().camera, {5, 5, 2});

  store.requestFit();
  expectCamera(store.state().camera, fitCamera({0, 0, 200, 100}, 400, 300));

  // A zero width leaves a requested fit pending and the camera untouched. The next real size then
  // fits, and the result equals the first fit because the content and the 800 x 600 viewport are
  // the same.
  canvas.resize(0, 300);
  store.setCamera({5, 5, 2});
  store.requestFit();
  EXPECT_TRUE(canvas.fitPending());
  expectCamera(store.state().camera, {5, 5, 2});
  canvas.resize(800, 600);
  EXPECT_FALSE(canvas.fitPending());
  expectCamera(store.state().camera, fitted);

  // Opening a document fits its content too.
  Document doc;
  doc.elements = ElementList({rect("b", 1000, 1000, 400, 300)});
  store.loadDocument(doc);
  expectCamera(store.state().camera, fitCamera({1000, 1000, 400, 300}, 800, 600));
}

using CanvasCamera = CanvasFixture;

// The expected zooms follow exp(-deltaY × 0.0015), so -100 gives exp(0.15). From 29, a delta of
// -1000 would pass 30 and is clamped there, and from 0.11 a delta of 1000 stops at 0.1. In each
// case the scene point under the pointer at (200, 150) must stay under it.
TEST_F(CanvasCamera, WheelWithCtrlZoomsAboutThePointerWithinTheLimits) {
  struct Case {
    const char* name;
    double startZoom;
    double deltaY;
    double wantZoom;
  };
  const Case cases[] = {
      {"in", 1, -100, std::exp(0.15)},
      {"out", 1, 100, std::exp(-0.15)},
      {"stops at 30", 29, -1000, 30},
      {"stops at 0.1", 0.11, 1000, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.setCamera({-50, 20, c.startZoom});
    const Point under = screenToScene(state().camera, 200, 150);
    WheelInput in;
    in.sx = 200;
    in.sy = 150;
    in.deltaY = c.deltaY;
    in.ctrl = true;
    canvas.wheel(in);
    EXPECT_NEAR(state().camera.zoom, c.wantZoom, 1e-12);
    const Point after = screenToScene(state().camera, 200, 150);
    EXPECT_NEAR(after.x, under.x, 1e-9);
    EXPECT_NEAR(after.y, under.y, 1e-9);
  }
  // Zooming changes only the view, so it adds no undo step and does not mark the document dirty.
  EXPECT_EQ(steps(), 0u);
  EXPECT_FALSE(state().dirty);
}

// The delta is divided by the zoom before it is added. 30 / 2 moves x from 10 to 25, and -60 / 2
// moves y from 10 to -20.
TEST_F(CanvasCamera, WheelWithoutCtrlPansByTheDeltaInSceneUnits) {
  store.setCamera({10, 10, 2});
  WheelInput in;
  in.deltaX = 30;
  in.deltaY = -60;
  canvas.wheel(in);
  expectCamera(state().camera, {25, -20, 2});
  EXPECT_EQ(steps(), 0u);
  EXPECT_FALSE(state().dirty);
}

// The pointer goes from (100, 100) to (160, 40), a screen delta of (60, -60). At zoom 2 that is
// (30, -30) in scene units, and the camera moves the opposite way, from (0, 0) to (-30, 30). The
// intermediate move must not be counted twice.
TEST_F(CanvasCamera, DraggingWithTheHandTheMiddleButtonOrSpacePansTheView) {
  scene({rect("a", 0, 0, 400, 400)});
  struct Case {
    const char* name;
    const char* tool;
    int button;
    bool space;
  };
  const Case cases[] = {
      {"hand tool", "hand", 0, false},
      {"middle button over an element", "select", 1, false},
      {"middle button with a drawing tool", "rectangle", 1, false},
      {"space held", "select", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useTool(c.tool);
    store.setCamera({0, 0, 2});
    canvas.setSpaceHeld(c.space);
    canvas.pointerDown(at(100, 100, false, c.button));
    EXPECT_EQ(canvas.mode(), PointerMode::Pan);
    canvas.pointerMove(at(130, 120, false, c.button));
    canvas.pointerMove(at(160, 40, false, c.button));
    expectCamera(state().camera, {-30, 30, 2});
    canvas.pointerUp(at(160, 40, false, c.button));
    EXPECT_EQ(canvas.mode(), PointerMode::Idle);
    EXPECT_EQ(state().tool, toolNamed(c.tool));  // the hand stays until another tool is chosen
    // Panning over rectangle "a" with the select tool must not select it.
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(steps(), 0u);
  }
  // Space is a held state on the controller, so it is released here rather than left set by the
  // last case.
  canvas.setSpaceHeld(false);
  EXPECT_FALSE(canvas.spaceHeld());
}

}  // namespace
}  // namespace plenk::canvas_test
