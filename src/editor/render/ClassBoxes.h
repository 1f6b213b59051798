#pragma once
// Class boxes (name, attributes and methods in compartments) and entity boxes
// (name and attribute rows with their key markers).

#include <array>
#include <set>

#include "editor/model/Geometry.h"
#include "editor/render/PaintContext.h"

namespace plenk {

// `overrides`: indices of method rows that override an inherited method; may be null.
void drawClassBox(PaintContext& ctx, const Element& element, const std::set<int>* overrides);
void drawEntityBox(PaintContext& ctx, const Element& element);
// The rows of a class box: its frame, the bottoms of the header and of the
// attribute compartment, and the row height.
struct ClassBoxLayout {
  Rect frame;
  double fontSize = 0;
  double rowHeight = 0;
  int headerRows = 1;
  double headerBottom = 0;
  double attributesBottom = 0;

  double attributeRowCentre(int i) const { return headerBottom + (i + 0.5) * rowHeight; }
  double methodRowCentre(int i) const { return attributesBottom + (i + 0.5) * rowHeight; }
};
ClassBoxLayout classBoxLayout(const Element& element);

// The corners of the marker of an overriding method row centred at `rowCentre`.
std::array<Point, 3> overrideMarker(const Rect& frame, double rowCentre);

}  // namespace plenk
