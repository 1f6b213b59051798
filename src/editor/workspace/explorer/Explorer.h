#pragma once
// The Explorer: the left sidebar of the main window. Expanded it is 260
// pixels wide with a header (the workspace's name, "+" for a new diagram in
// the root folder, collapse), the workspace tree or the invitation to open a
// folder, and a foot with the last error and "Change folder". Collapsed it
// is a 44-pixel strip with the one button that opens it again.
//
// The tree's requests become workspace operations and document commands
// here; their failures go where the user looks for them: the red "!" of a
// name input, a notice, or a message box for moves and deletes.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Subscription.h"

class QLabel;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace plenk {

class DocumentCommands;
class ExplorerMenu;
class ExplorerNameInput;
class ExplorerTree;
class ModalCard;
class NativeDialogs;
class NoticeStore;
class SceneStore;
class ThemeStore;
class WorkspaceStore;
struct WorkspaceNode;

class Explorer : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kExpandedWidth = 260;
  static constexpr int kCollapsedWidth = 44;

  Explorer(WorkspaceStore& workspace, DocumentCommands& documents, SceneStore& scene, NoticeStore& notices,
           NativeDialogs& dialogs, const ThemeStore& theme, QWidget* parent = nullptr);
  ~Explorer() override;

  bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded);

  ExplorerTree* tree() const { return tree_; }
  // The header's title, unshortened (the label shows it cut to fit).
  QString titleText() const;
  // The menu that is open, if any.
  ExplorerMenu* openMenu() const;
  // The delete confirmation while it is open.
  ModalCard* deleteCard() const;

  // What the tree and the buttons ask for; public so the shell's own
  // controls can ask the same.
  void showKindMenu(const std::string& folder, QPoint globalPos);
  void showContextMenu(QPoint globalPos, const WorkspaceNode* node);
  void startNewItem(const std::string& dir, bool folder, const std::string& diagramType);
  void startRename(const WorkspaceNode& node);
  void openFromTree(const std::string& path);
  void moveFile(const std::string& path, const std::string& destDir);
  void confirmDelete(const std::string& path, const std::string& displayName);

 Q_SIGNALS:
  void expandedChanged(bool expanded);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void sync();
  void applyTheme();
  void popup(ExplorerMenu* menu, QPoint globalPos);
  void submitNewItem(ExplorerNameInput* input, const QString& text);
  void submitRename(ExplorerNameInput* input, const QString& text);
  void chooseAndOpen();
  void finishDelete(bool confirmed);

  WorkspaceStore& workspace_;
  DocumentCommands& documents_;
  SceneStore& scene_;
  NoticeStore& notices_;
  NativeDialogs& dialogs_;
  const ThemeStore& theme_;
  Subscription sceneSubscription_;

  bool expanded_ = true;
  QWidget* panel_ = nullptr;
  QWidget* strip_ = nullptr;
  QLabel* title_ = nullptr;
  QToolButton* newButton_ = nullptr;
  QToolButton* collapseButton_ = nullptr;
  QToolButton* openButton_ = nullptr;
  QStackedLayout* pages_ = nullptr;
  QWidget* noFolderPage_ = nullptr;
  QPushButton* openFolderButton_ = nullptr;
  ExplorerTree* tree_ = nullptr;
  QWidget* foot_ = nullptr;
  QLabel* error_ = nullptr;
  QPushButton* changeFolderButton_ = nullptr;

  QPointer<ExplorerMenu> menu_;
  QPointer<ModalCard> deleteCard_;
  QObject* deleteCardObject_ = nullptr;
  std::string deletePath_;
};

// The notice after importing a library from the tree.
std::string libraryImportNotice(int imported);

}  // namespace plenk
