#pragma once
// The part of the painter's device a paint covers, in painter units.

#include <QPainter>
#include <QRectF>

namespace plenk {

// Painter units added around an area so antialiased edges just outside it count.
inline constexpr double kSurfaceMargin = 4;

// The painter's device in painter units before any transform, grown by a few
// units for antialiasing.
QRectF surfaceArea(const QPainter& painter);

// The device's size in device pixels. Images and pixmaps give their size in
// pixels whatever their pixel ratio; widgets and other surfaces in painter
// units, to be multiplied by it.
QSize devicePixelSize(const QPaintDevice& device);

}  // namespace plenk
