/*
 * Maps a letter to a tool by scanning the palette of that kind and ER notation for an entry whose
 * key hint matches it in either case.
 */
#include "editor/canvas/keys/ToolKeys.h"

#include "editor/canvas/palette/ToolPalettes.h"

namespace plenk {

namespace {

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::optional<Tool> toolForKey(DiagramKind kind, ErNotation erNotation, char letter) {
  if (!isLetter(letter)) return std::nullopt;
  for (const PaletteEntry& entry : paletteFor(kind, erNotation)) {
    // Picture entries and hints that are no letter never match.
    if (entry.insertsImage() || !isLetter(entry.key)) continue;
    if (lowered(entry.key) == lowered(letter)) return entry.tool;
  }
  return std::nullopt;
}

}  // namespace plenk
