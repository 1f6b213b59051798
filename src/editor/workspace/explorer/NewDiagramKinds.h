#pragma once
// The diagram kinds offered for new documents, in menu order, with the
// labels the menus show.

#include <array>
#include <string>
#include <string_view>

#include "editor/model/DiagramKind.h"

namespace plenk {

struct NewDiagramKind {
  std::string_view kind;   // "flowchart"
  std::string_view label;  // "Flow chart"
};

inline constexpr std::array<NewDiagramKind, kNewDocumentKinds.size()> kNewDiagramKinds = [] {
  std::array<NewDiagramKind, kNewDocumentKinds.size()> kinds{};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    kinds[i] = {diagramKindText(kNewDocumentKinds[i]), kindRow(kNewDocumentKinds[i]).menuLabel};
  }
  return kinds;
}();

// The folder menu's entry for a kind: "New " and the label in lower case
// ("New flow chart", "New er diagram").
std::string newKindEntryLabel(const NewDiagramKind& kind);

}  // namespace plenk
