#pragma once
// The diagram kinds offered for new documents, in menu order, with the
// labels the menus show.

#include <array>
#include <string>
#include <string_view>

namespace plenk {

struct NewDiagramKind {
  std::string_view kind;   // "flowchart"
  std::string_view label;  // "Flow chart"
};

inline constexpr std::array<NewDiagramKind, 5> kNewDiagramKinds = {{
    {"freestyle", "Freestyle"},
    {"flowchart", "Flow chart"},
    {"object", "Class diagram"},
    {"er", "ER diagram"},
    {"mindmap", "Mind map"},
}};

// The folder menu's entry for a kind: "New " and the label in lower case
// ("New flow chart", "New er diagram").
std::string newKindEntryLabel(const NewDiagramKind& kind);

}  // namespace plenk
