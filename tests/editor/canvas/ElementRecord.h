#pragma once
// A bare element record for canvas tests: an id, a type and whatever fields
// the test names.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "editor/model/Element.h"

namespace plenk::testing {

inline Element record(std::string id, std::string type,
                      std::initializer_list<std::pair<std::string_view, Json>> more = {}) {
  Json json = Json::object({{"id", Json(id)}, {"type", Json(type)}});
  for (const auto& [name, value] : more) json = json.with(name, value);
  return Element(json);
}

}  // namespace plenk::testing
