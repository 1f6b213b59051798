#include "editor/render/SurfaceArea.h"

#include <QPaintDevice>

namespace plenk {

QRectF surfaceArea(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  if (!device) return {};
  // A device's size is given in device pixels (images) or in painter units
  // (widgets); either is at least the painter-unit size when the pixel ratio
  // is 1 or more, and a smaller ratio stretches it.
  const double ratio = device->devicePixelRatioF();
  const double stretch = ratio > 0 && ratio < 1 ? 1 / ratio : 1;
  return {-kSurfaceMargin, -kSurfaceMargin, device->width() * stretch + 2 * kSurfaceMargin,
          device->height() * stretch + 2 * kSurfaceMargin};
}

}  // namespace plenk
