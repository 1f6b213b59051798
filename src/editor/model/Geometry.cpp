#include "editor/model/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>

#include "editor/model/MindMetrics.h"
#include "editor/model/Style.h"
#include "editor/model/TextMetrics.h"
#include "editor/model/TypeTable.h"
#include "platform/base/OnCores.h"

namespace plenk {

namespace {

// How an element type takes its extent and how a point hits it: one row per type.
enum class Extent { Box, ClassBox, EntityBox, MindNode, Polyline, Outlines };
enum class Hit { None, Box, Ellipse, Diamond, Polyline, Outlines };

struct Behaviour {
  ElementType type;
  Extent extent;
  Hit hit;
};

constexpr TypeTable<Behaviour> kBehaviours = typeTable<Behaviour>({
    {ElementType::Rectangle, Extent::Box, Hit::Box},
    {ElementType::Ellipse, Extent::Box, Hit::Ellipse},
    {ElementType::Diamond, Extent::Box, Hit::Diamond},
    {ElementType::Stadium, Extent::Box, Hit::Box},
    {ElementType::Parallelogram, Extent::Box, Hit::Box},
    {ElementType::Connector, Extent::Box, Hit::Ellipse},
    {ElementType::Text, Extent::Box, Hit::Box},
    {ElementType::Image, Extent::Box, Hit::Box},
    {ElementType::Note, Extent::Box, Hit::Box},
    {ElementType::Line, Extent::Polyline, Hit::Polyline},
    {ElementType::Arrow, Extent::Polyline, Hit::Polyline},
    {ElementType::Draw, Extent::Polyline, Hit::Polyline},
    {ElementType::Object, Extent::ClassBox, Hit::Box},
    {ElementType::Entity, Extent::EntityBox, Hit::Box},
    {ElementType::MindNode, Extent::MindNode, Hit::Box},
    {ElementType::Path, Extent::Outlines, Hit::Outlines},
    // Types nobody knows are sized by their box and never hit.
    {ElementType::Unknown, Extent::Box, Hit::None},
});

const Behaviour& behaviourOf(const Element& e) noexcept { return rowFor(kBehaviours, e.elementType()); }

Bounds boxFrom(double x, double y, double w, double h) noexcept {
  return {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
}

// Calls f(Point) for every entry of a `points`-style list, read the way
// Element::points() reads it, without building a vector.
template <typename F>
void forEachPoint(const Json& list, double dx, double dy, F&& f) {
  for (const Json& p : list.asArray()) f(Point{p[0].asNumber(0) + dx, p[1].asNumber(0) + dy});
}

struct Extremes {
  Bounds b{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
           -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  bool any = false;
  void add(Point p) noexcept {
    b.minX = std::min(b.minX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxX = std::max(b.maxX, p.x);
    b.maxY = std::max(b.maxY, p.y);
    any = true;
  }
};

Bounds plainBox(const Element& e) noexcept { return boxFrom(e.x(), e.y(), e.width(), e.height()); }

Bounds boundsOf(const Element& e, const Behaviour& how) {
  switch (how.extent) {
    case Extent::ClassBox: {
      const BoxSize s = classBoxSize(e);
      return boxFrom(e.x(), e.y(), s.width, s.height);
    }
    case Extent::EntityBox: {
      const BoxSize s = entityBoxSize(e);
      return boxFrom(e.x(), e.y(), s.width, s.height);
    }
    case Extent::MindNode: {
      const BoxSize s = mindNodeSize(e);
      return boxFrom(e.x(), e.y(), s.width, s.height);
    }
    case Extent::Polyline: {
      Extremes ex;
      const double dx = e.x(), dy = e.y();
      for (const Point& p : e.pointList()) ex.add({p.x + dx, p.y + dy});
      return ex.any ? ex.b : plainBox(e);
    }
    case Extent::Outlines: {
      Extremes ex;
      for (const Json& ring : e.get(Field::Subpaths).asArray()) {
        forEachPoint(ring, e.x(), e.y(), [&](Point p) { ex.add(p); });
      }
      return ex.any ? ex.b : plainBox(e);
    }
    case Extent::Box:
      break;
  }
  return plainBox(e);
}

Bounds enclosing(const std::array<Point, 4>& corners) noexcept {
  Extremes ex;
  for (const Point& p : corners) ex.add(p);
  return ex.b;
}

double squaredDistanceToSegment(Point p, Point a, Point b) noexcept {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = 0;
  if (len2 > 0) t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
  const double ex = p.x - (a.x + t * dx);
  const double ey = p.y - (a.y + t * dy);
  return ex * ex + ey * ey;
}

bool hitsPolyline(const Element& e, Point p, double tolerance) {
  if (tolerance >= 0) {
    const double limit = tolerance * tolerance;
    bool hit = false;
    bool first = true;
    Point prev;
    const double dx = e.x(), dy = e.y();
    for (const Point& stored : e.pointList()) {
      const Point q{stored.x + dx, stored.y + dy};
      if (!first && squaredDistanceToSegment(p, prev, q) <= limit) {
        hit = true;
        break;
      }
      prev = q;
      first = false;
    }
    if (hit) return true;
  }
  if (e.elementType() == ElementType::Draw && isFilledStroke(e)) {
    const std::vector<Point> ring = absolutePoints(e);
    return pointInPolygon(p, ring);
  }
  if (const std::vector<Point>& stored = e.pointList(); stored.size() == 1) {
    const Point only{stored.front().x + e.x(), stored.front().y + e.y()};
    return std::hypot(p.x - only.x, p.y - only.y) <= tolerance;
  }
  return false;
}

bool hitsOutlines(const Element& e, Point p) {
  // Each outline the point lies in flips it between filled and hole.
  bool inside = false;
  std::vector<Point> ring;
  for (const Json& outline : e.get(Field::Subpaths).asArray()) {
    ring.clear();
    forEachPoint(outline, e.x(), e.y(), [&](Point q) { ring.push_back(q); });
    if (pointInPolygon(p, ring)) inside = !inside;
  }
  return inside;
}

// Half-axes and offset from the centre of the element's stored box, grown by
// the tolerance; false when the shape has no extent to hit.
struct Axes {
  double a, b, dx, dy;
};
std::optional<Axes> axesOf(const Element& e, Point p, double tolerance) noexcept {
  const double w = e.width();
  const double h = e.height();
  const Axes axes{std::abs(w) / 2 + tolerance, std::abs(h) / 2 + tolerance, p.x - (e.x() + w / 2),
                  p.y - (e.y() + h / 2)};
  if (axes.a == 0 || axes.b == 0) return std::nullopt;
  return axes;
}

// Class and entity boxes grow right and down from (x, y) (their width is at
// least the minimum box width, their height positive for any real font size),
// so a point left of or above that corner misses without measuring any text.
bool missesMeasuredBoxCheaply(const Element& e, Point p, double tolerance) noexcept {
  if (p.x < e.x() - tolerance) return true;
  return e.number(Field::FontSize, kBoxDefaultFontSize) >= 0 && p.y < e.y() - tolerance;
}

}  // namespace

Rect toRect(const Bounds& b) noexcept { return {b.minX, b.minY, b.maxX - b.minX, b.maxY - b.minY}; }
Bounds toBounds(const Rect& r) noexcept { return boxFrom(r.x, r.y, r.width, r.height); }

Bounds elementBounds(const Element& element) { return boundsOf(element, behaviourOf(element)); }

Bounds rotatedBounds(const Bounds& b, double angle) noexcept {
  if (angle == 0) return b;
  return enclosing(boundsCorners(b, angle));
}

Bounds rotatedBounds(const Element& element) { return rotatedBounds(elementBounds(element), element.angle()); }

namespace {

Bounds joined(const Bounds& all, const Bounds& b) {
  // A NaN in `b` leaves `all` as it is.
  return {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
          std::max(all.maxY, b.maxY)};
}

// The bounds of `elements` joined onto `all`, in order.
Bounds unionOf(Bounds all, std::span<const Element> elements) {
  for (const Element& e : elements) all = joined(all, rotatedBounds(e));
  return all;
}

// Scenes of more elements than this have their first bounds taken on every
// core: an element's bounds may need its text measured, and a first
// measurement (shaping) costs tens of microseconds, so a map of a hundred
// thousand keywords takes seconds on one core. Below it one core is quicker
// than starting threads.
constexpr std::size_t kParallelBoundsElements = 4096;

}  // namespace

std::optional<Rect> sceneBounds(std::span<const Element> elements) {
  if (elements.empty()) return std::nullopt;
  return toRect(unionOf(rotatedBounds(elements.front()), elements.subspan(1)));
}

std::optional<Rect> sceneBoundsOnAllCores(std::span<const Element> elements) {
  if (elements.empty()) return std::nullopt;
  const std::size_t parts = partsFor(elements.size(), kParallelBoundsElements / 2, elements.size());
  if (parts < 2) return sceneBounds(elements);
  // Every part but the first starts from nothing, so that joining the parts
  // gives what joining the elements one by one from the first does.
  constexpr double inf = std::numeric_limits<double>::infinity();
  std::vector<Bounds> found(parts, Bounds{inf, inf, -inf, -inf});
  onCores(parts, [&](std::size_t i) {
    const std::size_t from = elements.size() * i / parts;
    const std::size_t to = elements.size() * (i + 1) / parts;
    found[i] = i == 0 ? unionOf(rotatedBounds(elements.front()), elements.subspan(1, to - 1))
                      : unionOf(found[i], elements.subspan(from, to - from));
  });
  Bounds all = found[0];
  for (std::size_t i = 1; i < parts; ++i) all = joined(all, found[i]);
  return toRect(all);
}

void measureAhead(std::span<const Element> elements) { (void)sceneBoundsOnAllCores(elements); }

std::optional<Rect> sceneBounds(const ElementList& elements) { return sceneBounds(std::span(elements.items())); }

Point boundsCenter(const Bounds& b) noexcept { return {(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2}; }

std::array<Point, 4> boundsCorners(const Bounds& b, double angle) noexcept {
  const Point c = boundsCenter(b);
  return {rotatePoint({b.minX, b.minY}, c, angle), rotatePoint({b.maxX, b.minY}, c, angle),
          rotatePoint({b.maxX, b.maxY}, c, angle), rotatePoint({b.minX, b.maxY}, c, angle)};
}

Point rotatePoint(Point p, Point centre, double angle) noexcept {
  if (angle == 0) return p;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double dx = p.x - centre.x;
  const double dy = p.y - centre.y;
  return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
}

Point unrotatePoint(Point p, const Bounds& b, double angle) noexcept {
  return rotatePoint(p, boundsCenter(b), -angle);
}

double snapAngle(double angle) noexcept {
  return std::floor(angle / kRotationSnapStep + 0.5) * kRotationSnapStep;
}

double normalizeAngle(double angle) noexcept {
  constexpr double kTurn = 2 * std::numbers::pi;
  // A broken angle must not reach a stored record.
  if (!std::isfinite(angle)) return 0;
  double r = std::fmod(angle, kTurn);
  if (r < 0) r += kTurn;
  // A tiny negative angle plus a full turn can round up to the full turn.
  return r >= kTurn ? 0 : r;
}

bool hitTest(const Element& element, Point p, double tolerance) {
  const Behaviour& how = behaviourOf(element);
  if (how.hit == Hit::None) return false;
  const double angle = element.angle();
  if (angle != 0) {
    p = unrotatePoint(p, boundsOf(element, how), angle);
  } else if ((how.extent == Extent::ClassBox || how.extent == Extent::EntityBox) &&
             missesMeasuredBoxCheaply(element, p, tolerance)) {
    return false;
  }
  switch (how.hit) {
    case Hit::Box:
      return pointInBounds(p, boundsOf(element, how), tolerance);
    case Hit::Ellipse: {
      const auto axes = axesOf(element, p, tolerance);
      if (!axes) return false;
      const double u = axes->dx / axes->a;
      const double v = axes->dy / axes->b;
      return u * u + v * v <= 1;
    }
    case Hit::Diamond: {
      const auto axes = axesOf(element, p, tolerance);
      if (!axes) return false;
      return std::abs(axes->dx) / axes->a + std::abs(axes->dy) / axes->b <= 1;
    }
    case Hit::Polyline:
      return hitsPolyline(element, p, tolerance);
    case Hit::Outlines:
      return hitsOutlines(element, p);
    case Hit::None:
      break;
  }
  return false;
}

std::optional<std::size_t> topmostHit(std::span<const Element> elements, Point p, double tolerance) {
  for (std::size_t i = elements.size(); i-- > 0;) {
    if (hitTest(elements[i], p, tolerance)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> topmostHit(const ElementList& elements, Point p, double tolerance) {
  return topmostHit(std::span(elements.items()), p, tolerance);
}

bool isFinite(const Bounds& b) noexcept {
  return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
}

bool pointInBounds(Point p, const Bounds& b, double margin) noexcept {
  return b.minX - margin <= p.x && p.x <= b.maxX + margin && b.minY - margin <= p.y && p.y <= b.maxY + margin;
}

bool intersectsRect(const Element& element, const Bounds& s) {
  const Bounds r = rotatedBounds(element);
  return !(r.maxX < s.minX || r.minX > s.maxX || r.maxY < s.minY || r.minY > s.maxY);
}

Bounds selectionBounds(Point a, Point b) noexcept {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

double distanceToSegment(Point p, Point a, Point b) noexcept {
  return std::sqrt(squaredDistanceToSegment(p, a, b));
}

bool pointInPolygon(Point p, std::span<const Point> ring) noexcept {
  bool inside = false;
  const std::size_t n = ring.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point& a = ring[i];
    const Point& b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

double polygonArea(std::span<const Point> ring) noexcept {
  double twice = 0;
  const std::size_t n = ring.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) twice += ring[j].x * ring[i].y - ring[i].x * ring[j].y;
  return std::abs(twice) / 2;
}

bool isClosedStroke(const Element& element) {
  if (element.elementType() != ElementType::Draw) return false;
  const std::vector<Point> pts = element.points();
  if (pts.size() < 4) return false;
  Extremes ex;
  for (const Point& p : pts) ex.add(p);
  const double w = ex.b.width();
  const double h = ex.b.height();
  const double size = std::max(w, h);
  if (!(size > 0)) return false;
  const double gap = std::hypot(pts.back().x - pts.front().x, pts.back().y - pts.front().y);
  if (gap > std::max(kClosedStrokeGapMin, kClosedStrokeGapShare * size)) return false;
  if (w * h == 0) return false;
  return polygonArea(pts) / (w * h) >= kClosedStrokeFullness;
}

bool isFilledStroke(const Element& element) {
  // The style fields first: they are cheap, the loop test walks every point.
  if (!isPaintedColour(element.string(Field::BackgroundColor)) || element.string(Field::FillStyle) == "none") {
    return false;
  }
  return isClosedStroke(element);
}

std::vector<Point> absolutePoints(const Element& element) {
  std::vector<Point> out = element.pointList();
  const double dx = element.x(), dy = element.y();
  for (Point& p : out) p = {p.x + dx, p.y + dy};
  return out;
}

std::vector<Point> shownLinePoints(const Element& line) {
  std::vector<Point> points = absolutePoints(line);
  const double angle = line.angle();
  if (angle != 0 && std::isfinite(angle)) {
    const Point centre = boundsCenter(elementBounds(line));
    for (Point& p : points) p = rotatePoint(p, centre, angle);
  }
  return points;
}

Point toElementFrame(const Element& element, Point p) {
  const double angle = element.angle();
  if (angle == 0 || !std::isfinite(angle)) return p;
  return unrotatePoint(p, elementBounds(element), angle);
}

Point turnedCentreShift(Point before, Point after, double angle) noexcept {
  if (angle == 0 || !std::isfinite(angle)) return {};
  // A point a shows at before + R(a - before); with the new centre and the
  // shift t it shows at after + t + R(a - after). Equal for every a when
  // t = before + R(after - before) - after: the new centre turned about the old.
  const Point shift = rotatePoint(after, before, angle) - after;
  return std::isfinite(shift.x) && std::isfinite(shift.y) ? shift : Point{};
}

Element keepPointsInPlace(const Element& edited, Point centreBefore) {
  const double angle = edited.angle();
  if (angle == 0 || !std::isfinite(angle)) return edited;
  const Point shift = turnedCentreShift(centreBefore, boundsCenter(elementBounds(edited)), angle);
  if (shift == Point{}) return edited;
  return edited.with({{Field::X, edited.x() + shift.x}, {Field::Y, edited.y() + shift.y}});
}

}  // namespace plenk
