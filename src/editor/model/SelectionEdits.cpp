#include "editor/model/SelectionEdits.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace plenk {

namespace {

// A frame whose old extent is at most this scales by 1 on that axis.
constexpr double kDegenerateExtent = 0.001;
// Segments shorter than this make their point redundant.
constexpr double kDegenerateSegment = 0.001;

// Finds the snapshot copy of each list element. Ids should be unique, but a
// file may repeat one: the n-th element holding an id takes the n-th copy
// holding it, so repeated ids never turn two elements into one.
class SnapshotIndex {
 public:
  explicit SnapshotIndex(const std::vector<Element>& snapshot) : snapshot_(snapshot), nextSame_(snapshot.size()) {
    cursor_.reserve(snapshot.size());
    // Built from the back, so each id's cursor starts at its first copy and
    // the copies holding it are chained in order.
    for (std::size_t i = snapshot.size(); i-- > 0;) {
      auto [it, fresh] = cursor_.try_emplace(snapshot[i].id(), i);
      nextSame_[i] = fresh ? kNone : it->second;
      it->second = i;
    }
  }
  // The copy for the next element holding `id`, or null.
  const Element* next(std::string_view id) {
    auto it = cursor_.find(id);
    if (it == cursor_.end() || it->second == kNone) return nullptr;
    const std::size_t taken = it->second;
    it->second = nextSame_[taken];
    return &snapshot_[taken];
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  const std::vector<Element>& snapshot_;
  std::unordered_map<std::string_view, std::size_t> cursor_;
  std::vector<std::size_t> nextSame_;
};

// Rebuilds every snapshot element with `rebuild(copy)`; records that come out
// equal to what the list holds stay shared, and an unchanged list is the very
// same list.
template <typename Rebuild>
ElementList rebuildSnapshot(const ElementList& elements, const std::vector<Element>& snapshot, Rebuild&& rebuild) {
  if (snapshot.empty()) return elements;
  SnapshotIndex copies(snapshot);
  std::vector<Element> out;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& current = elements[i];
    const Element* copy = copies.next(current.id());
    if (!copy || !copy->isRecord()) continue;
    Element rebuilt = rebuild(*copy);
    if (rebuilt.sameAs(current) || rebuilt == current) continue;
    if (out.empty()) out = elements.items();
    out[i] = std::move(rebuilt);
  }
  return out.empty() ? elements : ElementList(std::move(out));
}

// A coordinate list with every pair scaled per axis; entries that are not
// pairs of numbers stay as they are.
Json scaledPoints(const Json& list, double sx, double sy) {
  if (!list.isArray()) return list;
  JsonArray out;
  out.reserve(list.size());
  for (const Json& p : list.asArray()) {
    if (p.size() >= 2 && p[0].isNumber() && p[1].isNumber()) {
      out.push_back(Json::array({p[0].asNumber() * sx, p[1].asNumber() * sy}));
    } else {
      out.push_back(p);
    }
  }
  return Json(std::move(out));
}

Json scaledSubpaths(const Json& rings, double sx, double sy) {
  if (!rings.isArray()) return rings;
  JsonArray out;
  out.reserve(rings.size());
  for (const Json& ring : rings.asArray()) out.push_back(scaledPoints(ring, sx, sy));
  return Json(std::move(out));
}

// The value scaled, or the stored value when it is not a number or the result
// would not be finite (a broken record stays as broken as it was, no worse).
Json scaledNumber(const Json& v, double k) {
  if (!v.isNumber()) return v;
  const double scaled = v.asNumber() * k;
  return std::isfinite(scaled) ? Json(scaled) : v;
}

Json movedTo(const Json& stored, double value) { return std::isfinite(value) ? Json(value) : stored; }

bool hasDir(std::string_view dir, char side) noexcept { return dir.find(side) != std::string_view::npos; }

}  // namespace

ResizeGesture startResize(const SelectionFrame& frame, std::string dir, std::vector<Element> selected) {
  return {std::move(dir), frame.bounds, frame.angle, frame.pivot, std::move(selected)};
}

RotateGesture startRotate(const SelectionFrame& frame, Point pointer, std::vector<Element> selected) {
  const double grab = std::atan2(pointer.y - frame.pivot.y, pointer.x - frame.pivot.x);
  const bool single = selected.size() == 1;
  return {frame.pivot, std::isfinite(grab) ? grab : 0, single, std::move(selected)};
}

