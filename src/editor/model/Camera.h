#pragma once
// The view transform: (x, y) is the scene point at the viewport's top-left
// corner, zoom the viewport pixels per scene unit; and the pure operations
// on it that the canvas, the top bar, the text editor and the library share.

#include "editor/model/Point.h"

namespace plenk {

struct Rect;

struct Camera {
  double x = 0;
  double y = 0;
  double zoom = 1;

  friend bool operator==(const Camera&, const Camera&) = default;
};

inline constexpr double kMinZoom = 0.1;
inline constexpr double kMaxZoom = 30;
inline constexpr double kDefaultFitMargin = 0.15;

// z limited to 0.1..30; a zoom that is not a number reads as 1.
double clampZoom(double z);
Point screenToScene(const Camera& camera, double sx, double sy);
Point sceneToScreen(const Camera& camera, double wx, double wy);
// The camera at zoom clampZoom(z) that keeps the scene point under the
// viewport point (sx, sy) where it is.
Camera zoomAt(const Camera& camera, double z, double sx, double sy);
// The camera that centres the box in a w x h viewport, leaving `margin` of
// the viewport free.
Camera fitCamera(const Rect& box, double w, double h, double margin = kDefaultFitMargin);

}  // namespace plenk
