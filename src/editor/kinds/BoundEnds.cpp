/*
 * Reads the element ids named by a connector's start and end bindings; anything but an object
 * whose elementId is a string gives an empty id.
 */
#include "editor/kinds/BoundEnds.h"

namespace plenk {

std::string_view bindingTarget(const Json& binding) noexcept {
  if (!binding.isObject()) return {};
  const Json* id = binding.find("elementId");
  return id && id->isString() ? std::string_view(id->asString()) : std::string_view();
}

LineEnds lineEnds(const Element& line) {
  return {std::string(bindingTarget(line.get(Field::StartBinding))),
          std::string(bindingTarget(line.get(Field::EndBinding)))};
}

}  // namespace plenk
