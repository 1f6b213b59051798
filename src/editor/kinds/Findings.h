#pragma once
// What a diagram kind's rules find wrong with a scene: the one entry point
// the canvas (error frames), the validation panel and `plenk-cli validate` read.

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/kinds/ValidationIssue.h"
#include "editor/model/DiagramKind.h"
#include "editor/model/ElementList.h"

namespace plenk {

struct SceneState;

struct SceneFindings {
  // Errors first, then warnings, each group in the order the rules found them.
  std::vector<ValidationIssue> findings;
  // Class box id -> indices of its method rows that override an inherited
  // method (class diagrams).
  std::unordered_map<std::string, std::set<int>> overrides;
};

// True for the kinds with rules: flowchart, object, er and mindmap.
bool kindHasRules(DiagramKind kind) noexcept;

// The findings of the rules of that kind (for ER diagrams in that notation),
// errors first; none for kinds without rules. Ids held by several elements
// come first, one error "Duplicate element id "ID"" each, naming that id;
// the other findings about such elements then name no element.
// The last answer is kept for the very list it was given, so asking again
// about an unchanged scene costs nothing.
std::vector<ValidationIssue> validateDiagram(DiagramKind kind, ErNotation notation, const ElementList& elements);
// The same for a document's `diagramType` and `erNotation` texts.
std::vector<ValidationIssue> validateDiagram(std::string_view diagramType, std::string_view erNotation,
                                             const ElementList& elements);
// Checks a document just read, on the thread that read it, so that the window
// showing it finds the findings ready.
void prepareFindings(DiagramKind kind, ErNotation notation, const ElementList& elements);

// The findings of the rules of the scene's kind; none for free drawings.
SceneFindings findingsFor(const SceneState& state);

// The ids named by findings of severity error, each once, in finding order.
std::vector<std::string> errorIdsOf(const std::vector<ValidationIssue>& findings);

}  // namespace plenk