ElementList resizeSelection(const ElementList& elements, const ResizeGesture& g, Point p) {
  // A pointer that is not finite cannot size anything.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return elements;
  const bool turned = g.angle != 0 && std::isfinite(g.angle);
  if (turned) p = rotatePoint(p, g.pivot, -g.angle);
  const Rect& old = g.oldBounds;
  double left = old.x, top = old.y, right = old.x + old.width, bottom = old.y + old.height;
  if (hasDir(g.dir, 'w')) left = p.x;
  if (hasDir(g.dir, 'e')) right = p.x;
  if (hasDir(g.dir, 'n')) top = p.y;
  if (hasDir(g.dir, 's')) bottom = p.y;
  if (!(right - left >= kMinResizeExtent)) {
    if (hasDir(g.dir, 'w')) left = right - kMinResizeExtent;
    else right = left + kMinResizeExtent;
  }
  if (!(bottom - top >= kMinResizeExtent)) {
    if (hasDir(g.dir, 'n')) top = bottom - kMinResizeExtent;
    else bottom = top + kMinResizeExtent;
  }
  if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) return elements;
  const double sx = old.width > kDegenerateExtent ? (right - left) / old.width : 1;
  const double sy = old.height > kDegenerateExtent ? (bottom - top) / old.height : 1;
  const double sf = (sx + sy) / 2;
  // Turning the new frame's centre about the old pivot keeps the edge
  // opposite the handle where it was on screen.
  Point shift;
  if (turned) {
    const Point centre{(left + right) / 2, (top + bottom) / 2};
    shift = rotatePoint(centre, g.pivot, g.angle) - centre;
  }
  const bool identity = sx == 1 && sy == 1 && left == old.x && top == old.y && shift == Point{};
  return rebuildSnapshot(elements, g.snapshot, [&](const Element& copy) {
    if (identity) return copy;
    // One patch, so each record is copied once however many fields change.
    JsonObject patch;
    auto set = [&](Field f, Json v) { patch.push_back({std::string(fieldName(f)), std::move(v)}); };
    set(Field::X, movedTo(copy.get(Field::X), left + (copy.x() - old.x) * sx + shift.x));
    set(Field::Y, movedTo(copy.get(Field::Y), top + (copy.y() - old.y) * sy + shift.y));
    if (copy.has(Field::Width)) set(Field::Width, scaledNumber(copy.get(Field::Width), sx));
    if (copy.has(Field::Height)) set(Field::Height, scaledNumber(copy.get(Field::Height), sy));
    if (copy.has(Field::Points)) set(Field::Points, scaledPoints(copy.get(Field::Points), sx, sy));
    if (copy.has(Field::Subpaths)) set(Field::Subpaths, scaledSubpaths(copy.get(Field::Subpaths), sx, sy));
    const Json& font = copy.get(Field::FontSize);
    if (font.isNumber() && font.asNumber() != 0) set(Field::FontSize, scaledNumber(font, sf));
    return copy.merged(Json(std::move(patch)));
  });
}

double rotationDelta(const RotateGesture& g, Point p, bool snap) {
  double delta = std::atan2(p.y - g.pivot.y, p.x - g.pivot.x) - g.grabAngle;
  if (!std::isfinite(delta)) return 0;
  if (!snap) return delta;
  if (g.single && g.snapshot.size() == 1) {
    const double angle = g.snapshot.front().angle();
    if (std::isfinite(angle)) return snapAngle(angle + delta) - angle;
  }
  return snapAngle(delta);
}

ElementList rotateSelection(const ElementList& elements, const RotateGesture& g, double delta) {
  if (!std::isfinite(delta)) return elements;
  return rebuildSnapshot(elements, g.snapshot, [&](const Element& copy) {
    if (delta == 0) return copy;
    const Point centre = boundsCenter(elementBounds(copy));
    const Point moved = rotatePoint(centre, g.pivot, delta) - centre;
    return copy.with({{Field::X, movedTo(copy.get(Field::X), copy.x() + moved.x)},
                      {Field::Y, movedTo(copy.get(Field::Y), copy.y() + moved.y)},
                      {Field::Angle, normalizeAngle(copy.angle() + delta)}});
  });
}

std::optional<int> findLinePoint(const Element& line, Point p, double radius) {
  const std::vector<Point> points = shownLinePoints(line);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (std::hypot(points[i].x - p.x, points[i].y - p.y) <= radius) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::optional<SegmentMidpoint> findSegmentMidpoint(const Element& line, Point p, double radius) {
  // Picked where the handle shows (turned with the line), inserted where it
  // lies among the stored points, so the inserted point keeps the line's shape.
  const std::vector<Point> shown = shownLinePoints(line);
  const std::vector<Point> stored = absolutePoints(line);
  for (std::size_t i = 1; i < shown.size(); ++i) {
    const Point mid = (shown[i - 1] + shown[i]) * 0.5;
    if (std::hypot(mid.x - p.x, mid.y - p.y) <= radius) {
      return SegmentMidpoint{static_cast<int>(i), (stored[i - 1] + stored[i]) * 0.5};
    }
  }
  return std::nullopt;
}

Element insertLinePoint(const Element& line, int index, Point p) {
  const Point centre = boundsCenter(elementBounds(line));
  JsonArray points = line.get(Field::Points).asArray();
  const std::size_t at = index < 0 ? 0 : std::min(static_cast<std::size_t>(index), points.size());
  points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), Json::array({p.x - line.x(), p.y - line.y()}));
  return keepPointsInPlace(line.with(Field::Points, Json(std::move(points))), centre);
}

Element removeLinePoint(const Element& line, int index) {
  const JsonArray& points = line.get(Field::Points).asArray();
  if (index < 0 || static_cast<std::size_t>(index) >= points.size()) return line;
  // Dropping a point at the edge of the line's box moves the centre a turned
  // line turns about; the rest of the line stays where it shows.
  const Point centre = boundsCenter(elementBounds(line));
  JsonArray kept = points;
  kept.erase(kept.begin() + index);
  return keepPointsInPlace(line.with(Field::Points, Json(std::move(kept))), centre);
}

bool isRedundantPoint(const Element& line, int index) {
  const std::vector<Point> p = absolutePoints(line);
  if (index <= 0 || static_cast<std::size_t>(index) + 1 >= p.size()) return false;
  const auto i = static_cast<std::size_t>(index);
  const Point a = p[i] - p[i - 1];
  const Point b = p[i + 1] - p[i];
  const double la = std::hypot(a.x, a.y);
  const double lb = std::hypot(b.x, b.y);
  if (la < kDegenerateSegment || lb < kDegenerateSegment) return true;
  const double dot = a.x * b.x + a.y * b.y;
  const double cross = a.x * b.y - a.y * b.x;
  return dot > 0 && std::abs(cross) / (la * lb) < kRedundantPointSine;
}

}  // namespace plenk
