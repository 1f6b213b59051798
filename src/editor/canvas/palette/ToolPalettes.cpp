/*
 * Lists, for each diagram kind, the tools the toolbar offers in order, and picks one list for a
 * kind and ER notation. A bare Tool in a list becomes an entry through the implicit constructor,
 * which copies label, key and icon from the tool's row in the tool table. A four-part entry
 * renames the tool for that kind, with its own key and icon. kKindPalettes pairs every kind with a
 * main list and a Chen list, and only the Er row gives them different lists. toolTipText formats
 * an entry for the button's tooltip.
 */
#include "editor/canvas/palette/ToolPalettes.h"

namespace plenk {
namespace {

using R = ToolIconRole;

constexpr PaletteEntry kFreeDrawing[] = {
    Tool::Select, Tool::Hand, Tool::Rectangle, Tool::Diamond, Tool::Ellipse, Tool::Arrow,
    Tool::Line,   Tool::Draw, Tool::Text,      Tool::Image,   Tool::Note,
};

// Rectangle, Diamond and Arrow keep their tools but take flow-chart names and their own icon
// roles.
constexpr PaletteEntry kFlowChart[] = {
    Tool::Select,
    Tool::Hand,
    Tool::Stadium,
    {Tool::Rectangle, "Process", 'P', R::Process},
    {Tool::Diamond, "Decision", 'D', R::Decision},
    Tool::Parallelogram,
    Tool::Connector,
    {Tool::Arrow, "Flow arrow", 'A', R::FlowArrow},
    Tool::Text,
    Tool::Note,
};

constexpr PaletteEntry kClassDiagram[] = {
    Tool::Select,      Tool::Hand,           Tool::Object, Tool::Association, Tool::Aggregation,
    Tool::Composition, Tool::Inheritance, Tool::Implementation, Tool::Text,  Tool::Note,
};

constexpr PaletteEntry kCrowsFoot[] = {
    Tool::Select, Tool::Hand, Tool::Entity, Tool::ErConnect, Tool::Text, Tool::Note,
};

// Chen diagrams are drawn with the plain shapes, so they show the plain icons.
constexpr PaletteEntry kChen[] = {
    Tool::Select,
    Tool::Hand,
    {Tool::Rectangle, "Entity", 'E', R::Rectangle},
    {Tool::Diamond, "Relationship", 'R', R::Diamond},
    {Tool::Ellipse, "Attribute", 'B', R::Ellipse},
    {Tool::Line, "Connector", 'L', R::Line},
    Tool::Text,
    Tool::Note,
};

constexpr PaletteEntry kMindMap[] = {
    Tool::Select, Tool::Hand, Tool::MindCentral, Tool::MindBranch, Tool::MindCross, Tool::Image, Tool::Note,
};

// The palette of each kind; ER's two palettes differ by notation.
struct KindPalette {
  DiagramKind kind;
  std::span<const PaletteEntry> entries;
  // Read only when the notation is Chen; it is the same list as entries in every row but Er.
  std::span<const PaletteEntry> chenEntries;
};

constexpr auto kKindPalettes = kindTable<KindPalette>({
    {DiagramKind::Freestyle, kFreeDrawing, kFreeDrawing},
    {DiagramKind::Flowchart, kFlowChart, kFlowChart},
    {DiagramKind::Object, kClassDiagram, kClassDiagram},
    {DiagramKind::Er, kCrowsFoot, kChen},
    {DiagramKind::Mindmap, kMindMap, kMindMap},
    {DiagramKind::Other, kFreeDrawing, kFreeDrawing},
});

}  // namespace

// Every notation other than Chen takes entries, so outside the Er row the notation has no effect
// on the result.
std::span<const PaletteEntry> paletteFor(DiagramKind kind, ErNotation erNotation) {
  const KindPalette& row = kindRowFor(kKindPalettes, kind);
  return erNotation == ErNotation::Chen ? row.chenEntries : row.entries;
}

// An entry {Rectangle, "Process", 'P'} gives "Process - P".
std::string toolTipText(const PaletteEntry& entry) {
  std::string text(entry.label);
  text += " - ";
  text += entry.key;
  return text;
}

}  // namespace plenk
