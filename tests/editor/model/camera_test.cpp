/*
 * Checks the camera helpers against worked numbers. clampZoom keeps zoom in [0.1, 30] and maps NaN
 * to 1. The screen and scene conversions undo each other. zoomAt leaves the scene point under the
 * pointer where it was. fitCamera centres a box and scales it by a margin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/model/Camera.h"
#include "editor/model/Geometry.h"

namespace plenk {
namespace {

TEST(Camera, ZoomStaysWithinItsRange) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double in, out;
  } cases[] = {{1, 1}, {0.05, 0.1}, {0.1, 0.1}, {30, 30}, {31, 30}, {-2, 0.1},
               {kInf, 30}, {-kInf, 0.1}, {std::nan(""), 1}};
  // Streaming c.in after the check names the input of any case that fails.
  for (const auto& c : cases) EXPECT_EQ(clampZoom(c.in), c.out) << c.in;
}

TEST(Camera, ScreenAndSceneMapBothWays) {
  const Camera camera{100, -50, 2};
  // Consistent with scene = screen / zoom + offset: 40 / 2 + 100 = 120 and 60 / 2 - 50 = -20.
  const Point p = screenToScene(camera, 40, 60);
  EXPECT_EQ(p, (Point{120, -20}));
  EXPECT_EQ(sceneToScreen(camera, p.x, p.y), (Point{40, 60}));
}

TEST(Camera, ZoomAtKeepsThePointUnderThePointer) {
  const Camera camera{10, 20, 1.5};
  for (const double z : {0.01, 0.5, 3.0, 100.0}) {
    const Camera zoomed = zoomAt(camera, z, 300, 200);
    // The zooms 0.01 and 100 lie outside the range, so the expected value is the clamped one and
    // not z.
    EXPECT_EQ(zoomed.zoom, clampZoom(z));
    const Point before = screenToScene(camera, 300, 200);
    const Point after = screenToScene(zoomed, 300, 200);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
  }
}

TEST(Camera, FitCentresTheBoxWithItsMargin) {
  // 400 x 200 into 800 x 600: the width decides, 2 x 0.85.
  const Camera fitted = fitCamera(Rect{100, 100, 400, 200}, 800, 600);
  EXPECT_DOUBLE_EQ(fitted.zoom, 1.7);
  // The box spans 100..500 by 100..300, so its centre (300, 200) must sit under the viewport
  // centre (400, 300).
  const Point centre = screenToScene(fitted, 400, 300);
  EXPECT_NEAR(centre.x, 300, 1e-9);
  EXPECT_NEAR(centre.y, 200, 1e-9);
  // A box without extent counts as 1 unit across, and the zoom is clamped.
  EXPECT_EQ(fitCamera(Rect{0, 0, 0, 0}, 800, 600, 0.2).zoom, 30);
  // A box 1e6 across would need a zoom near 0.00068, which is clamped up to 0.1.
  EXPECT_EQ(fitCamera(Rect{0, 0, 1e6, 1e6}, 800, 600).zoom, 0.1);
}

}  // namespace
}  // namespace plenk
