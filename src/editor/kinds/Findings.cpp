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

bool kindHasRules(DiagramKind kind) noexcept { return kindRow(kind).hasRules; }

namespace {

// The rules of each kind; none for the kinds without rules.
using KindRules = std::vector<ValidationIssue> (*)(const ElementList&, ErNotation);
struct KindRulesRow {
  DiagramKind kind;
  KindRules rules;
};

std::vector<ValidationIssue> flowchartRules(const ElementList& e, ErNotation) { return validateFlowchart(e); }
std::vector<ValidationIssue> classRules(const ElementList& e, ErNotation) { return validateClassDiagram(e); }
std::vector<ValidationIssue> erRules(const ElementList& e, ErNotation notation) { return validateEr(e, notation); }
std::vector<ValidationIssue> mindMapRules(const ElementList& e, ErNotation) { return validateMindMap(e); }

constexpr auto kKindRules = kindTable<KindRulesRow>({
    {DiagramKind::Freestyle, nullptr},
    {DiagramKind::Flowchart, flowchartRules},
    {DiagramKind::Object, classRules},
    {DiagramKind::Er, erRules},
    {DiagramKind::Mindmap, mindMapRules},
    {DiagramKind::Other, nullptr},
});

constexpr bool rulesMatchTheKindTable() {
  for (const KindRulesRow& row : kKindRules) {
    if ((row.rules != nullptr) != kindRow(row.kind).hasRules) return false;
  }
  return true;
}
static_assert(rulesMatchTheKindTable(), "a kind has rules exactly when its row says so");

std::vector<ValidationIssue> validateNow(DiagramKind kind, ErNotation notation, const ElementList& elements) {
  std::vector<ValidationIssue> found;
  const KindRules rules = kindRowFor(kKindRules, kind).rules;
  if (!rules) return found;
  found = rules(elements, notation);
  if (const std::vector<std::string>& duplicates = duplicateIds(elements); !duplicates.empty()) {
    found = withDuplicateIds(duplicates, std::move(found));
  }
  return errorsFirst(std::move(found));
}

// The last findings, kept with the very list they are for: the canvas and the
// panel read the same scene's findings after every change, and a document
// just read is checked on the thread that read it (prepareFindings).
struct LastFindings {
  DiagramKind kind;
  ErNotation notation;
  ElementList elements;
  std::vector<ValidationIssue> findings;
};
std::mutex lastMutex;
std::optional<LastFindings> last;

}  // namespace

std::vector<ValidationIssue> validateDiagram(std::string_view diagramType, std::string_view erNotation,
                                             const ElementList& elements) {
  return validateDiagram(diagramKindOf(diagramType), erNotationOf(erNotation), elements);
}

std::vector<ValidationIssue> validateDiagram(DiagramKind kind, ErNotation notation, const ElementList& elements) {
  {
    std::lock_guard lock(lastMutex);
    // The notation matters to ER diagrams only.
    if (last && last->elements.sameAs(elements) && last->kind == kind &&
        (kind != DiagramKind::Er || last->notation == notation)) {
      return last->findings;
    }
  }
  std::vector<ValidationIssue> found = validateNow(kind, notation, elements);
  std::lock_guard lock(lastMutex);
  last = LastFindings{kind, notation, elements, found};
  return found;
}

void prepareFindings(DiagramKind kind, ErNotation notation, const ElementList& elements) {
  (void)validateDiagram(kind, notation, elements);
}

SceneFindings findingsFor(const SceneState& state) {
  SceneFindings found;
  found.findings = validateDiagram(state.diagramKind(), state.notation(), state.elements);
  if (state.diagramKind() == DiagramKind::Object) {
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
