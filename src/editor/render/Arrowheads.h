#pragma once
// The decorations at the ends of lines and arrows: open and closed heads, the
// class-diagram diamonds, dots and the crow's-foot cardinality marks.
//
// The geometry is a pure function (`arrowheadParts`); drawing hands each part
// to the sketch canvas with the element's options, never dashed.

#include <span>
#include <string_view>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/Point.h"
#include "platform/sketch/SketchDrawer.h"

namespace plenk {

enum class HeadFill { None, Stroke, White };

// One sketch call of a decoration.
struct HeadPart {
  enum class Kind { Polyline, Polygon, Circle, Line };
  Kind kind = Kind::Polyline;
  // Polyline, Polygon: the points; Line: the two ends; Circle: the centre.
  std::vector<Point> points;
  double diameter = 0;  // Circle only
  HeadFill fill = HeadFill::None;
};

// The parts of decoration `value` at `tip`, the line arriving from
// `neighbour`, for a stroke width. Unknown values and `none` give no parts.
std::vector<HeadPart> arrowheadParts(Point tip, Point neighbour, double strokeWidth, std::string_view value);

// Points in the sketch renderer's own point type.
std::vector<sketch::Point> toSketchPoints(std::span<const Point> points);

// Draws decoration `value` of `element` at `tip`.
void drawArrowhead(sketch::SketchCanvas& sketch, const Element& element, Point tip, Point neighbour,
                   std::string_view value);

}  // namespace plenk
