#pragma once
// Lines and arrows: the sketched body, the decorations at both ends, the centre
// label and the end labels.

#include <optional>
#include <string_view>
#include <vector>

#include "editor/model/Geometry.h"
#include "editor/render/PaintContext.h"

namespace plenk {

// Body and both end decorations (the line/arrow part of drawing a shape).
// Fewer than two points draw nothing.
void drawConnectorShape(PaintContext& ctx, const Element& element);
// The points a line is drawn through when `minStep` world units make a
// device pixel's worth: the first and last always, each other point only when
// it stands at least `minStep` from the point kept before it.
std::vector<Point> pointsAsShown(const std::vector<Point>& points, double minStep);
// The points where a line turns: the first and last always, and between
// them the fewest the one pass finds so that no point of the line lies
// further than `tolerance` from the line through the points kept.
std::vector<Point> pointsAlongTurns(const std::vector<Point>& points, double tolerance);

// Centre label (unless the element is being edited) and end labels.
void drawConnectorLabels(PaintContext& ctx, const Element& element, bool edited);

// The decoration values at the two ends, with the defaults of a missing field:
// `none` at the start; at the end `arrow` for an `arrow` element, else `none`.
std::string_view startArrowheadOf(const Element& element);
std::string_view endArrowheadOf(const Element& element);

// Where the lines of a centre label go. Line centres are given in a frame
// whose origin is `origin`, turned by `angle` radians; on-line labels use
// angle 0. `mask` is the box filled behind an on-line label (world units).
struct LineLabelLayout {
  Point origin;
  double angle = 0;
  double fontSize = 0;
  double lineHeight = 0;
  std::vector<Point> lineCentres;
  std::optional<Rect> mask;
};

// Layout of the centre label's lines for a line whose first and last points
// are given. `widestLine` is the measured width of the widest line; the mask is
// computed only for on-line labels when `background` paints.
LineLabelLayout lineLabelLayout(Point first, Point last, bool parallel, double fontSize, int lineCount,
                                double widestLine, std::string_view background);

// The centre of an end label for end point `end` whose neighbour on the line
// is `neighbour`: 16 in along the line and 11 to its side.
Point endLabelCentre(Point end, Point neighbour);

}  // namespace plenk
