/*
 * Turns a line-end decoration name into geometric parts and draws them. arrowheadParts finds the
 * direction from the neighbour to the tip as a unit vector u and its normal n. Values starting
 * with "cf-" go to crowsFootParts; the others become an open head, a triangle, a diamond or a dot,
 * each sized from the stroke width. drawArrowhead takes the element's sketch options without
 * dashes or fill and makes one canvas call per part, filling a part with white or the stroke
 * colour as its HeadFill asks.
 */
#include "editor/render/Arrowheads.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "editor/render/PaintContext.h"

namespace plenk {

namespace {

using Kind = HeadPart::Kind;

// The three marks a crow's-foot value is made of.
struct CrowsFootMarks {
  bool foot = false;
  bool bar = false;
  bool ring = false;
};

// Sets marks for the five cf- values and returns true; any other value returns false and leaves
// marks as they were.
bool crowsFootMarks(std::string_view value, CrowsFootMarks& marks) {
  if (value == "cf-one") marks = {false, true, false};
  else if (value == "cf-many") marks = {true, false, false};
  else if (value == "cf-zero-one") marks = {false, true, true};
  else if (value == "cf-one-many") marks = {true, true, false};
  else if (value == "cf-zero-many") marks = {true, false, true};
  else return false;
  return true;
}

// Marks are placed back from the tip along -u, with offsets along n, all sized by unit: at stroke
// width 2, unit is max(14, 12) = 14, so the foot's apex lies 14 back and its outer toes 7 either
// side of the tip.
std::vector<HeadPart> crowsFootParts(Point tip, Point u, Point n, double strokeWidth, std::string_view value) {
  CrowsFootMarks marks;
  if (!crowsFootMarks(value, marks)) return {};
  const double unit = std::max(14.0, strokeWidth * 6);
  std::vector<HeadPart> parts;
  if (marks.foot) {
    const Point apex = tip - u * unit;
    for (const Point toe : {tip + n * (unit / 2), tip - n * (unit / 2), tip})
      parts.push_back({Kind::Line, {apex, toe}, 0, HeadFill::None});
  }
  if (marks.bar) {
    // With a foot the bar sits just past the apex (1.15 units back); without one it sits nearer
    // the tip (0.6 units).
    const Point centre = tip - u * (marks.foot ? 1.15 * unit : 0.6 * unit);
    parts.push_back({Kind::Line, {centre + n * (0.45 * unit), centre - n * (0.45 * unit)}, 0, HeadFill::None});
  }
  if (marks.ring) {
    // The ring goes beyond whatever mark is nearer the tip, so the marks never overlap.
    const Point centre = tip - u * (marks.foot ? 1.55 * unit : 1.15 * unit);
    // Filled white so the line does not show through the ring.
    parts.push_back({Kind::Circle, {centre}, 0.6 * unit, HeadFill::White});
  }
  return parts;
}

}  // namespace

std::vector<sketch::Point> toSketchPoints(std::span<const Point> points) {
  std::vector<sketch::Point> out;
  out.reserve(points.size());
  for (const Point& p : points) out.push_back({p.x, p.y});
  return out;
}

std::vector<HeadPart> arrowheadParts(Point tip, Point neighbour, double strokeWidth, std::string_view value) {
  if (value == "none") return {};
  // atan2(0, 0) is 0: coinciding points give a head pointing towards +x.
  const double theta = std::atan2(tip.y - neighbour.y, tip.x - neighbour.x);
  const Point u{std::cos(theta), std::sin(theta)};
  const Point n{-u.y, u.x};
  if (value.starts_with("cf-")) return crowsFootParts(tip, u, n, strokeWidth, value);

  // At stroke width 3 the length is max(12, 15) = 15; each barb end lies that far back from the
  // tip, pi/7 to one side of the line.
  const double length = std::max(12.0, strokeWidth * 5);
  constexpr double kHalfAngle = std::numbers::pi / 7;
  const Point b1{tip.x - length * std::cos(theta - kHalfAngle), tip.y - length * std::sin(theta - kHalfAngle)};
  const Point b2{tip.x - length * std::cos(theta + kHalfAngle), tip.y - length * std::sin(theta + kHalfAngle)};

  if (value == "arrow") return {{Kind::Polyline, {b1, tip, b2}, 0, HeadFill::None}};
  if (value == "triangle") return {{Kind::Polygon, {tip, b1, b2}, 0, HeadFill::Stroke}};
  if (value == "triangle-hollow") return {{Kind::Polygon, {tip, b1, b2}, 0, HeadFill::White}};
  if (value == "diamond" || value == "diamond-filled") {
    const Point middle = tip - u * length;
    const Point far = tip - u * (2 * length);
    return {{Kind::Polygon,
             {tip, middle + n * (length / 2), far, middle - n * (length / 2)},
             0,
             value == "diamond" ? HeadFill::White : HeadFill::Stroke}};
  }
  if (value == "dot") {
    const double radius = std::max(6.0, strokeWidth * 2.2);
    // Circle parts carry a diameter, so the radius is doubled.
    return {{Kind::Circle, {tip}, 2 * radius, HeadFill::Stroke}};
  }
  return {};
}

void drawArrowhead(sketch::SketchCanvas& sketch, const Element& element, Point tip, Point neighbour,
                   std::string_view value) {
  // Decorations are always solid-stroked, even at the end of a dashed line.
  sketch::SketchOptions base = sketchOptions(element);
  base.dashPattern.clear();
  // Without this, a part with HeadFill::None would carry the element's own fill colour.
  base.fillColor.clear();
  for (const HeadPart& part : arrowheadParts(tip, neighbour, base.strokeWidth, value)) {
    sketch::SketchOptions options = base;
    if (part.fill != HeadFill::None) {
      options.fillStyle = sketch::FillStyle::Solid;
      // White stays white on any background, so hollow heads read the same in every export.
      options.fillColor = part.fill == HeadFill::White ? std::string("#ffffff") : base.strokeColor;
    }
    switch (part.kind) {
      case Kind::Polyline: sketch.polyline(toSketchPoints(part.points), options); break;
      case Kind::Polygon: sketch.polygon(toSketchPoints(part.points), options); break;
      case Kind::Line:
        // crowsFootParts builds every Line part with exactly two points.
        sketch.line(part.points[0].x, part.points[0].y, part.points[1].x, part.points[1].y, options);
        break;
      case Kind::Circle: sketch.circle(part.points[0].x, part.points[0].y, part.diameter, options); break;
    }
  }
}

}  // namespace plenk
