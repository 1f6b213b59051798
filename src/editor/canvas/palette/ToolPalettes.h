#pragma once
// The tool palettes: which tools the toolbar offers for each diagram kind, in
// order. An entry is the tool's own row of the tool table unless the kind
// names the tool otherwise (a rectangle is a "Process" in a flow chart).

#include <span>
#include <string>
#include <string_view>

#include "editor/canvas/tools/ToolTable.h"
#include "editor/model/DiagramKind.h"

namespace plenk {

struct PaletteEntry {
  Tool tool;
  std::string_view label;  // shown in the tooltip
  char key;                // the key hint on the button, and the tool's key
  ToolIconRole icon;

  // The tool's own entry from the tool table.
  constexpr PaletteEntry(Tool t) noexcept  // NOLINT(google-explicit-constructor): palettes list tools
      : tool(t), label(toolRow(t).label), key(toolRow(t).key), icon(toolRow(t).icon) {}
  // The tool under the name a kind gives it.
  constexpr PaletteEntry(Tool t, std::string_view l, char k, ToolIconRole i) noexcept
      : tool(t), label(l), key(k), icon(i) {}

  bool insertsImage() const noexcept { return toolRow(tool).gesture == ToolGesture::InsertImage; }
};

// The palette of a diagram kind; the ER notation picks between the two ER
// palettes. A kind nobody knows gets the free-drawing palette.
std::span<const PaletteEntry> paletteFor(DiagramKind kind, ErNotation erNotation);

// "Label - K": what the button's tooltip says.
std::string toolTipText(const PaletteEntry& entry);

}  // namespace plenk
