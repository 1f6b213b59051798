#pragma once
// The rules of class diagrams, and the methods that override an inherited one.

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/kinds/ValidationIssue.h"
#include "editor/model/ElementList.h"

namespace plenk {

// A member text's name: without leading visibility markers (+ - # ~) and
// white space, cut at the first "(", trimmed. "+ getName(): String" -> "getName".
std::string_view memberName(std::string_view member) noexcept;

// Relationship ends, inheritance cycles, then each class's members.
std::vector<ValidationIssue> validateClassDiagram(const ElementList& elements);

// Class box id -> positions of its methods whose name some ancestor's method
// also has. Classes with no such method have no entry.
std::unordered_map<std::string, std::set<int>> inheritedOverrides(const ElementList& elements);

}  // namespace plenk
