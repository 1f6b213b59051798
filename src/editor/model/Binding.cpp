#include "editor/model/Binding.h"


#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "editor/model/ElementTraits.h"
#include "editor/model/Geometry.h"
#include "editor/model/TypeTable.h"

namespace plenk {

namespace {

// How each type meets a ray from its centre: one row per type.
enum class Outline { None, Box, Ellipse, Diamond };

struct BindRow {
  ElementType type;
  Outline outline;  // None: never a target
};

constexpr TypeTable<BindRow> kBindRows = typeTable<BindRow>({
    {ElementType::Rectangle, Outline::Box},
    {ElementType::Ellipse, Outline::Ellipse},
    {ElementType::Diamond, Outline::Diamond},
    // The circular connector and the rounded or slanted shapes meet the ray
    // at their box, like every content-sized box.
    {ElementType::Stadium, Outline::Box},
    {ElementType::Parallelogram, Outline::Box},
    {ElementType::Connector, Outline::Box},
    {ElementType::Text, Outline::Box},
    {ElementType::Image, Outline::Box},
    {ElementType::Note, Outline::Box},
    {ElementType::Line, Outline::None},
    {ElementType::Arrow, Outline::None},
    {ElementType::Draw, Outline::None},
    {ElementType::Object, Outline::Box},
    {ElementType::Entity, Outline::Box},
    {ElementType::MindNode, Outline::Box},
    {ElementType::Path, Outline::None},
    {ElementType::Unknown, Outline::None},
});

Outline outlineOf(const Element& e) noexcept { return rowFor(kBindRows, e.elementType()).outline; }

bool finite(Point p) noexcept { return std::isfinite(p.x) && std::isfinite(p.y); }

// A binding as read from a record. Anything that is not an object naming a
// target counts as no binding; a focus fraction that is not a finite number
// counts as missing.
struct BindingRef {
  std::string_view elementId;
  std::optional<double> fx;
  std::optional<double> fy;
};

std::optional<double> fraction(const Json& binding, std::string_view key) noexcept {
  const Json* v = binding.find(key);
  if (!v || !v->isNumber() || !std::isfinite(v->asNumber())) return std::nullopt;
  return v->asNumber();
}

std::optional<BindingRef> readBinding(const Json& binding) noexcept {
  if (!binding.isObject()) return std::nullopt;
  const Json* id = binding.find("elementId");
  if (!id || !id->isString() || id->asString().empty()) return std::nullopt;
  return BindingRef{id->asString(), fraction(binding, "fx"), fraction(binding, "fy")};
}

// How far along d (as a multiple of d) the ray from the centre leaves a box
// of half extents hx, hy. An axis with no extent sets no limit; when no axis
// limits the ray, or only an axis the ray runs parallel to, it leaves at once.
double boxExit(double hx, double hy, double dx, double dy) noexcept {
  constexpr double kTiny = 0.000000001;
  constexpr double kNone = std::numeric_limits<double>::infinity();
  const double ux = hx > 0 ? hx / std::max(std::abs(dx), kTiny) : kNone;
  const double uy = hy > 0 ? hy / std::max(std::abs(dy), kTiny) : kNone;
  const double u = std::min(ux, uy);
  if (u == kNone) return 0;
  // A flat box seen side-on: the only limit is the edge the ray never meets.
  if ((u == ux && dx == 0 && hy == 0) || (u == uy && dy == 0 && hx == 0)) return 0;
  return u;
}

// `outlinePoint` on the target's box b, or none when b or the focus is not finite.
std::optional<Point> placeEnd(const Element& target, const Bounds& b, Point focus) {
  if (!isFinite(b) || !finite(focus)) return std::nullopt;
  const Point c = boundsCenter(b);
  const double hx = b.width() / 2;
  const double hy = b.height() / 2;
  Point d = focus - c;
  if (d.x == 0 && d.y == 0) d = {0, 1};
  double u = 0;
  switch (outlineOf(target)) {
    case Outline::Ellipse: {
      const double ax = hx * hx == 0 ? 1 : hx * hx;
      const double ay = hy * hy == 0 ? 1 : hy * hy;
      const double k = std::sqrt(d.x * d.x / ax + d.y * d.y / ay);
      u = k == 0 ? 0 : 1 / k;
      break;
    }
    case Outline::Diamond: {
      const double k = std::abs(d.x) / (hx == 0 ? 1 : hx) + std::abs(d.y) / (hy == 0 ? 1 : hy);
      u = k == 0 ? 0 : 1 / k;
      break;
    }
    case Outline::Box:
    case Outline::None:
      u = boxExit(hx, hy, d.x, d.y);
      break;
  }
  const double len = std::hypot(d.x, d.y);
  const Point end = c + d * (u + kBindingGap / (len == 0 ? 1 : len));
  return finite(end) ? std::optional<Point>(end) : std::nullopt;
}

Json bindingRecord(std::string_view id, Focus f) {
  return Json::object({{"elementId", id}, {"fx", f.fx}, {"fy", f.fy}});
}

// A target found for a re-route, with its box measured once however many
// lines end on it.
struct Target {
  const Element* element = nullptr;
  Bounds box;
};

// Where the first bindable element of each id sits, for the ids bindings name.
class TargetIndex {
 public:
  void want(std::string_view id) { slots_.try_emplace(id); }
  void fill(const ElementList& elements) {
    std::size_t left = slots_.size();
    for (const Element& e : elements) {
      if (left == 0) break;
      if (!isBindable(e)) continue;
      auto it = slots_.find(e.id());
      if (it == slots_.end() || it->second.element) continue;
      it->second = {&e, elementBounds(e)};
      --left;
    }
  }
  // Finds each wanted id through `found` instead of a pass over a list:
  // `found` gives the element, null for none, or no answer when it cannot
  // tell (then this gives false).
  template <typename Found>
  bool fillEach(Found&& found) {
    for (auto& [id, slot] : slots_) {
      const std::optional<const Element*> e = found(id);
      if (!e) return false;
      if (*e) slot = {*e, elementBounds(**e)};
    }
    return true;
  }
  const Target* find(const std::optional<BindingRef>& ref) const noexcept {
    if (!ref) return nullptr;
    auto it = slots_.find(ref->elementId);
    return it == slots_.end() || !it->second.element ? nullptr : &it->second;
  }

