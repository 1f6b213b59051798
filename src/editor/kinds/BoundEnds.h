#pragma once
// The ends of a line or arrow as the rules read them: the id each bound end
// names. A binding that is not an object with a non-empty `elementId` text,
// or that names no element of the list, is an unbound end, as everywhere else.

#include <string_view>

#include "editor/model/Element.h"
#include "editor/model/ElementIndex.h"

namespace plenk {

struct BoundEnds {
  // The element each end is bound to (the first holding the id); null when unbound.
  const Element* start = nullptr;
  const Element* end = nullptr;
  std::string_view startId;  // empty when unbound
  std::string_view endId;

  bool both() const noexcept { return start && end; }
  int count() const noexcept { return (start ? 1 : 0) + (end ? 1 : 0); }
};

BoundEnds boundEnds(const Element& line, const ElementIndex& elements) noexcept;

// True for the two types that connect things: `line` and `arrow`.
inline bool isLineOrArrow(const Element& e) noexcept {
  return e.kind() == ElementType::Line || e.kind() == ElementType::Arrow;
}

}  // namespace plenk
