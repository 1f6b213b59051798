#pragma once
// The element types the program knows, resolved once from a record's `type`
// text. Behaviour is looked up by this value in per-type tables (see
// TypeTable.h); a type name nobody knows resolves to Unknown while the record
// keeps its text, so it is written back unchanged.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plenk {

enum class ElementType : std::uint8_t {
  Rectangle, Ellipse, Diamond, Stadium, Parallelogram, Connector, Text, Image, Note, Line, Arrow, Draw,
  Object, Entity, MindNode, Path, Unknown
};

inline constexpr std::size_t kElementTypeCount = static_cast<std::size_t>(ElementType::Unknown) + 1;

namespace detail {
// The file spelling of each type in enum order; Unknown has none.
inline constexpr std::array<std::string_view, kElementTypeCount> kElementTypeNames = {
    "rectangle", "ellipse", "diamond", "stadium", "parallelogram", "connector", "text", "image", "note",
    "line",      "arrow",   "draw",    "object",  "entity",        "mindNode",  "path", ""};
}  // namespace detail

// The type a `type` text names; Unknown for anything else (the empty text too).
constexpr ElementType elementTypeFromName(std::string_view name) noexcept {
  if (name.empty()) return ElementType::Unknown;
  for (std::size_t i = 0; i + 1 < kElementTypeCount; ++i) {
    if (detail::kElementTypeNames[i] == name) return static_cast<ElementType>(i);
  }
  return ElementType::Unknown;
}

// The file spelling of a known type; empty for Unknown and out-of-range values.
constexpr std::string_view elementTypeName(ElementType type) noexcept {
  const auto i = static_cast<std::size_t>(type);
  return i < kElementTypeCount ? detail::kElementTypeNames[i] : std::string_view{};
}

}  // namespace plenk