 private:
  std::unordered_map<std::string_view, Target> slots_;
};

struct BoundLine {
  std::size_t index;
  std::optional<BindingRef> start;
  std::optional<BindingRef> end;
};

std::optional<Point> focusOf(const Target& t, const BindingRef& ref) {
  if (!ref.fx || !ref.fy) return std::nullopt;
  const Point p{t.box.minX + *ref.fx * t.box.width(), t.box.minY + *ref.fy * t.box.height()};
  return finite(p) ? std::optional<Point>(p) : std::nullopt;
}

// Within rounding of each other. A turned line's ends go through a turn and
// back on every re-route; an end already where it belongs keeps its stored
// value, so a settled line keeps its record.
bool settled(Point a, Point b) noexcept {
  const double scale = 1 + std::max({std::abs(a.x), std::abs(a.y), std::abs(b.x), std::abs(b.y)});
  return std::abs(a.x - b.x) <= 1e-9 * scale && std::abs(a.y - b.y) <= 1e-9 * scale;
}

// How a line's stored points (its own frame) map to where they show: turned
// by its angle about the centre of their box.
struct LineFrame {
  double angle = 0;
  Point centre;
  bool turned() const noexcept { return angle != 0; }
  Point show(Point p) const noexcept { return turned() ? rotatePoint(p, centre, angle) : p; }
  Point take(Point p) const noexcept { return turned() ? rotatePoint(p, centre, -angle) : p; }
};

Point centreOf(Point origin, const std::vector<Point>& offsets) {
  Bounds b{offsets.front().x, offsets.front().y, offsets.front().x, offsets.front().y};
  for (const Point& o : offsets) {
    b = {std::min(b.minX, o.x), std::min(b.minY, o.y), std::max(b.maxX, o.x), std::max(b.maxY, o.y)};
  }
  return origin + boundsCenter(b);
}

// A re-placed line, or none when it stays as it is. Ends are aimed and placed
// where the line shows, then taken back into its frame, so the ends of a
// turned line land on their targets as surely as those of a straight one.
std::optional<Element> rerouted(const Element& line, const BoundLine& refs, const TargetIndex& targets) {
  const Target* s = targets.find(refs.start);
  const Target* e = targets.find(refs.end);
  if (!s && !e) return std::nullopt;
  const std::vector<Point> offsets = line.points();
  const std::size_t n = offsets.size();
  if (n < 2) return std::nullopt;
  const Point origin{line.x(), line.y()};
  const double angle = line.angle();
  LineFrame frame;
  if (angle != 0 && std::isfinite(angle)) frame = {angle, centreOf(origin, offsets)};
  auto shown = [&](std::size_t i) { return frame.show(origin + offsets[i]); };
  // Both ends aim from the points as they were before this re-route.
  const Point first = shown(0);
  const Point last = shown(n - 1);
  Point newFirst = first;
  Point newLast = last;
  if (s) {
    std::optional<Point> focus = focusOf(*s, *refs.start);
    if (!focus) focus = e ? boundsCenter(e->box) : shown(1);
    if (auto p = placeEnd(*s->element, s->box, *focus)) newFirst = *p;
  }
  if (e) {
    std::optional<Point> focus = focusOf(*e, *refs.end);
    if (!focus) focus = s ? boundsCenter(s->box) : shown(n - 2);
    if (auto p = placeEnd(*e->element, e->box, *focus)) newLast = *p;
  }
  // The ends in the line's own frame; a turned end already in place keeps
  // its stored value.
  const bool keepFirst = frame.turned() && settled(newFirst, first);
  const bool keepLast = frame.turned() && settled(newLast, last);
  const Point storedFirst = keepFirst ? origin + offsets.front() : frame.take(newFirst);
  const Point storedLast = keepLast ? origin + offsets.back() : frame.take(newLast);
  // Interior offsets are rebuilt only when the origin moves, so a line that
  // is already in place compares equal and keeps its record.
  const bool originKept = storedFirst == origin;
  std::vector<Point> placed(n);
  for (std::size_t i = 1; i + 1 < n; ++i) placed[i] = originKept ? offsets[i] : origin + offsets[i] - storedFirst;
  placed[n - 1] = keepLast && originKept ? offsets.back() : storedLast - storedFirst;
  for (const Point& p : placed) {
    if (!finite(p)) return std::nullopt;
  }
  if (originKept && placed == offsets && line.get(Field::X).isNumber() && line.get(Field::Y).isNumber()) {
    return std::nullopt;
  }
  // Moved ends move the centre the line turns about: shift the line so that
  // its interior points show where they did.
  Point newOrigin = storedFirst;
  if (frame.turned()) newOrigin = newOrigin + turnedCentreShift(frame.centre, centreOf(storedFirst, placed), angle);
  if (!finite(newOrigin)) return std::nullopt;
  return line.with({{Field::X, newOrigin.x}, {Field::Y, newOrigin.y}, {Field::Points, pointsToJson(placed)}});
}

}  // namespace

bool isBindable(const Element& element) noexcept { return outlineOf(element) != Outline::None; }

const Element* findBindTarget(const ElementList& elements, Point p, std::string_view skipId) {
  for (std::size_t i = elements.size(); i-- > 0;) {
    const Element& e = elements[i];
    if (!isBindable(e) || (!skipId.empty() && e.id() == skipId)) continue;
    if (pointInBounds(p, elementBounds(e), kBindSearchMargin)) return &e;
  }
  return nullptr;
}

Focus focusFractions(const Element& target, Point p) {
  const Bounds b = elementBounds(target);
  const double w = b.width() == 0 ? 1 : b.width();
  const double h = b.height() == 0 ? 1 : b.height();
  auto clamped = [](double v) { return std::isnan(v) ? 0.5 : std::clamp(v, 0.0, 1.0); };
  return {clamped((p.x - b.minX) / w), clamped((p.y - b.minY) / h)};
}

std::optional<Point> focusPoint(const Element& target, const Json& binding) {
  const std::optional<BindingRef> ref = readBinding(binding);
  return ref ? focusOf(Target{&target, elementBounds(target)}, *ref) : std::nullopt;
}

Point outlinePoint(const Element& target, Point focus) {
  // A target with no finite box gives its end nowhere better than the focus.
  return placeEnd(target, elementBounds(target), focus).value_or(focus);
}

Element moveLinePoint(const Element& line, int index, Point p) {
  const JsonArray& points = line.get(Field::Points).asArray();
  if (index < 0 || static_cast<std::size_t>(index) >= points.size()) return line;
  // The pointer is where the point is to show: taken into the line's frame
  // about its current centre, with the centre's move made up for after.
  const Point centre = boundsCenter(elementBounds(line));
  const Point q = toElementFrame(line, p);
  JsonArray moved = points;
  moved[static_cast<std::size_t>(index)] = Json::array({q.x - line.x(), q.y - line.y()});
  return keepPointsInPlace(line.with(Field::Points, Json(std::move(moved))), centre);
}

LineEndDrag dragLineEnd(const ElementList& elements, std::string_view lineId, int index, Point p) {
  const auto& items = elements.items();
  auto it = std::find_if(items.begin(), items.end(), [lineId](const Element& e) { return e.id() == lineId; });
  if (it == items.end() || !isConnector(it->elementType())) return {elements, std::nullopt};
  const Element* target = findBindTarget(elements, p, lineId);
  const Field end = index == 0 ? Field::StartBinding : Field::EndBinding;
  Element line = *it;
  std::optional<std::string> highlightId;
  if (target) {
    highlightId = std::string(target->id());
    line = line.with(end, bindingRecord(target->id(), focusFractions(*target, p)));
  } else {
    line = moveLinePoint(line, index, p).with(end, nullptr);
  }
  std::vector<Element> out = items;
  out[static_cast<std::size_t>(it - items.begin())] = std::move(line);
  return {rerouteBoundLines(ElementList(std::move(out))), std::move(highlightId)};
}

namespace {

BoundLine boundLineAt(const Element& e, std::size_t i) {
  return {i, readBinding(e.get(Field::StartBinding)), readBinding(e.get(Field::EndBinding))};
}

}  // namespace

ElementList rerouteBoundLines(const ElementList& elements) {
  // Only lines that name a target matter, and only the targets they name
  // need finding: one pass to collect them, one to find them.
  std::vector<BoundLine> bound;
  TargetIndex targets;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    if (!isConnector(e.elementType())) continue;
    BoundLine refs = boundLineAt(e, i);
    if (!refs.start && !refs.end) continue;
    if (refs.start) targets.want(refs.start->elementId);
    if (refs.end) targets.want(refs.end->elementId);
    bound.push_back(std::move(refs));
  }
  if (bound.empty()) return elements;
  targets.fill(elements);

