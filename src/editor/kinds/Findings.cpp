#include "editor/kinds/Findings.h"

#include <unordered_set>

#include "editor/kinds/ClassDiagramRules.h"
#include "editor/kinds/ErRules.h"
#include "editor/kinds/FlowchartRules.h"
#include "editor/kinds/MindMapRules.h"
#include "editor/model/SceneStore.h"
#include "editor/model/Style.h"

namespace plenk {

bool kindHasRules(std::string_view diagramType) noexcept {
  return diagramType == kind::kFlowchart || diagramType == kind::kObject || diagramType == kind::kEr ||
         diagramType == kind::kMindmap;
}

std::vector<ValidationIssue> validateDiagram(std::string_view diagramType, std::string_view erNotation,
                                             const ElementList& elements) {
  std::vector<ValidationIssue> found;
  if (diagramType == kind::kFlowchart) {
    found = validateFlowchart(elements);
  } else if (diagramType == kind::kObject) {
    found = validateClassDiagram(elements);
  } else if (diagramType == kind::kEr) {
    found = validateEr(elements, erNotationFrom(erNotation));
  } else if (diagramType == kind::kMindmap) {
    found = validateMindMap(elements);
  }
  return errorsFirst(std::move(found));
}

SceneFindings findingsFor(const SceneState& state) {
  SceneFindings found;
  found.findings = validateDiagram(state.kind(), state.erNotation.stringOr(""), state.elements);
  if (state.kind() == kind::kObject) found.overrides = inheritedOverrides(state.elements);
  return found;
}

std::vector<std::string> errorIdsOf(const std::vector<ValidationIssue>& findings) {
  std::vector<std::string> ids;
  std::unordered_set<std::string_view> seen;
  for (const ValidationIssue& f : findings) {
    if (f.severity != Severity::Error || !f.elementId) continue;
    if (seen.insert(*f.elementId).second) ids.push_back(*f.elementId);
  }
  return ids;
}

}  // namespace plenk
