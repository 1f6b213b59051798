#include "editor/model/PaintExtent.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "editor/model/ElementTraits.h"
#include "editor/model/MindMetrics.h"
#include "editor/model/SceneIndex.h"
#include "editor/model/TextMetrics.h"
#include "editor/model/TypeTable.h"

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
  const bool mind = e.elementType() == ElementType::MindNode;
  if (mind) size = std::max(size, std::abs(mindFontSize(e)));
  double reach = 0;
  for (const Field f : {Field::Label, Field::Text, Field::StartLabel, Field::EndLabel, Field::ObjectName}) {
    reach = std::max(reach, textReach(e.string(f), size));
  }
  for (const Json& row : e.get(Field::Attributes).asArray()) reach = std::max(reach, textReach(row.asString(), size));
  for (const Json& row : e.get(Field::Methods).asArray()) reach = std::max(reach, textReach(row["text"].asString(), size));
  if (mind) reach = std::max(reach, textReach(*sharedMindDisplayText(e), size));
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

// Each extent rule gives the extent in the element's own, unturned frame from
// its bounds.
using ExtentFn = Bounds (*)(const Element&, const Bounds& base, const ElementIndex& byId);

Bounds pictureExtent(const Element&, const Bounds& base, const ElementIndex&) { return grown(base, 2); }

// How far a connector whose points span `base` paints from its polyline.
double connectorMargin(const Element& e, const Bounds& base) {
  // Heads reach about two head lengths (crow's feet a little more) from the
  // ends; end labels stand off the ends by about 20 units.
  const double size = base.width() + base.height();
  const double head = 3 * std::max(14.0, 6 * strokeWidthOf(e));
  return sketchReach(e, size) + head + sketchReach(e, head) + 30 + textReachOf(e);
}

Bounds connectorExtent(const Element& e, const Bounds& base, const ElementIndex&) {
  return grown(base, connectorMargin(e, base));
}

Bounds strokeExtent(const Element& e, const Bounds& base, const ElementIndex&) {
  // The inked outline is at most 4.5 stroke widths across around the points.
  return grown(base, 4.5 * strokeWidthOf(e) + sketchReach(e, base.width() + base.height()));
}

// Whether no character of `text` is a line break or may carry marks stacked
// above or below it: ASCII and the Latin letters and modifiers up to U+02FF,
// whose combining marks start at U+0300.
bool singleFlatLine(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n' || byte == '\r') return false;
    // Lead bytes above 0xCB start U+0300 and beyond; continuation bytes
    // (0x80-0xBF) follow an allowed lead.
    if (byte >= 0xCC) return false;
  }
  return true;
}

// The box a node may be drawn in: its own, or the one its keyword is given
// when too small to read, sized from its characters' advances.
Bounds drawnMindBoxOf(const Element& node) {
  const BoxSize s = mindNodeSizeBound(node);
  return {node.x(), node.y(), node.x() + s.width, node.y() + s.height};
}

Bounds mindNodeExtent(const Element& e, const Bounds&, const ElementIndex& byId) {
  Bounds b = drawnMindBoxOf(e);
  if (const Element* parent = byId.find(e.string(Field::MindParent))) {
    // The ribbon runs from the parent's box to this one, never wider than 15.
    b = unite(b, drawnMindBoxOf(*parent));
  }
  // Below the first level a keyword is drawn in the very font and size its
  // box was measured in, centred: its ink stays within an em of the box
  // unless it breaks lines or stacks marks. Bold keywords of the first levels
  // and the rest get the reach of any text. The tight reach matters: a view
  // of a large map meets several times fewer boxes' neighbours with it.
  // A size Qt refuses falls back to a default below the floor of 24.
  const double em = std::abs(mindFontSize(e));
  const bool tight = std::isfinite(em) && mindLevel(e) > 1 && singleFlatLine(e.string(Field::Text));
  return grown(b, 16 + (tight ? std::max(em, 24.0) : textReachOf(e)));
}

