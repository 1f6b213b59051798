#pragma once
// The part of the painter's device a paint covers, in painter units.

#include <QPainter>
#include <QRectF>

namespace plenk {

// Painter units added around an area so antialiased edges just outside it count.
inline constexpr double kSurfaceMargin = 4;

// The painter's device in painter units before any transform, grown by a few
// units for antialiasing; never smaller than what the device shows.
QRectF surfaceArea(const QPainter& painter);

}  // namespace plenk
