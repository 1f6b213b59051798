#pragma once
// The tree as the list of rows the Explorer shows: the root's children at
// depth 0, the content of expanded folders below each folder, and the
// pending new-item input at the top of its folder's content. Computed anew
// from the tree on every change; painting and hit tests read rows by index.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/workspace/WorkspaceNode.h"

namespace plenk {

// Rows are this tall; a row's index times this is its top in the list.
inline constexpr int kExplorerRowHeight = 26;

struct ExplorerRow {
  enum class Kind { file, folder, newItem };
  Kind kind = Kind::file;
  int depth = 0;
  const WorkspaceNode* node = nullptr;  // null for the new item
  int parent = -1;                      // row of the folder listing this one, -1 for the root
  int end = 0;                          // folders: one past the last row of their listed content
  bool expanded = false;                // folders
  bool renaming = false;                // the rename input stands in this row's place
};

// Where the new-item input waits: its folder's path.
struct ExplorerRowsInput {
  std::optional<std::string> newItemDir;
  std::optional<std::string> renamePath;
};

// The rows of `root`'s content; collapsed(path) tells which folders are
// closed. The rows point into root, which must outlive them.
std::vector<ExplorerRow> explorerRows(const WorkspaceNode& root, const std::function<bool(std::string_view)>& collapsed,
                                      const ExplorerRowsInput& input);

// The left edge of a row's content: 14 pixels per level, plus 8 for files
// and 4 for folders, whose chevron comes first.
int explorerRowIndent(const ExplorerRow& row);

// The folder a drop onto this row goes to: an expanded folder itself, any
// other row its listing folder. -1 means the root.
inline int dropFolderRow(const std::vector<ExplorerRow>& rows, int index) {
  const ExplorerRow& row = rows[static_cast<std::size_t>(index)];
  return row.kind == ExplorerRow::Kind::folder && row.expanded ? index : row.parent;
}

}  // namespace plenk
