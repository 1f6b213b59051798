#pragma once
// The ends of a line or arrow as the rules read them: the id each end's
// binding names. A binding that is not an object with a non-empty
// `elementId` text is no binding; one naming no element of the list is an
// unbound end too, which the rules tell by looking the id up.

#include <string>
#include <string_view>

#include "editor/model/Element.h"
#include "editor/model/ElementTraits.h"

namespace plenk {

// The id a binding names; empty for none.
std::string_view bindingTarget(const Json& binding) noexcept;

struct LineEnds {
  std::string start;  // empty when unbound
  std::string end;
  friend bool operator==(const LineEnds&, const LineEnds&) = default;
};
LineEnds lineEnds(const Element& line);

// True for the two types that connect things: `line` and `arrow`.

}  // namespace plenk
