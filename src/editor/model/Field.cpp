/*
 * Maps the Field enum to and from the key names records use in the file. fieldName indexes kNames
 * by enum value, so its entries must follow Field's order. fieldFromName finds a name by its
 * length first, then by exact comparison, and has a case for every name in kNames. A new field
 * needs its name in both places.
 */
#include "editor/model/Field.h"

#include <array>

namespace plenk {

namespace {

// Sized by kFieldCount, one name per field in enum order.
constexpr std::array<std::string_view, kFieldCount> kNames = {
    "id", "type", "x", "y", "width", "height", "angle", "strokeColor", "backgroundColor",
    "fillStyle", "strokeWidth", "strokeStyle", "roughness", "opacity", "seed", "fontSize",
    "fontFamily", "points", "pressures", "startBinding", "endBinding", "startArrowhead",
    "endArrowhead", "labelPosition", "label", "text", "relationType", "startLabel", "endLabel",
    "objectName", "attributes", "methods", "classKind", "src", "subpaths", "groupId", "mindLevel",
    "mindParent", "branchColor"};

}  // namespace

// Constant time: the enum value is the index.
std::string_view fieldName(Field field) { return kNames[static_cast<std::size_t>(field)]; }

// Matching is exact and case-sensitive; a key that differs only in case is not a field.
std::optional<Field> fieldFromName(std::string_view name) {
  // Called for every field of every element read: a switch on the length
  // and one comparison beat hashing.
  switch (name.size()) {
    case 1:
      if (name == "x") return Field::X;
      if (name == "y") return Field::Y;
      break;
    case 2:
      if (name == "id") return Field::Id;
      break;
    case 3:
      if (name == "src") return Field::Src;
      break;
    case 4:
      if (name == "type") return Field::Type;
      if (name == "seed") return Field::Seed;
      if (name == "text") return Field::Text;
      break;
    case 5:
      if (name == "width") return Field::Width;
      if (name == "angle") return Field::Angle;
      if (name == "label") return Field::Label;
      break;
    case 6:
      if (name == "height") return Field::Height;
      if (name == "points") return Field::Points;
      break;
    case 7:
      if (name == "opacity") return Field::Opacity;
      if (name == "methods") return Field::Methods;
      if (name == "groupId") return Field::GroupId;
      break;
    case 8:
      if (name == "fontSize") return Field::FontSize;
      if (name == "endLabel") return Field::EndLabel;
      if (name == "subpaths") return Field::Subpaths;
      break;
    // The busiest length: five names share nine characters, so at most five comparisons.
    case 9:
      if (name == "fillStyle") return Field::FillStyle;
      if (name == "roughness") return Field::Roughness;
      if (name == "pressures") return Field::Pressures;
      if (name == "classKind") return Field::ClassKind;
      if (name == "mindLevel") return Field::MindLevel;
      break;
    // Six names of ten characters, the most of any length.
    case 10:
      if (name == "fontFamily") return Field::FontFamily;
      if (name == "endBinding") return Field::EndBinding;
      if (name == "startLabel") return Field::StartLabel;
      if (name == "objectName") return Field::ObjectName;
      if (name == "attributes") return Field::Attributes;
      if (name == "mindParent") return Field::MindParent;
      break;
    case 11:
      if (name == "strokeColor") return Field::StrokeColor;
      if (name == "strokeWidth") return Field::StrokeWidth;
      if (name == "strokeStyle") return Field::StrokeStyle;
      if (name == "branchColor") return Field::BranchColor;
      break;
    case 12:
      if (name == "startBinding") return Field::StartBinding;
      if (name == "endArrowhead") return Field::EndArrowhead;
      if (name == "relationType") return Field::RelationType;
      break;
    case 13:
      if (name == "labelPosition") return Field::LabelPosition;
      break;
    case 14:
      if (name == "startArrowhead") return Field::StartArrowhead;
      break;
    case 15:
      if (name == "backgroundColor") return Field::BackgroundColor;
      break;
  }
  // Keys of other lengths or spellings end here; cloneElements, for one, leaves such members
  // untouched.
  return std::nullopt;
}

}  // namespace plenk
