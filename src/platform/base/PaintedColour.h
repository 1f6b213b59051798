#pragma once
// The one rule for whether a colour field's text paints anything: not empty,
// "transparent" or "none". The painter fills and strokes only with such
// colours, and hit tests count an area as filled only then.

#include <string_view>

namespace plenk {

constexpr bool isPaintedColour(std::string_view colour) noexcept {
  return !colour.empty() && colour != "transparent" && colour != "none";
}

}  // namespace plenk
