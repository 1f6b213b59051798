#pragma once
// The value sets of the style fields, the default style for
// new elements, and the font and relationship presets.

#include <array>
#include <string>
#include <string_view>

#include "editor/model/DiagramKind.h"
#include "editor/model/ElementType.h"
#include "platform/base/PaintedColour.h"
#include "platform/json/Json.h"

namespace plenk {

// Every known type name, in ElementType order.
inline constexpr std::array<std::string_view, kElementTypeCount - 1> kElementTypes = [] {
  std::array<std::string_view, kElementTypeCount - 1> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = elementTypeName(static_cast<ElementType>(i));
  return names;
}();

inline constexpr std::array<std::string_view, 12> kArrowheads = {
    "none", "arrow", "triangle", "triangle-hollow", "diamond", "diamond-filled", "dot",
    "cf-one", "cf-many", "cf-zero-one", "cf-one-many", "cf-zero-many"};

inline constexpr std::array<std::string_view, 5> kRelationTypes = {
    "association", "aggregation", "composition", "inheritance", "implementation"};

inline constexpr std::array<std::string_view, 3> kClassKinds = {"class", "abstract", "interface"};

struct FontPreset {
  std::string_view label;
  std::string_view fontFamily;
};
inline constexpr std::array<FontPreset, 3> kFontPresets = {{
    {"Hand", "\"Playpen Sans\", \"Segoe UI\", cursive"},
    {"Normal", "\"Lexend\", \"Segoe UI\", sans-serif"},
    {"Code", "\"JetBrains Mono\", ui-monospace, monospace"},
}};
// The font everywhere a `fontFamily` is absent.
inline constexpr std::string_view kDefaultFontFamily = kFontPresets[0].fontFamily;

// The style for new elements (the scene's `style`).
struct Style {
  std::string strokeColor = "#1e1e1e";
  std::string backgroundColor = "transparent";
  std::string fillStyle = "hachure";
  double strokeWidth = 2;
  std::string strokeStyle = "solid";
  double roughness = 1;
  double opacity = 100;
  double fontSize = 20;
  std::string fontFamily = std::string(kDefaultFontFamily);
  std::string startArrowhead = "none";
  std::string endArrowhead = "arrow";
  std::string labelPosition = "on-line";

  friend bool operator==(const Style&, const Style&) = default;

  // Merges the known members of an object patch; members of the wrong type
  // are ignored.
  Style merged(const Json& patch) const;
};

struct RelationPreset {
  std::string_view relationType;
  std::string_view startArrowhead;
  std::string_view endArrowhead;
  std::string_view strokeStyle;
};
inline constexpr std::array<RelationPreset, 5> kRelationPresets = {{
    {"association", "none", "arrow", "solid"},
    {"aggregation", "diamond", "none", "solid"},
    {"composition", "diamond-filled", "none", "solid"},
    {"inheritance", "none", "triangle-hollow", "solid"},
    {"implementation", "none", "triangle-hollow", "dashed"},
}};

inline constexpr std::string_view kCrowsFootStart = "cf-one";
inline constexpr std::string_view kCrowsFootEnd = "cf-many";

}  // namespace plenk
