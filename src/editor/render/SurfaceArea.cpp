/*
 * Measures the painter's device in painter units, for culling, and in device pixels; both depend
 * on whether it reports its size in pixels (images, pixmaps) or in painter units.
 */
#include "editor/render/SurfaceArea.h"

#include <QPaintDevice>
#include <cmath>

namespace plenk {

namespace {

bool sizedInPixels(const QPaintDevice& device) {
  const int type = device.devType();
  return type == QInternal::Image || type == QInternal::Pixmap;
}

double ratioOf(const QPaintDevice& device) {
  const double ratio = device.devicePixelRatioF();
  // A zero or negative ratio counts as 1, so the division below never goes by zero.
  return ratio > 0 ? ratio : 1;
}

}  // namespace

QRectF surfaceArea(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  if (!device) return {};
  // A 200-pixel-wide image at ratio 2 covers 100 units, so the area starts at x -4 and is 108
  // units wide.
  const double units = sizedInPixels(*device) ? 1 / ratioOf(*device) : 1;
  return {-kSurfaceMargin, -kSurfaceMargin, device->width() * units + 2 * kSurfaceMargin,
          device->height() * units + 2 * kSurfaceMargin};
}

QSize devicePixelSize(const QPaintDevice& device) {
  if (sizedInPixels(device)) return {device.width(), device.height()};
  const double ratio = ratioOf(device);
  return {static_cast<int>(std::ceil(device.width() * ratio)), static_cast<int>(std::ceil(device.height() * ratio))};
}

}  // namespace plenk
