#pragma once
// Freehand strokes. The body is the freehand outliner's outline,
// filled non-zero in the stroke colour; a closed, filled stroke also gets a
// sketched fill inside, without an outline.

#include <QPainterPath>

#include "editor/render/PaintContext.h"
#include "platform/freehand/Freehand.h"

namespace plenk {

// The outline options a `draw` element is outlined with.
freehand::FreehandOptions freehandOptionsFor(const Element& element);
// The closed outline path of a `draw` element in world coordinates (non-zero
// fill rule); empty for a stroke without points.
QPainterPath freehandOutline(const Element& element);
// The `draw` case of paintElement: inside fill, then body.
void drawFreehandStroke(PaintContext& ctx, const Element& element);

}  // namespace plenk
