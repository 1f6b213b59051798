#pragma once
// The rules of ER diagrams, in either notation. The same elements can be
// read by both: switching notation converts nothing.

#include <string_view>
#include <vector>

#include "editor/kinds/ValidationIssue.h"
#include "editor/model/ElementList.h"

namespace plenk {

enum class ErNotation { CrowsFoot, Chen };

// `chen` reads as Chen; every other value (the default `crowsfoot` among
// them) as crow's foot, the notation a new ER document starts in.
ErNotation erNotationFrom(std::string_view notation) noexcept;

// Crow's foot: relationship lines between entities, primary keys, then
// whether there are entities. Chen: connectors attached at both ends,
// relationships joining entities, attached attributes, then whether there
// are entities.
std::vector<ValidationIssue> validateEr(const ElementList& elements, ErNotation notation);

}  // namespace plenk
