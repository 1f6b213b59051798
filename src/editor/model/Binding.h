#pragma once
// Connectors glued to shapes. A line or arrow keeps each bound end as a
// binding ({elementId} or {elementId, fx, fy}) and the end's position is
// derived from its target: on the target's outline, a small gap outside, in
// the direction of a focus point. Everything here is pure: inputs are never
// changed, and records that do not change are shared with the input list.

#include <optional>
#include <string>
#include <string_view>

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

}  // namespace plenk
