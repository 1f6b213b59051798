/*
 * Pure view-transform helpers: clamping zoom, converting between viewport and scene points,
 * zooming about a fixed viewport point, and fitting a box into the viewport.
 */
#include "editor/model/Camera.h"

#include <algorithm>
#include <cmath>

#include "editor/model/Geometry.h"

namespace plenk {

double clampZoom(double z) {
  if (std::isnan(z)) return 1;
  return std::clamp(z, kMinZoom, kMaxZoom);
}

Point screenToScene(const Camera& camera, double sx, double sy) {
  return {sx / camera.zoom + camera.x, sy / camera.zoom + camera.y};
}

Point sceneToScreen(const Camera& camera, double wx, double wy) {
  return {(wx - camera.x) * camera.zoom, (wy - camera.y) * camera.zoom};
}

Camera zoomAt(const Camera& camera, double z, double sx, double sy) {
  const double zoom = clampZoom(z);
  const Point p = screenToScene(camera, sx, sy);
  // Example: camera {0, 0, 1}, z 2, sx 100 gives p.x 100 and x 50, and sceneToScreen maps 100 back
  // to (100 - 50) * 2 = 100.
  return {p.x - sx / zoom, p.y - sy / zoom, zoom};
}

Camera fitCamera(const Rect& box, double w, double h, double margin) {
  // Box sides below 1 count as 1, so an empty box never divides by zero.
  const double zoom = clampZoom(std::min(w / std::max(box.width, 1.0), h / std::max(box.height, 1.0)) * (1 - margin));
  return {box.x + box.width / 2 - w / 2 / zoom, box.y + box.height / 2 - h / 2 / zoom, zoom};
}

}  // namespace plenk
