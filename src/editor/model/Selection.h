#pragma once
// Selection rules shared by the canvas and the keyboard.

#include <string>
#include <vector>

#include "editor/model/ElementList.h"

namespace plenk {

// The ids, followed by every other element (in list order) that shares a
// group with one of them, without repeats. Ids of elements in no group come
// back unchanged.
std::vector<std::string> expandToGroups(const ElementList& elements, const std::vector<std::string>& ids);

}  // namespace plenk
