#include "editor/panels/PanelSelection.h"

namespace plenk {

std::optional<Element> soleSelected(const SceneState& s) {
  if (s.selectedIds.empty()) return std::nullopt;
  std::vector<Element> selected = s.selectedElements();
  if (selected.size() != 1) return std::nullopt;
  return std::move(selected.front());
}

bool selectionPanelsAffected(const SceneState& before, const SceneState& after) {
  return !before.elements.sameAs(after.elements) || before.selectedIds != after.selectedIds ||
         before.diagramType != after.diagramType || before.erNotation != after.erNotation;
}

}  // namespace plenk
