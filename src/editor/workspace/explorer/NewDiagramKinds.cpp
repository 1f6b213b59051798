/*
 * Builds a kind's folder-menu entry as "New " followed by its label lowercased byte by byte.
 */
#include "editor/workspace/explorer/NewDiagramKinds.h"

#include <cctype>

namespace plenk {

std::string newKindEntryLabel(const NewDiagramKind& kind) {
  std::string label = "New ";
  for (const char c : kind.label) label += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return label;
}

}  // namespace plenk
