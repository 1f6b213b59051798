/*
 * Creates mind-map nodes and walks the links between them in an element list. A node is a
 * mind-node element whose `mindParent` holds its parent's id and whose level 0 marks the central
 * idea. Lookups scan the list in order, and descendants are found through an ElementIndex.
 * Creation builds a record with newNode, then centredOn places it by its measured size, which is
 * why text and font must be set before placing. Children go around the centre by the golden angle,
 * and deeper nodes go outward along the line from the centre through their parent.
 */
#include "editor/model/MindMap.h"

#include <cmath>
#include <numbers>
#include <unordered_set>

#include "editor/model/ElementFactory.h"
#include "editor/model/ElementIndex.h"
#include "editor/model/Geometry.h"
#include "editor/model/MindMetrics.h"

namespace plenk {

namespace {

// Main branches turn on by the golden angle, so no two share a direction.
constexpr double kGoldenTurn = 2.399963;
// Distances from the parent's centre to the new node's centre, and the sideways step between
// siblings, in scene units.
constexpr double kMainBranchDistance = 240;
constexpr double kSubBranchDistance = 170;
constexpr double kSubBranchSpread = 52;
constexpr std::string_view kNodeInk = "#1e1e24";
constexpr std::string_view kCentralFill = "#fff3bf";
constexpr std::string_view kCentralText = "Central Idea";

bool isMindNode(const Element& e) noexcept { return e.elementType() == ElementType::MindNode; }

// The parent a node names; empty for none (null, missing or not a text).
std::string_view parentOf(const Element& node) noexcept { return node.string(Field::MindParent); }

// A new node's fields in file order; `x` and `y` receive their place last.
Element newNode(const Style& style, std::string_view text, std::string_view fill, double level, Json parent,
                Json branchColor) {
  // The size starts at zero because the measured box of a mind node gives its extent, and `angle`
  // 0 keeps placement unturned.
  return Element(Json::object({{"id", newId()},
                               {"type", "mindNode"},
                               {"x", 0},
                               {"y", 0},
                               {"width", 0},
                               {"height", 0},
                               {"angle", 0},
                               {"strokeColor", kNodeInk},
                               {"backgroundColor", fill},
                               {"fillStyle", "solid"},
                               {"strokeWidth", 2},
                               {"strokeStyle", "solid"},
                               {"roughness", 1},
                               {"opacity", 100},
                               {"seed", static_cast<double>(newSeed())},
                               {"fontFamily", style.fontFamily},
                               {"fontSize", style.fontSize},
                               {"text", text},
                               {"mindLevel", level},
                               {"mindParent", std::move(parent)},
                               {"branchColor", std::move(branchColor)}}));
}

// The node with its box centred on c; a centre that is not finite leaves it
// at the origin rather than writing a broken position.
Element centredOn(const Element& node, Point c) {
  // The size comes from the node's own text and font, so a box of 120 by 40 centred on (0, 0) gets
  // x -60 and y -20.
  const BoxSize s = mindNodeSize(node);
  const double x = c.x - s.width / 2;
  const double y = c.y - s.height / 2;
  if (!std::isfinite(x) || !std::isfinite(y)) return node;
  return node.with({{Field::X, x}, {Field::Y, y}});
}

Point boxCentre(const Element& e) { return boundsCenter(elementBounds(e)); }

}  // namespace

const Element* findMindNode(const ElementList& elements, std::string_view id) noexcept {
  // An empty id matches nothing, even a node whose id is empty; with duplicate ids the first in
  // list order wins.
  if (id.empty()) return nullptr;
  for (const Element& e : elements) {
    if (isMindNode(e) && e.id() == id) return &e;
  }
  return nullptr;
}

const Element* findCentralIdea(const ElementList& elements) {
  for (const Element& e : elements) {
    // The first level-0 node in list order, if several exist.
    if (isMindNode(e) && mindLevel(e) == 0) return &e;
  }
  return nullptr;
}

std::vector<std::string> mindChildren(const ElementList& elements, std::string_view id) {
  std::vector<std::string> out;
  // With an empty id, parentless nodes are not reported as its children.
  if (id.empty()) return out;
  for (const Element& e : elements) {
    if (isMindNode(e) && parentOf(e) == id) out.emplace_back(e.id());
  }
  return out;
}

std::vector<std::string> mindDescendants(const ElementList& elements, std::string_view id) {
  std::vector<std::string> out;
  if (id.empty()) return out;
  const ElementIndex index(elements);
  // The start counts as seen, so a cycle through it ends the walk too.
  std::unordered_set<std::string_view> seen{id};
  std::vector<std::string_view> queue{id};
  for (std::size_t next = 0; next < queue.size(); ++next) {
    for (const std::uint32_t pos : index.mindChildrenOf(queue[next])) {
      const std::string_view child = elements[pos].id();
      // Nodes without an id are skipped, since they could never be looked up as parents.
      if (child.empty() || !seen.insert(child).second) continue;
      queue.push_back(child);
      // The result is breadth-first and never contains the start itself.
      out.emplace_back(child);
    }
  }
  return out;
}

std::optional<std::string> levelOneAncestor(const ElementList& elements, std::string_view id) {
  const Element* node = findMindNode(elements, id);
  // Each step climbs to a node not yet visited, so a cycle of links ends.
  std::unordered_set<const void*> visited;
  // Stops at level 1, at a missing parent, or on revisiting a node, so a central node or a broken
  // chain gives none.
  while (node && mindLevel(*node) > 1 && visited.insert(node->identity()).second) {
    node = findMindNode(elements, parentOf(*node));
  }
  if (node && mindLevel(*node) == 1) return std::string(node->id());
  return std::nullopt;
}

const std::vector<std::string>& branchPalette() {
  static const std::vector<std::string> palette = {"#e03131", "#1971c2", "#2f9e44", "#f08c00",
                                                   "#7048e8", "#0ca678", "#e64980", "#f59f00"};
  return palette;
}

std::string nextBranchColor(const ElementList& elements) {
  std::size_t mainBranches = 0;
  for (const Element& e : elements) {
    if (isMindNode(e) && mindLevel(e) == 1) ++mainBranches;
  }
  const std::vector<std::string>& palette = branchPalette();
  // The colour follows the count of existing main branches, so a ninth main branch takes the
  // second entry.
  return palette[mainBranches % palette.size()];
}

Element createCentralIdea(double x, double y, const Style& style) {
  return centredOn(newNode(style, kCentralText, kCentralFill, 0, nullptr, nullptr), {x, y});
}

Element createChildNode(const Element& parent, const ElementList& elements, const Style& style) {
  const double parentLevel = mindLevel(parent);
  const bool fromCentre = parentLevel == 0;
  const std::string_view inherited = parent.string(Field::BranchColor);
  // Children of the centre take a fresh palette colour, and deeper nodes inherit their parent's,
  // falling back to the palette when it has none.
  const std::string colour = fromCentre || inherited.empty() ? nextBranchColor(elements) : std::string(inherited);
  const Element node = newNode(style, "", "transparent", parentLevel + 1, Json(parent.id()), Json(colour));

  const Point p = boxCentre(parent);
  // k counts the existing siblings, so the new node is number k in the sequence, starting at 0.
  const std::size_t k = mindChildren(elements, parent.id()).size();
  const Element* central = findCentralIdea(elements);
  if (fromCentre || !central) {
    // With k 0 the angle is -pi/2, straight up on screen (y grows down), so the node lands at
    // (p.x, p.y - 240).
    const double a = static_cast<double>(k) * kGoldenTurn - std::numbers::pi / 2;
    return centredOn(node, {p.x + kMainBranchDistance * std::cos(a), p.y + kMainBranchDistance * std::sin(a)});
  }
  // Further out along the line from the centre through the parent, and
  // sideways by turns: -52, +52, -104, +104, ...
  const Point c = boxCentre(*central);
  Point d = p - c;
  const double len = std::hypot(d.x, d.y);
  // A parent sitting on the centre gives no direction, so the zero vector places the node on the
  // parent's centre.
  d = len > 0 && std::isfinite(len) ? d * (1 / len) : Point{};
  const double q = static_cast<double>((k + 2) / 2) * kSubBranchSpread * (k % 2 == 0 ? -1 : 1);
  // The sideways step runs along (-d.y, d.x); for d = (1, 0) and k 0 the node lands at p + (170,
  // -52).
  return centredOn(node, {p.x + kSubBranchDistance * d.x - q * d.y, p.y + kSubBranchDistance * d.y + q * d.x});
}

}  // namespace plenk
