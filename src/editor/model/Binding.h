#pragma once
// Connectors glued to shapes. A line or arrow keeps each bound end as a
// binding ({elementId} or {elementId, fx, fy}) and the end's position is
// derived from its target: on the target's outline, a small gap outside, in
// the direction of a focus point. Everything here is pure: inputs are never
// changed, and records that do not change are shared with the input list.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/ElementList.h"
#include "editor/model/Point.h"
#include "platform/json/Json.h"

namespace plenk {

// Scene units between a target's outline and a bound end.
inline constexpr double kBindingGap = 6;
// How far outside a target's box a point still finds that target.
inline constexpr double kBindSearchMargin = 6;

bool isBindable(const Element& element) noexcept;

// The topmost bindable element whose unrotated box, grown by the search
// margin, contains p; the element named `skipId` is passed over. The pointer
// points into `elements`.
const Element* findBindTarget(const ElementList& elements, Point p, std::string_view skipId = {});

struct Focus {
  double fx = 0;
  double fy = 0;
};
// p as fractions of the target's unrotated box, each clamped to [0, 1].
Focus focusFractions(const Element& target, Point p);
// The fixed focus of a binding on the target's current box; none when the
// binding has no fx or no fy.
std::optional<Point> focusPoint(const Element& target, const Json& binding);
// Where a bound end sits: where the ray from the target's centre towards
// `focus` leaves its outline, plus the gap.
Point outlinePoint(const Element& target, Point focus);

// The line with point `index` moved so that it shows at the scene point p,
// and every other point still showing where it did (a turned line shifts to
// make up for the move of the centre it turns about); unchanged for an index
// outside its points. Nothing is re-routed.
Element moveLinePoint(const Element& line, int index, Point p);

struct LineEndDrag {
  ElementList elements;
  std::optional<std::string> highlightId;  // the target under the end
};
// Binds (with a fixed focus) or frees the first (index 0) or last end of the
// line at p, then re-routes every bound line.
LineEndDrag dragLineEnd(const ElementList& elements, std::string_view lineId, int index, Point p);

// Every bound end re-placed on its target. Returns the very same list
// (ElementList::sameAs) when no record changes.
ElementList rerouteBoundLines(const ElementList& elements);

// Which bound lines end on which elements, so that a move re-places only the
// lines that follow what moved instead of every line of the scene. Built for
// one list, it serves every list with the same ids at the same places and
// the same bindings: the lists of one drag. A list it does not fit is
// re-routed in full.
class BoundLineIndex {
 public:
  BoundLineIndex() = default;
  explicit BoundLineIndex(const ElementList& elements);

  // The lines to re-place after the elements with the moved ids moved: list
  // position and new record, in list order. None when the index does not fit
  // the list.
  using Replacements = std::vector<std::pair<std::size_t, Element>>;
  std::optional<Replacements> reroutedAfterMove(std::span<const Element> items,
                                                std::span<const std::string> movedIds) const;

 private:
  struct Slot {
    std::uint32_t position;
    std::string id;  // the id held there when the index was built
  };
  std::size_t size_ = 0;
  // Target id -> the bound lines that name it; a bound line's own id -> the
  // line (a line that moves is re-placed too).
  std::unordered_map<std::string, std::vector<Slot>> linesOf_;
  // Id -> the first bindable element holding it.
  std::unordered_map<std::string, Slot> targetOf_;
};

// The lines bound to the elements with the moved ids, and the moved lines
// that are bound, re-placed on their targets; every other record stays. When
// the other lines are already in place (as rerouteBoundLines leaves them),
// the result is what rerouteBoundLines gives, for a fraction of its cost.
void rerouteLinesOf(std::vector<Element>& items, std::span<const std::string> movedIds, const BoundLineIndex& index);
// The same on a list; the very same list when no record changes.
ElementList rerouteLinesOf(const ElementList& elements, std::span<const std::string> movedIds,
                           const BoundLineIndex& index);

}  // namespace plenk
