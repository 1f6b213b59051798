#include "editor/kinds/Findings.h"

#include <mutex>
#include <optional>
#include <unordered_set>

#include "editor/kinds/ClassDiagramRules.h"
#include "editor/kinds/ErRules.h"
#include "editor/kinds/FlowchartRules.h"
#include "editor/kinds/MindMapRules.h"
#include "editor/kinds/RuleFacts.h"
#include "editor/model/SceneStore.h"
#include "editor/model/Style.h"

namespace plenk {

namespace {

struct IdFact {
  std::string id;

  bool indexed() const noexcept { return true; }
  friend bool operator==(const IdFact&, const IdFact&) = default;
};

// The ids held by more than one element, each once, in the order their
// second holder appears. Elements without an id are not counted.
const std::vector<std::string>& duplicateIds(const ElementList& elements) {
  thread_local RuleFacts<IdFact> facts;
  thread_local FactsMemo<std::vector<std::string>> duplicates;
  facts.update(elements, [](const Element& e) { return IdFact{std::string(e.id())}; });
  return duplicates.get(facts.version(), {}, [&] {
    std::vector<std::string> ids;
    std::unordered_set<std::uint32_t> reported;  // by the first holder's position
    const std::vector<IdFact>& all = facts.facts();
    for (std::uint32_t p = 0; p < all.size(); ++p) {
      const auto first = facts.find(all[p].id);
      if (first && *first != p && reported.insert(*first).second) ids.push_back(all[p].id);
    }
    return ids;
  });
}

// An id held by several elements cannot tell them apart: a finding about one
// of them would frame and select the others too. Such findings keep their
// message but name no element, and one error per id says what is wrong,
// naming every holder.
std::vector<ValidationIssue> withDuplicateIds(const std::vector<std::string>& duplicates,
                                              std::vector<ValidationIssue> found) {
  const std::unordered_set<std::string_view> shared(duplicates.begin(), duplicates.end());
  std::vector<ValidationIssue> out;
  out.reserve(duplicates.size() + found.size());
  for (const std::string& id : duplicates) {
    out.push_back({Severity::Error, "Duplicate element id \"" + id + "\"", id});
  }
  for (ValidationIssue& issue : found) {
    if (issue.elementId && shared.count(*issue.elementId)) issue.elementId.reset();
    out.push_back(std::move(issue));
  }
  return out;
}

}  // namespace

bool kindHasRules(std::string_view diagramType) noexcept {
  return diagramType == kind::kFlowchart || diagramType == kind::kObject || diagramType == kind::kEr ||
         diagramType == kind::kMindmap;
}

namespace {

std::vector<ValidationIssue> validateNow(std::string_view diagramType, std::string_view erNotation,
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
  } else {
    return found;
  }
  if (const std::vector<std::string>& duplicates = duplicateIds(elements); !duplicates.empty()) {
    found = withDuplicateIds(duplicates, std::move(found));
  }
  return errorsFirst(std::move(found));
}

// The last findings, kept with the very list they are for: the canvas and the
// panel read the same scene's findings after every change, and a document
// just read is checked on the thread that read it (prepareFindings).
struct LastFindings {
  std::string diagramType;
  std::string erNotation;
  ElementList elements;
  std::vector<ValidationIssue> findings;
};
std::mutex lastMutex;
std::optional<LastFindings> last;

}  // namespace

std::vector<ValidationIssue> validateDiagram(std::string_view diagramType, std::string_view erNotation,
                                             const ElementList& elements) {
  {
    std::lock_guard lock(lastMutex);
    // The notation matters to ER diagrams only.
    if (last && last->elements.sameAs(elements) && last->diagramType == diagramType &&
        (diagramType != kind::kEr || last->erNotation == erNotation)) {
      return last->findings;
    }
  }
  std::vector<ValidationIssue> found = validateNow(diagramType, erNotation, elements);
  std::lock_guard lock(lastMutex);
  last = LastFindings{std::string(diagramType), std::string(erNotation), elements, found};
  return found;
}

void prepareFindings(std::string_view diagramType, std::string_view erNotation, const ElementList& elements) {
  (void)validateDiagram(diagramType, erNotation, elements);
}

SceneFindings findingsFor(const SceneState& state) {
  SceneFindings found;
  found.findings = validateDiagram(state.kind(), state.erNotation.stringOr(""), state.elements);
  if (state.kind() == kind::kObject) {
    found.overrides = inheritedOverrides(state.elements);
    // Marks on a box whose id another element shares could land on either.
    for (const std::string& id : duplicateIds(state.elements)) found.overrides.erase(id);
  }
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
