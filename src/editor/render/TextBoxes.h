#pragma once
// Text drawn inside and as elements: free text, shape labels, notes and
// mind-map nodes (class and entity boxes: ClassBoxes.h).

#include "editor/model/Geometry.h"
#include "editor/render/PaintContext.h"

namespace plenk {

void drawShapeLabel(PaintContext& ctx, const Element& element);
void drawText(PaintContext& ctx, const Element& element);
void drawNote(PaintContext& ctx, const Element& element);
void drawMindNode(PaintContext& ctx, const Element& element, bool edited);

// The size of a note's folded corner.
double noteFoldSize(double width, double height);


}  // namespace plenk
