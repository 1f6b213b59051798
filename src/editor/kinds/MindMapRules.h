#pragma once
// The rules of mind maps: one central idea, every branch hanging from a node
// of the map, and short keywords.

#include <vector>

#include "editor/kinds/ValidationIssue.h"
#include "editor/model/ElementList.h"

namespace plenk {

// Keywords longer than this many characters are reported.
inline constexpr std::size_t kMindKeywordMaxChars = 20;

std::vector<ValidationIssue> validateMindMap(const ElementList& elements);

}  // namespace plenk
