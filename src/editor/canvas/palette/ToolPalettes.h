#pragma once
// The tool palettes: which tools the toolbar offers for each diagram kind, in
// order, with the label, key hint and icon of each. The same store tool can
// appear under different names in different kinds (a rectangle is a "Process"
// in a flow chart), so the table is per kind, not per tool.

#include <span>
#include <string>
#include <string_view>

#include "editor/model/DiagramKind.h"

namespace plenk {

// What an entry's icon depicts. One tool may have several roles (the flow
// chart's process is a rectangle) and Chen ER entries reuse the plain shapes.
enum class ToolIconRole {
  Select,
  Pan,
  Rectangle,
  Diamond,
  Ellipse,
  Arrow,
  Line,
  Draw,
  Text,
  Image,
  Note,
  Terminal,
  Process,
  Decision,
  InputOutput,
  Connector,
  FlowArrow,
  Class,
  Association,
  Aggregation,
  Composition,
  Inheritance,
  Implementation,
  Entity,
  ErRelationship,
  CentralIdea,
  Branch,
  CrossLink,
};

inline constexpr ToolIconRole kAllToolIconRoles[] = {
    ToolIconRole::Select,       ToolIconRole::Pan,         ToolIconRole::Rectangle,    ToolIconRole::Diamond,
    ToolIconRole::Ellipse,      ToolIconRole::Arrow,       ToolIconRole::Line,         ToolIconRole::Draw,
    ToolIconRole::Text,         ToolIconRole::Image,       ToolIconRole::Note,         ToolIconRole::Terminal,
    ToolIconRole::Process,      ToolIconRole::Decision,    ToolIconRole::InputOutput,  ToolIconRole::Connector,
    ToolIconRole::FlowArrow,    ToolIconRole::Class,       ToolIconRole::Association,  ToolIconRole::Aggregation,
    ToolIconRole::Composition,  ToolIconRole::Inheritance, ToolIconRole::Implementation, ToolIconRole::Entity,
    ToolIconRole::ErRelationship, ToolIconRole::CentralIdea, ToolIconRole::Branch,     ToolIconRole::CrossLink,
};

// The toolbar entry that inserts a picture instead of becoming the tool.
inline constexpr std::string_view kInsertImageTool = "image";

struct PaletteEntry {
  std::string_view tool;   // the store's tool name
  std::string_view label;  // shown in the tooltip
  char key;                // the key hint on the button
  ToolIconRole icon;

  bool insertsImage() const noexcept { return tool == kInsertImageTool; }
};

// The palette of a diagram kind; the ER notation picks between the two ER
// palettes. A kind nobody knows gets the free-drawing palette.
std::span<const PaletteEntry> paletteFor(DiagramKind kind, ErNotation erNotation);

// "Label - K": what the button's tooltip says.
std::string toolTipText(const PaletteEntry& entry);

}  // namespace plenk
