#include "editor/canvas/palette/ToolPalettes.h"

namespace plenk {
namespace {

using R = ToolIconRole;

// Every palette opens with the same two navigation entries.
constexpr PaletteEntry kSelect = {"select", "Select", 'V', R::Select};
constexpr PaletteEntry kPan = {"hand", "Pan", 'H', R::Pan};

constexpr PaletteEntry kFreeDrawing[] = {
    kSelect,
    kPan,
    {"rectangle", "Rectangle", 'R', R::Rectangle},
    {"diamond", "Diamond", 'D', R::Diamond},
    {"ellipse", "Ellipse", 'O', R::Ellipse},
    {"arrow", "Arrow", 'A', R::Arrow},
    {"line", "Line", 'L', R::Line},
    {"draw", "Draw", 'P', R::Draw},
    {"text", "Text", 'T', R::Text},
    {kInsertImageTool, "Insert image", '9', R::Image},
    {"note", "Note", 'N', R::Note},
};

constexpr PaletteEntry kFlowChart[] = {
    kSelect,
    kPan,
    {"stadium", "Terminal (Start/End)", 'R', R::Terminal},
    {"rectangle", "Process", 'P', R::Process},
    {"diamond", "Decision", 'D', R::Decision},
    {"parallelogram", "Input / Output", 'I', R::InputOutput},
    {"connector", "Connector", 'C', R::Connector},
    {"arrow", "Flow arrow", 'A', R::FlowArrow},
    {"text", "Text", 'T', R::Text},
    {"note", "Note", 'N', R::Note},
};

constexpr PaletteEntry kClassDiagram[] = {
    kSelect,
    kPan,
    {"object", "Class", 'O', R::Class},
    {"association", "Association", 'A', R::Association},
    {"aggregation", "Aggregation", 'G', R::Aggregation},
    {"composition", "Composition", 'C', R::Composition},
    {"inheritance", "Inheritance", 'I', R::Inheritance},
    {"implementation", "Implementation", 'M', R::Implementation},
    {"text", "Text", 'T', R::Text},
    {"note", "Note", 'N', R::Note},
};

constexpr PaletteEntry kCrowsFoot[] = {
    kSelect,
    kPan,
    {"entity", "Entity", 'E', R::Entity},
    {"erConnect", "Relationship", 'A', R::ErRelationship},
    {"text", "Text", 'T', R::Text},
    {"note", "Note", 'N', R::Note},
};

// Chen diagrams are drawn with the plain shapes, so they show the plain icons.
constexpr PaletteEntry kChen[] = {
    kSelect,
    kPan,
    {"rectangle", "Entity", 'E', R::Rectangle},
    {"diamond", "Relationship", 'R', R::Diamond},
    {"ellipse", "Attribute", 'B', R::Ellipse},
    {"line", "Connector", 'L', R::Line},
    {"text", "Text", 'T', R::Text},
    {"note", "Note", 'N', R::Note},
};

constexpr PaletteEntry kMindMap[] = {
    kSelect,
    kPan,
    {"mindCentral", "Central idea", 'C', R::CentralIdea},
    {"mindBranch", "Branch (Tab)", 'B', R::Branch},
    {"mindCross", "Cross-link", 'X', R::CrossLink},
    {kInsertImageTool, "Insert image", '9', R::Image},
    {"note", "Note", 'N', R::Note},
};

// The palette of each kind; ER's two palettes differ by notation.
struct KindPalette {
  DiagramKind kind;
  std::span<const PaletteEntry> entries;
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

std::span<const PaletteEntry> paletteFor(DiagramKind kind, ErNotation erNotation) {
  const KindPalette& row = kindRowFor(kKindPalettes, kind);
  return erNotation == ErNotation::Chen ? row.chenEntries : row.entries;
}

std::string toolTipText(const PaletteEntry& entry) {
  std::string text(entry.label);
  text += " - ";
  text += entry.key;
  return text;
}

}  // namespace plenk
