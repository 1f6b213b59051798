#pragma once
// The workspace tree: one widget painting the visible rows of the tree
// (so ten thousand files cost nothing until they scroll into view), with
// the name inputs laid over their rows as child fields. It keeps which
// folders are collapsed, by path, across tree refreshes; recognises clicks,
// drags of files onto folders, right clicks and the folders' "+" buttons;
// and tells its owner what the user asked for.

#include <QAbstractScrollArea>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "editor/workspace/WorkspaceNode.h"
#include "editor/workspace/explorer/ExplorerIcons.h"
#include "editor/workspace/explorer/ExplorerRows.h"

namespace plenk {

class ExplorerDragLabel;
class ExplorerNameInput;
class ThemeStore;

class ExplorerTree : public QAbstractScrollArea {
  Q_OBJECT
 public:
  // A press moves a file once the pointer is further than this from it.
  static constexpr double kDragThreshold = 5;

  // The pending new item: a document of a kind, or a folder, in dir.
  struct NewItem {
    std::string dir;
    bool folder = false;
    std::string diagramType;  // documents; empty means freestyle
  };

  ExplorerTree(const ThemeStore& theme, QWidget* parent = nullptr);
  ~ExplorerTree() override;

  void setTree(std::shared_ptr<const WorkspaceNode> tree);
  const WorkspaceNode* root() const { return tree_.get(); }
  // The highlighted row, with the unsaved dot when dirty.
  void setCurrentFile(const std::optional<std::string>& path, bool dirty);

  bool isFolderExpanded(std::string_view path) const;
  void setFolderExpanded(const std::string& path, bool expanded);

  // Opens the new-item input (closing any earlier one); it takes the focus
  // now if its folder is in sight, else when the folder is opened.
  ExplorerNameInput* openNewItem(NewItem item);
  const std::optional<NewItem>& newItem() const { return newItem_; }
  ExplorerNameInput* newItemInput() const;
  void closeNewItem();

  // Replaces the node's row by the rename input, its display name selected.
  ExplorerNameInput* openRename(const WorkspaceNode& node);
  const std::optional<std::string>& renamePath() const { return renamePath_; }
  ExplorerNameInput* renameInput() const;
  void closeRename();

  bool isDragging() const { return press_ && press_->active; }
  // While a drag is active: the folder that would receive the file (the
  // root's path over the tree's empty area), nothing when over no folder.
  std::optional<std::string> dropTarget() const;
  ExplorerDragLabel* dragLabel() const;

  // Where things are, in viewport coordinates (empty when not listed), for
  // tests and for placing menus.
  const std::vector<ExplorerRow>& rows() const { return rows_; }
  QRect rowRect(std::string_view path) const;
  QRect newItemRect() const;
  QRect plusButtonRect(std::string_view folderPath) const;
  QRect dirtyDotRect() const;
  QString toolTipAt(QPoint viewportPos) const;
  bool showsEmptyHint() const;

 Q_SIGNALS:
  void openRequested(const std::string& path);
  // node is null on the empty area, which stands for the root folder.
  void contextMenuRequested(QPoint globalPos, const WorkspaceNode* node);
  void kindMenuRequested(const std::string& folder, QPoint globalPos);
  void moveRequested(const std::string& path, const std::string& destDir);

 protected:
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct Press {
    std::string path;
    std::string folder;  // where the file lies now
    QString name;
    ExplorerIcon icon = ExplorerIcon::document;
    QPoint at;
    bool active = false;
  };
  // A press on a folder row or its "+" waits for the release on the same spot.
  struct FolderPress {
    std::string path;
    bool plus = false;
  };
  static constexpr int kNoTarget = -2;
  static constexpr int kRootTarget = -1;

  ExplorerNameInput* makeInput(ExplorerIcon icon, const QString& placeholder);
  static void dismissInput(QPointer<ExplorerNameInput>& input);
  void rebuild();
  void layoutContent();
  void placeInputs();
  void placeInput(ExplorerNameInput* input, int row);
  int rowAt(QPoint viewportPos) const;
  int rowOf(std::string_view path) const;
  int newItemRow() const;
  QRect rowBox(int row) const;
  QRect plusBox(int row) const;
  QRect dotBox(int row) const;
  int contentHeight() const;
  int targetAt(QPoint viewportPos) const;
  void updateDrag(QPoint viewportPos);
  void endDrag();
  void paintRow(QPainter& painter, int index, const QRect& box);
  void paintDropTarget(QPainter& painter);
  void paintEmptyHint(QPainter& painter);

  const ThemeStore& theme_;
  std::shared_ptr<const WorkspaceNode> tree_;
  std::vector<ExplorerRow> rows_;
  std::unordered_set<std::string> collapsed_;
  std::optional<std::string> currentFile_;
  bool dirty_ = false;
  int hoverRow_ = -1;
  QPoint hoverPos_;

  std::optional<NewItem> newItem_;
  QPointer<ExplorerNameInput> newItemInput_;
  std::optional<std::string> renamePath_;
  QPointer<ExplorerNameInput> renameInput_;

  std::optional<Press> press_;
  std::optional<FolderPress> folderPress_;
  QPoint lastDragPos_;
  int dropRow_ = kNoTarget;
  QPointer<ExplorerDragLabel> dragLabel_;
};

}  // namespace plenk
