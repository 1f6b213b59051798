#pragma once
// The rules of flowcharts: five node shapes joined by flow arrows.

#include <string>
#include <vector>

#include "editor/kinds/ValidationIssue.h"
#include "editor/model/Element.h"
#include "editor/model/ElementList.h"

namespace plenk {

// The node's label, else its text (each trimmed), else the default name of its type.
std::string flowchartNodeName(const Element& node);

// The findings in the order the rules produce them: arrow ends, terminals,
// each node's connections, then reachability.
std::vector<ValidationIssue> validateFlowchart(const ElementList& elements);

}  // namespace plenk