  std::vector<Element> out;
  for (const BoundLine& refs : bound) {
    std::optional<Element> line = rerouted(elements[refs.index], refs, targets);
    if (!line) continue;
    if (out.empty()) out = elements.items();
    out[refs.index] = std::move(*line);
  }
  return out.empty() ? elements : ElementList(std::move(out));
}

BoundLineIndex::BoundLineIndex(const ElementList& elements) : size_(elements.size()) {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    const auto position = static_cast<std::uint32_t>(i);
    if (isBindable(e)) {
      targetOf_.try_emplace(std::string(e.id()), Slot{position, std::string(e.id())});
      continue;
    }
    if (!isConnector(e.elementType())) continue;
    const BoundLine refs = boundLineAt(e, i);
    if (!refs.start && !refs.end) continue;
    const Slot line{position, std::string(e.id())};
    linesOf_[line.id].push_back(line);
    if (refs.start) linesOf_[std::string(refs.start->elementId)].push_back(line);
    if (refs.end && !(refs.start && refs.start->elementId == refs.end->elementId))
      linesOf_[std::string(refs.end->elementId)].push_back(line);
  }
}

std::optional<BoundLineIndex::Replacements> BoundLineIndex::reroutedAfterMove(
    std::span<const Element> items, std::span<const std::string> movedIds) const {
  if (items.size() != size_) return std::nullopt;
  std::vector<std::uint32_t> positions;
  for (const std::string& id : movedIds) {
    const auto it = linesOf_.find(id);
    if (it == linesOf_.end()) continue;
    for (const auto& slot : it->second) {
      if (items[slot.position].id() != slot.id) return std::nullopt;
      positions.push_back(slot.position);
    }
  }
  Replacements out;
  if (positions.empty()) return out;
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

  std::vector<BoundLine> bound;
  bound.reserve(positions.size());
  TargetIndex targets;
  for (const std::uint32_t at : positions) {
    const Element& e = items[at];
    BoundLine refs = boundLineAt(e, at);
    // A line that lost its bindings or stopped being a line: the index is
    // of another list.
    if (!isConnector(e.elementType()) || (!refs.start && !refs.end)) return std::nullopt;
    if (refs.start) targets.want(refs.start->elementId);
    if (refs.end) targets.want(refs.end->elementId);
    bound.push_back(std::move(refs));
  }
  const bool fits = targets.fillEach([&](std::string_view id) -> std::optional<const Element*> {
    const auto it = targetOf_.find(std::string(id));
    if (it == targetOf_.end()) return nullptr;
    const Element& e = items[it->second.position];
    if (e.id() != it->second.id || !isBindable(e)) return std::nullopt;
    return &e;
  });
  if (!fits) return std::nullopt;
  for (const BoundLine& refs : bound) {
    if (std::optional<Element> line = rerouted(items[refs.index], refs, targets)) out.emplace_back(refs.index, std::move(*line));
  }
  return out;
}

void rerouteLinesOf(std::vector<Element>& items, std::span<const std::string> movedIds, const BoundLineIndex& index) {
  std::optional<BoundLineIndex::Replacements> lines = index.reroutedAfterMove(items, movedIds);
  if (!lines) {
    items = rerouteBoundLines(ElementList(std::move(items))).items();
    return;
  }
  for (auto& [at, line] : *lines) items[at] = std::move(line);
}

ElementList rerouteLinesOf(const ElementList& elements, std::span<const std::string> movedIds,
                           const BoundLineIndex& index) {
  std::optional<BoundLineIndex::Replacements> lines = index.reroutedAfterMove(elements.items(), movedIds);
  if (!lines) return rerouteBoundLines(elements);
  if (lines->empty()) return elements;
  std::vector<Element> items = elements.items();
  for (auto& [at, line] : *lines) items[at] = std::move(line);
  return ElementList(std::move(items));
}

}  // namespace plenk
