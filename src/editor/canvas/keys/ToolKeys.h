#pragma once
// Which tool a letter key chooses in a diagram kind. The keys are the ones the
// palette shows as key hints, so a hint and its key can never disagree; the
// picture entry's digit hint chooses no tool, since inserting a picture opens
// a file dialog rather than becoming the current tool.

#include <optional>

#include "editor/model/DiagramKind.h"
#include "editor/model/Tool.h"

namespace plenk {

// The tool `letter` (either case) maps to in that kind and ER notation, or none.
// Kinds without a palette of their own use the free-drawing keys.
std::optional<Tool> toolForKey(DiagramKind kind, ErNotation erNotation, char letter);

}  // namespace plenk
