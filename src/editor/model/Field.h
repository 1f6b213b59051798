#pragma once
// The element fields the program knows by name. Fields outside this list
// still ride along in a record, addressed by their name.

#include <cstdint>
#include <optional>
#include <string_view>

namespace plenk {

enum class Field : std::uint8_t {
  Id, Type, X, Y, Width, Height, Angle, StrokeColor, BackgroundColor, FillStyle, StrokeWidth,
  StrokeStyle, Roughness, Opacity, Seed, FontSize, FontFamily,
  Points, Pressures, StartBinding, EndBinding, StartArrowhead, EndArrowhead, LabelPosition, Label,
  Text, RelationType, StartLabel, EndLabel, ObjectName, Attributes, Methods, ClassKind, Src,
  Subpaths, GroupId, MindLevel, MindParent, BranchColor,
  Count
};

inline constexpr int kFieldCount = static_cast<int>(Field::Count);

std::string_view fieldName(Field field);
std::optional<Field> fieldFromName(std::string_view name);

}  // namespace plenk
