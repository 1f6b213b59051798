#include "editor/model/Field.h"

#include <array>
#include <string>
#include <unordered_map>

namespace plenk {

namespace {

constexpr std::array<std::string_view, kFieldCount> kNames = {
    "id", "type", "x", "y", "width", "height", "angle", "strokeColor", "backgroundColor",
    "fillStyle", "strokeWidth", "strokeStyle", "roughness", "opacity", "seed", "fontSize",
    "fontFamily", "points", "pressures", "startBinding", "endBinding", "startArrowhead",
    "endArrowhead", "labelPosition", "label", "text", "relationType", "startLabel", "endLabel",
    "objectName", "attributes", "methods", "classKind", "src", "subpaths", "groupId", "mindLevel",
    "mindParent", "branchColor"};

}  // namespace

std::string_view fieldName(Field field) { return kNames[static_cast<std::size_t>(field)]; }

std::optional<Field> fieldFromName(std::string_view name) {
  static const auto* const byName = [] {
    auto* m = new std::unordered_map<std::string_view, Field>();
    for (int i = 0; i < kFieldCount; ++i) m->emplace(kNames[i], static_cast<Field>(i));
    return m;
  }();
  auto it = byName->find(name);
  if (it == byName->end()) return std::nullopt;
  return it->second;
}

}  // namespace plenk