// Closed shapes, boxes, notes, texts and unknown types: the shape, and any
// label around the centre of the stored box.
Bounds shapeExtent(const Element& e, const Bounds& base, double extraMargin) {
  const double cx = e.x() + e.width() / 2;
  const double cy = e.y() + e.height() / 2;
  return grown(unite(base, Bounds{cx, cy, cx, cy}),
               sketchReach(e, base.width() + base.height()) + 3 + textReachOf(e) + extraMargin);
}

Bounds boxExtent(const Element& e, const Bounds& base, const ElementIndex&) { return shapeExtent(e, base, 0); }

// A note's text is clipped to the note, however long it is.
Bounds noteExtent(const Element& e, const Bounds& base, const ElementIndex&) {
  return grown(base, sketchReach(e, base.width() + base.height()) + 3);
}

Bounds stadiumExtent(const Element& e, const Bounds& base, const ElementIndex&) {
  // A stadium narrower than it is high gets arcs wider than the box.
  return shapeExtent(e, base, std::max(std::abs(e.width()), std::abs(e.height())));
}

struct ExtentRow {
  ElementType type;
  ExtentFn extent;
};

constexpr TypeTable<ExtentRow> kExtents = typeTable<ExtentRow>({
    {ElementType::Rectangle, boxExtent},
    {ElementType::Ellipse, boxExtent},
    {ElementType::Diamond, boxExtent},
    {ElementType::Stadium, stadiumExtent},
    {ElementType::Parallelogram, boxExtent},
    {ElementType::Connector, boxExtent},
    {ElementType::Text, boxExtent},
    {ElementType::Image, pictureExtent},
    {ElementType::Note, noteExtent},
    {ElementType::Line, connectorExtent},
    {ElementType::Arrow, connectorExtent},
    {ElementType::Draw, strokeExtent},
    {ElementType::Object, boxExtent},
    {ElementType::Entity, boxExtent},
    {ElementType::MindNode, mindNodeExtent},
    {ElementType::Path, boxExtent},
    {ElementType::Unknown, boxExtent},
});

}  // namespace

std::optional<Bounds> paintExtent(const Element& element, const ElementIndex& byId) {
  return paintExtent(element, byId, elementBounds(element));
}

std::optional<Bounds> paintExtent(const Element& element, const ElementIndex& byId, const Bounds& base) {
  if (!isFinite(base)) return std::nullopt;
  Bounds extent = rowFor(kExtents, element.elementType()).extent(element, base, byId);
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
  if (!isFinite(extent)) return std::nullopt;
  return extent;
}

std::optional<Bounds> paintExtentWhileEdited(const Element& element, const ElementIndex& byId) {
  const TextSlot slot = traitsOf(element.elementType()).textSlot;
  // A mind node's box is sized by its keyword, which stays part of it.
  if (slot == TextSlot::MindText) return paintExtent(element, byId);
  const Field typed = slot == TextSlot::FreeText || slot == TextSlot::NoteText ? Field::Text : Field::Label;
  return paintExtent(element.with(typed, Json()), byId, elementBounds(element));
}

namespace {

// The damage of a change, with extentOf(side, position) giving the painted
// extent of an element of one side.
template <class Side, class ExtentOf>
std::vector<Bounds> damageOf(const Side& before, const Side& after, const ChangeSet& changes, ExtentOf&& extentOf) {
  std::vector<Bounds> out;
  bool everywhere = false;
  auto addAt = [&](const Side& side, std::uint32_t pos) {
    if (everywhere) return;
    if (const std::optional<Bounds> extent = extentOf(side, pos)) {
      out.push_back(*extent);
    } else {
      everywhere = true;
    }
  };
  // Every element holding the id, and the mind nodes under it (their
  // ribbons run to it).
  auto addId = [&](const Side& side, std::string_view id) {
    for (const std::uint32_t pos : side.byId().positionsOf(id)) addAt(side, pos);
    for (const std::uint32_t pos : side.byId().mindChildrenOf(id)) addAt(side, pos);
  };
  for (const std::string& id : changes.removed) addId(before, id);
  for (const std::string& id : changes.changed) {
    addId(before, id);
    addId(after, id);
  }
  for (const std::string& id : changes.added) addId(after, id);
  // A node whose parent appears or goes draws its ribbon anew, or no more.
  for (const std::string& id : changes.added) {
    for (const std::uint32_t pos : before.byId().mindChildrenOf(id)) addAt(before, pos);
  }
  for (const std::string& id : changes.removed) {
    for (const std::uint32_t pos : after.byId().mindChildrenOf(id)) addAt(after, pos);
  }
  if (everywhere) return {kWholeScene};
  return out;
}

// An ElementIndex seen as a side whose extents are computed on demand.
struct ComputedSide {
  const ElementIndex& index;
  const ElementIndex& byId() const noexcept { return index; }
};

}  // namespace

