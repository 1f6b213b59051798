#pragma once
// Shape combination: closed outlines of elements, boolean operations on their
// areas, and the `path` element that holds the result.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/Point.h"

namespace plenk {

enum class CombineOperation { Union, Intersection, Difference, Xor };

struct CombineOperationInfo {
  CombineOperation operation;
  std::string_view name;
  std::string_view label;
  std::string_view tooltip;
};

// In menu order.
inline constexpr std::array<CombineOperationInfo, 4> kCombineOperations = {{
    {CombineOperation::Union, "union", "Union", "Merge into one outline"},
    {CombineOperation::Intersection, "intersection", "Intersect", "Keep only the overlap"},
    {CombineOperation::Difference, "difference", "Subtract", "Cut the others out of the first"},
    {CombineOperation::Xor, "xor", "Exclude", "Keep everything except the overlap"},
}};

std::optional<CombineOperation> combineOperationFromName(std::string_view name) noexcept;

// A closed ring of absolute scene points: the last point repeats the first.
using Ring = std::vector<Point>;
// The rings of one element; its area is what lies inside an odd number of them.
using Outline = std::vector<Ring>;

inline constexpr int kEllipseSegments = 64;
inline constexpr int kStadiumHalfCircleSteps = 16;

// The element's outline in scene coordinates (rotation applied), or none when
// the element has no closed area (lines, arrows, open strokes, unknown types).
std::optional<Outline> elementOutline(const Element& element);
inline bool isCombinable(const Element& element) { return elementOutline(element).has_value(); }

// The elements (bottom first; the first is the one the others are cut out of)
// combined into a new `path` element built from the first one's fields, or
// none when fewer than two elements are given, one of them has no outline, or
// nothing with area remains.
std::optional<Element> combineElements(std::span<const Element> elements, CombineOperation operation);

// A path element's outlines as vector path text: "M x y L x y ... Z" per
// non-empty ring, absolute coordinates, rings joined by single spaces.
std::string pathData(const Element& path);
// The same with the outlines placed about (originX, originY) instead of the
// element's own corner.
std::string pathData(const Element& path, double originX, double originY);

}  // namespace plenk
