#pragma once
// How far painting an element can reach: a generous box that holds every
// pixel its paint may touch (rough strokes straying off the geometry, pen
// widths, arrowheads, labels wider than their shape, end labels, a mind
// node's ribbon to its parent), turned with the element.

#include <QPainter>
#include <QRectF>
#include <optional>

#include "editor/model/Geometry.h"
#include "editor/render/PaintRequest.h"

namespace plenk {

// The world box the element's paint stays within, or none when that cannot be
// told (numbers that are not finite): such an element is always painted.
std::optional<Bounds> paintExtent(const Element& element, const ElementMap& byId);

// The painter's device in painter units before any transform, grown by a few
// units for antialiasing; never smaller than what the device shows.
QRectF surfaceArea(const QPainter& painter);

}  // namespace plenk