std::vector<Bounds> damagedExtents(const ElementIndex& before, const ElementIndex& after, const ChangeSet& changes) {
  return damageOf(ComputedSide{before}, ComputedSide{after}, changes, [](const ComputedSide& side, std::uint32_t pos) {
    return paintExtent(side.index.elements()[pos], side.index);
  });
}

std::vector<Bounds> damagedExtents(const SceneIndex& before, const SceneIndex& after, const ChangeSet& changes) {
  return damageOf(before, after, changes, [](const SceneIndex& side, std::uint32_t pos) { return side.extentAt(pos); });
}

std::vector<Bounds> damagedExtents(const ElementList& before, const ElementList& after, const ChangeSet& changes) {
  if (changes.empty()) return {};
  return damagedExtents(ElementIndex(before), ElementIndex(after), changes);
}

std::vector<Bounds> connectorPieces(const Element& e, const Bounds& extent, double pieceLength) {
  if (!isConnector(e.elementType())) return {};
  if (!(pieceLength > 0) || !std::isfinite(pieceLength)) return {};
  // The same reach from the polyline as the extent rule grants, along the
  // line as the painter turns it.
  const std::vector<Point> points = shownLinePoints(e);
  if (points.size() < 2) return {};
  const Bounds base = elementBounds(e);
  const double reach = connectorMargin(e, base);
  if (!std::isfinite(reach)) return {};
  std::vector<Bounds> pieces;
  const auto keep = [&](Bounds box) {
    box = {std::max(box.minX - reach, extent.minX), std::max(box.minY - reach, extent.minY),
           std::min(box.maxX + reach, extent.maxX), std::min(box.maxY + reach, extent.maxY)};
    if (box.minX <= box.maxX && box.minY <= box.maxY) pieces.push_back(box);
  };
  // Runs of short segments share one piece until the run is pieceLength
  // long, so a line of a million tiny segments gives a few pieces, not a
  // million; a long segment is cut into pieces of its own.
  Bounds run{};
  bool inRun = false;
  double runLength = 0;
  const auto closeRun = [&] {
    if (inRun) keep(run);
    inRun = false;
    runLength = 0;
  };
  for (size_t i = 1; i < points.size(); ++i) {
    const Point a = points[i - 1], b = points[i];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!std::isfinite(length)) return {};
    if (length < pieceLength) {
      if (runLength + length > pieceLength) closeRun();
      const Bounds segment{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
      run = inRun ? Bounds{std::min(run.minX, segment.minX), std::min(run.minY, segment.minY),
                           std::max(run.maxX, segment.maxX), std::max(run.maxY, segment.maxY)}
                  : segment;
      inRun = true;
      runLength += length;
      continue;
    }
    closeRun();
    const int count = static_cast<int>(std::clamp(std::ceil(length / pieceLength), 1.0, 4096.0));
    for (int k = 0; k < count; ++k) {
      const Point p = a + (b - a) * (static_cast<double>(k) / count);
      const Point q = a + (b - a) * (static_cast<double>(k + 1) / count);
      keep({std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)});
    }
  }
  closeRun();
  return pieces;
}

}  // namespace plenk
