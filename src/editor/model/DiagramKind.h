#pragma once
// The diagram kinds and ER notations, resolved from a document's text. The
// document keeps its own text (a kind nobody knows is written back as it
// came); everything that decides by kind asks for the value instead.
//
// The facts the model knows of a kind are rows of kDiagramKinds below. What
// the higher layers attach to a kind (its rules, its palette, its Explorer
// icon) sits in their own per-kind tables, built with kindTable so that a
// new kind stops the build until every table has its row.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "editor/model/EnumTable.h"

namespace plenk {

enum class DiagramKind : std::uint8_t { Freestyle, Flowchart, Object, Er, Mindmap, Other };
inline constexpr std::size_t kDiagramKindCount = static_cast<std::size_t>(DiagramKind::Other) + 1;

enum class ErNotation : std::uint8_t { CrowsFoot, Chen };

struct DiagramKindRow {
  DiagramKind kind;
  std::string_view text;       // as the file spells it; empty for Other
  std::string_view label;      // the badge and title label ("Flow Chart")
  std::string_view menuLabel;  // the new-document menu label ("Flow chart"); empty when not offered
  bool hasRules;               // validated continuously
  // Deleting an element from the canvas with the Del key also deletes what
  // hangs from it (a mind-map branch takes its subtree).
  bool deleteTakesSubtree;
  // A new document of the kind starts with a central idea.
  bool seedsCentralIdea;
};

// One row per kind, in enum order; Other is any kind the program does not
// know (it draws freely and has no rules).
inline constexpr std::array<DiagramKindRow, kDiagramKindCount> kDiagramKinds = {{
    // kind                  text         label            menu label       rules  subtree seed
    {DiagramKind::Freestyle, "freestyle", "Freestyle",     "Freestyle",     false, false, false},
    {DiagramKind::Flowchart, "flowchart", "Flow Chart",    "Flow chart",    true,  false, false},
    {DiagramKind::Object,    "object",    "Class Diagram", "Class diagram", true,  false, false},
    {DiagramKind::Er,        "er",        "ER Diagram",    "ER diagram",    true,  false, false},
    {DiagramKind::Mindmap,   "mindmap",   "Mind Map",      "Mind map",      true,  true,  true},
    {DiagramKind::Other,     "",          "",              "",              false, false, false},
}};

constexpr const DiagramKindRow& kindRow(DiagramKind kind) noexcept {
  const auto i = static_cast<std::size_t>(kind);
  return kDiagramKinds[i < kDiagramKindCount ? i : kDiagramKindCount - 1];
}

// The kind a `diagramType` text names; Other for anything else (the empty text too).
constexpr DiagramKind diagramKindOf(std::string_view text) noexcept {
  if (text.empty()) return DiagramKind::Other;
  for (const DiagramKindRow& row : kDiagramKinds) {
    if (row.text == text) return row.kind;
  }
  return DiagramKind::Other;
}

// The file spelling of a known kind; empty for Other.
constexpr std::string_view diagramKindText(DiagramKind kind) noexcept { return kindRow(kind).text; }

// The kinds a new document may have, in menu order.
inline constexpr std::array<DiagramKind, 5> kNewDocumentKinds = {
    DiagramKind::Freestyle, DiagramKind::Flowchart, DiagramKind::Object, DiagramKind::Er, DiagramKind::Mindmap};

// The notation an `erNotation` text names: anything but "chen" draws crow's foot.
inline constexpr std::string_view kCrowsFootText = "crowsfoot";
inline constexpr std::string_view kChenText = "chen";
constexpr ErNotation erNotationOf(std::string_view text) noexcept {
  return text == kChenText ? ErNotation::Chen : ErNotation::CrowsFoot;
}
constexpr std::string_view erNotationText(ErNotation notation) noexcept {
  return notation == ErNotation::Chen ? kChenText : kCrowsFootText;
}
// True only for the exact spelling: a stored notation nobody knows draws as
// crow's foot but is neither notation's choice in a switch.
constexpr bool namesNotation(std::string_view text, ErNotation notation) noexcept {
  return text == erNotationText(notation);
}

// A per-kind table of a higher layer: exactly one row per kind, in enum
// order, each row naming its kind in a member `kind`.
template <class Row>
using KindTable = std::array<Row, kDiagramKindCount>;

template <class Row, std::size_t N>
consteval KindTable<Row> kindTable(const Row (&rows)[N]) {
  return enumTable<kDiagramKindCount>(rows, &Row::kind);
}

template <class Row>
constexpr const Row& kindRowFor(const KindTable<Row>& table, DiagramKind kind) noexcept {
  return enumRow(table, kind);
}

}  // namespace plenk
