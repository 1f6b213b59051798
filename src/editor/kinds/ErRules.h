#pragma once
// The rules of ER diagrams, in either notation. The same elements can be
// read by both: switching notation converts nothing.

#include <string_view>
#include <vector>

#include "editor/kinds/ValidationIssue.h"
#include "editor/model/DiagramKind.h"
#include "editor/model/ElementList.h"

namespace plenk {

// Crow's foot: relationship lines between entities, primary keys, then
// whether there are entities. Chen: connectors attached at both ends,
// relationships joining entities, attached attributes, then whether there
// are entities.
std::vector<ValidationIssue> validateEr(const ElementList& elements, ErNotation notation);

}  // namespace plenk
