#include "editor/render/PaintExtent.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "editor/model/MindMetrics.h"
#include "editor/model/TextMetrics.h"

namespace plenk {
namespace {

// Every bound here errs on the large side: an element painted although it
// is out of view costs a little time, one skipped while in view is a fault.

// How far a text drawn at some anchor may run from it in any direction:
// no glyph is wider than 1.5 em per byte of its encoding, a tab advances to a
// tab stop (at most 80 units on), and each line takes well under 2 em.
double textReach(std::string_view text, double size) {
  if (text.empty()) return 0;
  std::size_t longest = 0;
  std::size_t current = 0;
  std::size_t lines = 1;
  std::size_t tabs = 0;
  for (const char c : text) {
    if (c == '\n') {
      longest = std::max(longest, current);
      current = 0;
      ++lines;
    } else {
      ++current;
      if (c == '\t') ++tabs;
    }
  }
  longest = std::max(longest, current);
  return (1.5 * static_cast<double>(longest) + 2.0 * static_cast<double>(lines) + 2) * size +
         100.0 * static_cast<double>(tabs);
}

// The largest reach of any text the element draws.
double textReachOf(const Element& e) {
  // A font size Qt refuses falls back to a default well below this floor.
  double size = std::max(std::abs(e.number(Field::FontSize, kTextDefaultFontSize)), 24.0);
  const bool mind = e.type() == "mindNode";
  if (mind) size = std::max(size, std::abs(mindFontSize(e)));
  double reach = 0;
  for (const Field f : {Field::Label, Field::Text, Field::StartLabel, Field::EndLabel, Field::ObjectName}) {
    reach = std::max(reach, textReach(e.string(f), size));
  }
  for (const Json& row : e.get(Field::Attributes).asArray()) reach = std::max(reach, textReach(row.asString(), size));
  for (const Json& row : e.get(Field::Methods).asArray()) reach = std::max(reach, textReach(row["text"].asString(), size));
  if (mind) reach = std::max(reach, textReach(mindDisplayText(e), size));
  return reach;
}

double strokeWidthOf(const Element& e) {
  const double w = e.number(Field::StrokeWidth, 2);
  return std::isfinite(w) && w >= 0 ? w : 2;
}

// How far sketched strokes of a shape `size` across stray from its geometry:
// pen and fill widths, the wobble and bowing that grow with roughness, and
// ends running past their corners.
double sketchReach(const Element& e, double size) {
  double roughness = std::max(0.0, e.number(Field::Roughness, 1));
  if (!std::isfinite(roughness)) roughness = 1;
  const double w = strokeWidthOf(e);
  return w + std::max(1.5, w) + roughness * (12 + 0.02 * size) + 2;
}

Bounds grown(const Bounds& b, double m) { return {b.minX - m, b.minY - m, b.maxX + m, b.maxY + m}; }

Bounds unite(const Bounds& a, const Bounds& b) {
  return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

bool finite(const Bounds& b) {
  return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
}

Bounds mindBoxOf(const Element& node) {
  const BoxSize s = mindNodeSize(node);
  return {node.x(), node.y(), node.x() + s.width, node.y() + s.height};
}

// The extent in the element's own, unturned frame.
Bounds unturnedExtent(const Element& e, const Bounds& base, const ElementMap& byId) {
  const double size = base.width() + base.height();
  const std::string_view type = e.type();
  if (type == "image") return grown(base, 2);
  if (type == "line" || type == "arrow") {
    // Heads reach about two head lengths (crow's feet a little more) from the
    // ends; end labels stand off the ends by about 20 units.
    const double head = 3 * std::max(14.0, 6 * strokeWidthOf(e));
    return grown(base, sketchReach(e, size) + head + sketchReach(e, head) + 30 + textReachOf(e));
  }
  if (type == "draw") {
    // The inked outline is at most 4.5 stroke widths across around the points.
    return grown(base, 4.5 * strokeWidthOf(e) + sketchReach(e, size));
  }
  if (type == "mindNode") {
    Bounds b = mindBoxOf(e);
    if (const auto parent = byId.find(e.string(Field::MindParent)); parent != byId.end() && parent->second) {
      // The ribbon runs from the parent's box to this one, never wider than 15.
      b = unite(b, mindBoxOf(*parent->second));
    }
    return grown(b, 16 + textReachOf(e));
  }
  // Closed shapes, boxes, notes, texts and unknown types: the shape, and any
  // label around the centre of the stored box.
  const Bounds centre{e.x() + e.width() / 2, e.y() + e.height() / 2, e.x() + e.width() / 2, e.y() + e.height() / 2};
  Bounds b = unite(base, centre);
  double margin = sketchReach(e, size) + 3 + textReachOf(e);
  // A stadium narrower than it is high gets arcs wider than the box.
  if (type == "stadium") margin += std::max(std::abs(e.width()), std::abs(e.height()));
  return grown(b, margin);
}

}  // namespace

std::optional<Bounds> paintExtent(const Element& element, const ElementMap& byId) {
  const Bounds base = elementBounds(element);
  if (!finite(base)) return std::nullopt;
  Bounds extent = unturnedExtent(element, base, byId);
  const double angle = element.angle();
  if (angle != 0 && std::isfinite(angle)) {
    // Turned about the centre of the unturned bounds, as the painter turns it.
    const Point c = boundsCenter(base);
    Bounds turned{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const Point corner : {Point{extent.minX, extent.minY}, Point{extent.maxX, extent.minY},
                               Point{extent.maxX, extent.maxY}, Point{extent.minX, extent.maxY}}) {
      const Point p = rotatePoint(corner, c, angle);
      turned = unite(turned, Bounds{p.x, p.y, p.x, p.y});
    }
    extent = turned;
  }
  if (!finite(extent)) return std::nullopt;
  return extent;
}

QRectF surfaceArea(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  if (!device) return {};
  // A device's size is given in device pixels (images) or in painter units
  // (widgets); either is at least the painter-unit size when the pixel ratio
  // is 1 or more, and a smaller ratio stretches it.
  const double ratio = device->devicePixelRatioF();
  const double stretch = ratio > 0 && ratio < 1 ? 1 / ratio : 1;
  constexpr double kMargin = 4;
  return {-kMargin, -kMargin, device->width() * stretch + 2 * kMargin, device->height() * stretch + 2 * kMargin};
}

}  // namespace plenk
