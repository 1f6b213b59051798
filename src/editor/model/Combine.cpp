/*
 * Builds closed outlines of elements from their bounds or stored points, runs a polygon clipper
 * over them and stores what survives as a new path element. elementOutline looks up a per-type
 * builder in kOutlines, rotates the built points about the bounds centre and closes every ring.
 * combineElements does that for each operand, clips, drops rings too short to hold area, and
 * stores the remaining rings relative to their shared top-left corner. pathData adds an origin
 * back to those relative points when it writes path text.
 */
#include "editor/model/Combine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "editor/model/ElementFactory.h"
#include "editor/model/Geometry.h"
#include "editor/model/TypeTable.h"
#include "platform/clip/PolygonClip.h"
#include "platform/json/JsonWriter.h"

namespace plenk {

namespace {

using OutlineFn = Outline (*)(const Element&, const Bounds&);

// The four corners in turn; like every builder here it leaves the ring open, and elementOutline
// appends the closing point.
Outline boxOutline(const Element&, const Bounds& b) {
  return {{{b.minX, b.minY}, {b.maxX, b.minY}, {b.maxX, b.maxY}, {b.minX, b.maxY}}};
}

// Evenly spaced points starting at the right-most point (t = 0) and running through increasing
// angle; with 64 segments each step is pi/32. The extra reserved slot is for the closing point
// closeRing appends.
Outline ellipseOutline(const Element&, const Bounds& b) {
  const Point c = boundsCenter(b);
  const double rx = b.width() / 2;
  const double ry = b.height() / 2;
  Ring ring;
  ring.reserve(kEllipseSegments + 1);
  for (int k = 0; k < kEllipseSegments; ++k) {
    const double t = k * 2 * std::numbers::pi / kEllipseSegments;
    ring.push_back({c.x + rx * std::cos(t), c.y + ry * std::sin(t)});
  }
  return {std::move(ring)};
}

// The midpoints of the four sides: minY side, maxX side, maxY side, minX side.
Outline diamondOutline(const Element&, const Bounds& b) {
  const Point c = boundsCenter(b);
  return {{{c.x, b.minY}, {b.maxX, c.y}, {c.x, b.maxY}, {b.minX, c.y}}};
}

Outline parallelogramOutline(const Element&, const Bounds& b) {
  // The slant is a quarter of the width but never more than the height; a 200 by 40 box gives s =
  // min(50, 40) = 40, so the minY edge starts 40 in from minX and the maxY edge ends 40 short of
  // maxX.
  const double s = std::min(0.25 * std::abs(b.width()), std::abs(b.height()));
  return {{{b.minX + s, b.minY}, {b.maxX, b.minY}, {b.maxX - s, b.maxY}, {b.minX, b.maxY}}};
}

Outline stadiumOutline(const Element&, const Bounds& b) {
  const double h = b.height();
  // The end radius is half the shorter side, so a 100 by 40 box gets r = 20.
  const double r = std::min(h / 2, b.width() / 2);
  const double midY = b.minY + h / 2;
  Ring ring;
  ring.reserve(2 * (kStadiumHalfCircleSteps + 2) + 1);
  ring.push_back({b.minX + r, b.minY});
  ring.push_back({b.maxX - r, b.minY});
  // The right cap runs from t = -pi/2 to pi/2, from the minY side to the maxY side through the
  // right-most point, in kStadiumHalfCircleSteps + 1 points.
  for (int k = 0; k <= kStadiumHalfCircleSteps; ++k) {
    const double t = -std::numbers::pi / 2 + k * std::numbers::pi / kStadiumHalfCircleSteps;
    ring.push_back({b.maxX - r + r * std::cos(t), midY + r * std::sin(t)});
  }
  ring.push_back({b.minX + r, b.maxY});
  // The left cap continues from the maxY side back to the minY side, so the straight minY edge is
  // closed by the first point.
  for (int k = 0; k <= kStadiumHalfCircleSteps; ++k) {
    const double t = std::numbers::pi / 2 + k * std::numbers::pi / kStadiumHalfCircleSteps;
    ring.push_back({b.minX + r + r * std::cos(t), midY + r * std::sin(t)});
  }
  return {std::move(ring)};
}

// A closed freehand stroke becomes one ring of its absolute points.
Outline strokeOutline(const Element& e, const Bounds&) { return {absolutePoints(e)}; }

// Path subpaths are stored relative to the element's x and y, as combineElements writes them, so
// the origin is added back to every point.
Outline pathOutline(const Element& e, const Bounds&) {
  const Point origin{e.x(), e.y()};
  Outline rings = e.subpaths();
  for (Ring& ring : rings) {
    for (Point& p : ring) p = p + origin;
  }
  return rings;
}

struct OutlineRow {
  ElementType type;
  // elementOutline reports no outline for a null entry.
  OutlineFn outline;  // null: the type does not combine
};

// Connector reuses the ellipse builder; Line, Arrow and Unknown have none, so they never combine.
constexpr TypeTable<OutlineRow> kOutlines = typeTable<OutlineRow>({
    {ElementType::Rectangle, boxOutline},
    {ElementType::Ellipse, ellipseOutline},
    {ElementType::Diamond, diamondOutline},
    {ElementType::Stadium, stadiumOutline},
    {ElementType::Parallelogram, parallelogramOutline},
    {ElementType::Connector, ellipseOutline},
    {ElementType::Text, boxOutline},
    {ElementType::Image, boxOutline},
    {ElementType::Note, boxOutline},
    {ElementType::Line, nullptr},
    {ElementType::Arrow, nullptr},
    {ElementType::Draw, strokeOutline},
    {ElementType::Object, boxOutline},
    {ElementType::Entity, boxOutline},
    {ElementType::MindNode, boxOutline},
    {ElementType::Path, pathOutline},
    {ElementType::Unknown, nullptr},
});

void closeRing(Ring& ring) {
  // Compares exactly, so an already closed ring gets no second closing point, and an empty ring
  // stays empty.
  if (!ring.empty() && !(ring.back() == ring.front())) ring.push_back(ring.front());
}

ClipOperation toClip(CombineOperation op) {
  switch (op) {
    case CombineOperation::Union: return ClipOperation::Union;
    case CombineOperation::Intersection: return ClipOperation::Intersection;
    case CombineOperation::Difference: return ClipOperation::Difference;
    case CombineOperation::Xor: return ClipOperation::Xor;
  }
  // Reached only for a value outside the four enumerators.
  return ClipOperation::Union;
}

ClipShape toClipShape(const Outline& outline) {
  ClipShape shape;
  shape.reserve(outline.size());
  for (const Ring& ring : outline) {
    // Empty rings are skipped, so the clipper is never handed one.
    if (ring.empty()) continue;
    ClipRing& out = shape.emplace_back();
    out.reserve(ring.size());
    for (const Point& p : ring) out.push_back({p.x, p.y});
  }
  return shape;
}

// Fewer points cannot enclose area: three corners and the closing point.
constexpr std::size_t kMinRingPoints = 4;

}  // namespace

// A linear, exact match on the file names in kCombineOperations: "union" gives Union, while the
// label "Union" gives nullopt.
std::optional<CombineOperation> combineOperationFromName(std::string_view name) noexcept {
  for (const CombineOperationInfo& info : kCombineOperations) {
    if (info.name == name) return info.operation;
  }
  return std::nullopt;
}

std::optional<Outline> elementOutline(const Element& element) {
  const OutlineFn fn = rowFor(kOutlines, element.elementType()).outline;
  if (!fn) return std::nullopt;
  // A stroke counts once it is drawn as a loop, filled or not.
  if (element.elementType() == ElementType::Draw && !isClosedStroke(element)) return std::nullopt;

  // One bounds value serves both the builder and the rotation centre, so every ring turns about
  // the centre of the unrotated box.
  const Bounds bounds = elementBounds(element);
  Outline outline = fn(element, bounds);
  const double angle = element.angle();
  if (angle != 0) {
    const Point centre = boundsCenter(bounds);
    for (Ring& ring : outline) {
      for (Point& p : ring) p = rotatePoint(p, centre, angle);
    }
  }
  // Closing after rotation makes the closing point equal to the rotated first point.
  for (Ring& ring : outline) closeRing(ring);
  return outline;
}

std::optional<Element> combineElements(std::span<const Element> elements, CombineOperation operation) {
  // A single operand, or one without an outline, gives no result at all rather than a partial
  // combine.
  if (elements.size() < 2) return std::nullopt;
  std::vector<ClipShape> operands;
  operands.reserve(elements.size());
  for (const Element& e : elements) {
    std::optional<Outline> outline = elementOutline(e);
    if (!outline) return std::nullopt;
    operands.push_back(toClipShape(*outline));
  }

  // Operands keep the caller's order, bottom first, so the first one is the shape the others are
  // subtracted from.
  const ClipResult clipped = clipShapes(operands, toClip(operation));
  if (!clipped.ok()) return std::nullopt;

  // Outer rings and holes go into one flat list, with pointers into `clipped`, which outlives them
  // here; holes then read as holes by the odd-count rule of Outline.
  std::vector<const ClipRing*> kept;
  for (const ClipPolygon& polygon : clipped.polygons) {
    if (polygon.outer.size() >= kMinRingPoints) kept.push_back(&polygon.outer);
    for (const ClipRing& hole : polygon.holes) {
      if (hole.size() >= kMinRingPoints) kept.push_back(&hole);
    }
  }
  if (kept.empty()) return std::nullopt;

  // Seeding the extent from a real point avoids infinities; kept is non-empty and each kept ring
  // has at least four points.
  Bounds extent{kept.front()->front().x, kept.front()->front().y, kept.front()->front().x,
                kept.front()->front().y};
  for (const ClipRing* ring : kept) {
    for (const ClipPoint& p : *ring) {
      extent.minX = std::min(extent.minX, p.x);
      extent.minY = std::min(extent.minY, p.y);
      extent.maxX = std::max(extent.maxX, p.x);
      extent.maxY = std::max(extent.maxY, p.y);
    }
  }

  JsonArray subpaths;
  subpaths.reserve(kept.size());
  for (const ClipRing* ring : kept) {
    JsonArray points;
    points.reserve(ring->size());
    // Points are stored relative to the extent's min corner: a point (130, 75) with extent min
    // (100, 50) is stored as [30, 25] with x = 100 and y = 50.
    for (const ClipPoint& p : *ring) points.push_back(Json(JsonArray{Json(p.x - extent.minX), Json(p.y - extent.minY)}));
    subpaths.push_back(Json(std::move(points)));
  }

  // Fields the first element lacks are appended in this order.
  return elements.front()
      .with({{Field::Id, Json(newId())},
             {Field::Seed, Json(static_cast<double>(newSeed()))},
             {Field::Type, Json("path")},
             {Field::Angle, Json(0)},
             {Field::X, Json(extent.minX)},
             {Field::Y, Json(extent.minY)},
             {Field::Width, Json(extent.width())},
             {Field::Height, Json(extent.height())},
             {Field::Subpaths, Json(std::move(subpaths))},
             {Field::GroupId, Json()},
             {Field::StartBinding, Json()},
             {Field::EndBinding, Json()}})
      .without(Field::Points)
      .without(Field::Pressures);
}

// Draws the path at its own x and y.
std::string pathData(const Element& path) { return pathData(path, path.x(), path.y()); }

// Each non-empty ring gives "M" for its first point, " L" for each later one and " Z" at the end;
// coordinates that are missing or not numbers read as 0 before the origin is added.
std::string pathData(const Element& path, double x, double y) {
  std::string out;
  for (const Json& ring : path.get(Field::Subpaths).asArray()) {
    const JsonArray& points = ring.asArray();
    if (points.empty()) continue;
    if (!out.empty()) out += ' ';
    bool first = true;
    for (const Json& p : points) {
      out += first ? "M " : " L ";
      first = false;
      appendJsonNumber(x + p[0].asNumber(0), out);
      out += ' ';
      appendJsonNumber(y + p[1].asNumber(0), out);
    }
    out += " Z";
  }
  return out;
}

}  // namespace plenk
