/*
 * Flattens the tree depth first into rows in display order. RowBuilder holds the collapse test,
 * the places of the inputs and the output vector, and addContent recurses into each expanded
 * folder right after pushing that folder's row. A folder's end is written only after its content
 * has been pushed, so rows from its index up to end-1 are the folder and everything listed under
 * it.
 */
#include "editor/workspace/explorer/ExplorerRows.h"

namespace plenk {
namespace {

class RowBuilder {
 public:
  RowBuilder(const std::function<bool(std::string_view)>& collapsed, const ExplorerRowsInput& input,
             std::vector<ExplorerRow>& rows)
      : collapsed_(collapsed), input_(input), rows_(rows) {}

  void addContent(const WorkspaceNode& folder, int depth, int parentRow) {
    if (input_.newItemDir && *input_.newItemDir == folder.path) {
      // The new-item row comes first in its folder's content, at the content's depth, and has no
      // node.
      rows_.push_back({ExplorerRow::Kind::newItem, depth, nullptr, parentRow});
    }
    for (const WorkspaceNode& child : folder.children) {
      const bool renaming = input_.renamePath && *input_.renamePath == child.path;
      if (!child.isDir) {
        rows_.push_back({ExplorerRow::Kind::file, depth, &child, parentRow, 0, false, renaming});
        continue;
      }
      // The index is taken before the push because recursion grows rows_, and end is written back
      // through this index.
      const int index = static_cast<int>(rows_.size());
      const bool expanded = !collapsed_(child.path);
      rows_.push_back({ExplorerRow::Kind::folder, depth, &child, parentRow, 0, expanded, renaming});
      if (expanded) addContent(child, depth + 1, index);
      // A folder at index 3 that lists two files gets end 6; a collapsed one gets end 4.
      rows_[static_cast<std::size_t>(index)].end = static_cast<int>(rows_.size());
    }
  }

 private:
  const std::function<bool(std::string_view)>& collapsed_;
  const ExplorerRowsInput& input_;
  std::vector<ExplorerRow>& rows_;
};

}  // namespace

std::vector<ExplorerRow> explorerRows(const WorkspaceNode& root, const std::function<bool(std::string_view)>& collapsed,
                                      const ExplorerRowsInput& input) {
  std::vector<ExplorerRow> rows;
  RowBuilder(collapsed, input, rows).addContent(root, 0, -1);
  return rows;
}

int explorerRowIndent(const ExplorerRow& row) {
  // A file at depth 2 starts at 14 * 2 + 8 = 36 pixels; a folder there starts at 32, leaving room
  // for its chevron.
  return 14 * row.depth + (row.kind == ExplorerRow::Kind::folder ? 4 : 8);
}

}  // namespace plenk
