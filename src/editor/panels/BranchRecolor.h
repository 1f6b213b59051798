#pragma once
// Recolouring a mind-map branch: a main branch and everything below it
// share one colour.

#include <string_view>

#include "editor/model/ElementList.h"

namespace plenk {

// The node `rootId` and all its descendants, except any central idea, get
// `branchColor` = colour; every other element (and every node already of
// that colour) keeps its record.
ElementList recolorBranch(const ElementList& elements, std::string_view rootId, std::string_view colour);

}  // namespace plenk
