#include "editor/kinds/BoundEnds.h"

namespace plenk {

namespace {

std::string_view bindingTarget(const Json& binding) noexcept {
  if (!binding.isObject()) return {};
  const Json* id = binding.find("elementId");
  return id && id->isString() ? std::string_view(id->asString()) : std::string_view();
}

}  // namespace

BoundEnds boundEnds(const Element& line, const ElementIndex& elements) noexcept {
  BoundEnds ends;
  if (const std::string_view id = bindingTarget(line.get(Field::StartBinding)); !id.empty()) {
    ends.start = elements.find(id);
    if (ends.start) ends.startId = id;
  }
  if (const std::string_view id = bindingTarget(line.get(Field::EndBinding)); !id.empty()) {
    ends.end = elements.find(id);
    if (ends.end) ends.endId = id;
  }
  return ends;
}

}  // namespace plenk
