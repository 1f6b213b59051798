/*
 * Builds the workspace sidebar and turns requests from the tree and the buttons into
 * WorkspaceStore operations and DocumentCommands calls. sync rebuilds the title, page, tree and
 * foot from the store's state on every WorkspaceStore::changed, and applyTheme restyles on each
 * theme change. Asynchronous calls capture QPointers to the Explorer and to the waiting name
 * input, so a callback arriving after either is gone, or after the input was replaced, does
 * nothing. One menu (menu_) and one delete card are kept at a time; opening another first closes
 * the previous one.
 */
#include "editor/workspace/explorer/Explorer.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "editor/feedback/ModalCard.h"
#include "editor/feedback/NoticeStore.h"
#include "editor/model/SceneStore.h"
#include "editor/theme/ThemeStore.h"
#include "editor/workspace/DocumentCommands.h"
#include "editor/workspace/NativeDialogs.h"
#include "editor/workspace/WorkspaceStore.h"
#include "editor/workspace/explorer/ExplorerIcons.h"
#include "editor/workspace/explorer/ExplorerMenu.h"
#include "editor/workspace/explorer/ExplorerNameInput.h"
#include "editor/workspace/explorer/ExplorerStyleSheet.h"
#include "editor/workspace/explorer/ExplorerTree.h"
#include "editor/workspace/explorer/NewDiagramKinds.h"
#include "host/PathText.h"

namespace plenk {
namespace {

constexpr int kHeaderHeight = 40;
constexpr int kDeleteCardWidth = 320;

// The length is passed explicitly, so a string_view that is not null-terminated is read correctly.
QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A label that shows its text cut with an ellipsis when it does not fit,
// keeping the whole text as its text.
class ElidingLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // A minimum width of 0 lets the header squeeze the title instead of widening the sidebar.
  QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect box = contentsRect();
    // The text is elided at paint time against the current width, so a resize re-elides while
    // text() keeps the full title for titleText.
    painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
  }
};

QToolButton* iconButton(QWidget* parent, const char* objectName, const QString& tooltip) {
  auto* button = new QToolButton(parent);
  button->setObjectName(objectName);
  button->setToolTip(tooltip);
  // The button shows only an icon, so the tooltip doubles as its accessible name.
  button->setAccessibleName(tooltip);
  button->setIconSize(QSize(16, 16));
  button->setFixedSize(28, 28);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  // A click moves the focus here, so a name being typed is submitted first.
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

QPushButton* textButton(QWidget* parent, const char* objectName, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(objectName);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// A node reduced to what a menu entry needs after the tree it came from is gone.
WorkspaceNode detached(const WorkspaceNode& node) {
  // Only these four fields are carried over; everything else keeps its default, so a menu lambda
  // holding the copy does not depend on the tree.
  WorkspaceNode copy;
  copy.name = node.name;
  copy.path = node.path;
  copy.isDir = node.isDir;
  copy.diagramType = node.diagramType;
  return copy;
}

std::string rootTitle(const std::optional<std::string>& rootPath) {
  // With no folder open the title is the panel's own name; otherwise it is the root's last path
  // component, or the whole path when that component is empty.
  if (!rootPath) return "Explorer";
  std::string title = lastPathComponent(*rootPath);
  return readablePathText(title.empty() ? *rootPath : title);
}

}  // namespace

std::string libraryImportNotice(int imported) {
  // Counts of 0 or below give the "nothing new" text. 1 gives "Imported 1 asset into the
  // library.", and 3 gives "Imported 3 assets into the library."
  if (imported <= 0) return "No new assets - everything in that library is already here.";
  return "Imported " + std::to_string(imported) + " asset" + (imported == 1 ? "" : "s") + " into the library.";
}

Explorer::Explorer(WorkspaceStore& workspace, DocumentCommands& documents, SceneStore& scene, NoticeStore& notices,
                   NativeDialogs& dialogs, const ThemeStore& theme, QWidget* parent)
    : QWidget(parent),
      workspace_(workspace),
      documents_(documents),
      scene_(scene),
      notices_(notices),
      dialogs_(dialogs),
      theme_(theme) {
  // build runs before anything else, because sync and applyTheme both touch the widgets it
  // creates.
  build();
  connect(&workspace_, &WorkspaceStore::changed, this, &Explorer::sync);
  connect(&theme_, &ThemeStore::changed, this, &Explorer::applyTheme);
  // Only a change of the dirty flag reaches the tree. Other scene changes leave the current-file
  // mark alone.
  sceneSubscription_ = scene_.subscribe([this](const SceneState& before, const SceneState& after) {
    if (before.dirty != after.dirty) tree_->setCurrentFile(workspace_.state().currentFile, after.dirty);
  });
  applyTheme();
  sync();
}

Explorer::~Explorer() {
  // Tearing the widgets down moves the focus: a name field losing it must
  // not submit to an Explorer that is going away.
  for (ExplorerNameInput* input : {tree_->newItemInput(), tree_->renameInput()}) {
    if (input) input->disconnect(this);
  }
  // The tree's own signals are cut as well, for the same reason as the name inputs.
  tree_->disconnect(this);
  // The card's parent is the window, not this widget, so it would outlive the Explorer unless
  // deleted here.
  if (deleteCard_) {
    deleteCard_->removeEventFilter(this);
    delete deleteCard_;
  }
  // menu_ is a QPointer, so a menu that has already been destroyed reads as null and is skipped.
  if (menu_) delete menu_;
}

void Explorer::build() {
  setObjectName("explorer");
  setAttribute(Qt::WA_StyledBackground);

  panel_ = new QWidget(this);
  panel_->setObjectName("explorerPanel");
  auto* panelLayout = new QVBoxLayout(panel_);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(0);

  auto* header = new QWidget(panel_);
  header->setObjectName("explorerHeader");
  header->setAttribute(Qt::WA_StyledBackground);
  header->setFixedHeight(kHeaderHeight);
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(14, 0, 6, 0);
  headerLayout->setSpacing(2);
  title_ = new ElidingLabel("Explorer", header);
  title_->setObjectName("explorerTitle");
  // Stretch 1 gives the title all the header width the buttons leave.
  headerLayout->addWidget(title_, 1);
  newButton_ = iconButton(header, "explorerNewButton", "New diagram in root folder");
  headerLayout->addWidget(newButton_);
  collapseButton_ = iconButton(header, "explorerCollapseButton", "Collapse Explorer");
  headerLayout->addWidget(collapseButton_);
  panelLayout->addWidget(header);

  auto* body = new QWidget(panel_);
  body->setObjectName("explorerBody");
  // Two pages, the no-folder invitation and the tree; sync chooses between them.
  pages_ = new QStackedLayout(body);
  noFolderPage_ = new QWidget(body);
  noFolderPage_->setObjectName("explorerNoFolder");
  auto* noFolderLayout = new QVBoxLayout(noFolderPage_);
  noFolderLayout->setContentsMargins(14, 14, 14, 14);
  noFolderLayout->setSpacing(10);
  auto* noFolderText = new QLabel("No folder open.", noFolderPage_);
  noFolderText->setObjectName("explorerNoFolderText");
  noFolderLayout->addWidget(noFolderText);
  // The leading space separates the label from the folder icon that applyTheme sets.
  openFolderButton_ = textButton(noFolderPage_, "explorerOpenFolderButton", " Open folder");
  noFolderLayout->addWidget(openFolderButton_, 0, Qt::AlignLeft);
  noFolderLayout->addStretch(1);
  pages_->addWidget(noFolderPage_);
  tree_ = new ExplorerTree(theme_, body);
  pages_->addWidget(tree_);
  panelLayout->addWidget(body, 1);

  foot_ = new QWidget(panel_);
  foot_->setObjectName("explorerFoot");
  foot_->setAttribute(Qt::WA_StyledBackground);
  auto* footLayout = new QVBoxLayout(foot_);
  footLayout->setContentsMargins(0, 0, 0, 0);
  footLayout->setSpacing(0);
  error_ = new QLabel(foot_);
  error_->setObjectName("explorerError");
  error_->setWordWrap(true);
  footLayout->addWidget(error_);
  auto* footButtons = new QHBoxLayout();
  footButtons->setContentsMargins(10, 8, 10, 8);
  changeFolderButton_ = textButton(foot_, "explorerChangeFolderButton", "Change folder");
  footButtons->addWidget(changeFolderButton_);
  footButtons->addStretch(1);
  footLayout->addLayout(footButtons);
  panelLayout->addWidget(foot_);

  strip_ = new QWidget(this);
  strip_->setObjectName("explorerStrip");
  auto* stripLayout = new QVBoxLayout(strip_);
  stripLayout->setContentsMargins(7, 6, 7, 0);
  openButton_ = iconButton(strip_, "explorerOpenButton", "Open Explorer");
  stripLayout->addWidget(openButton_, 0, Qt::AlignHCenter);
  stripLayout->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel_);
  layout->addWidget(strip_);
  // The widget starts expanded, matching expanded_'s initial true: the strip is hidden and the
  // width is the expanded one.
  strip_->hide();
  setFixedWidth(kExpandedWidth);

  connect(collapseButton_, &QToolButton::clicked, this, [this] { setExpanded(false); });
  connect(openButton_, &QToolButton::clicked, this, [this] { setExpanded(true); });
  connect(openFolderButton_, &QPushButton::clicked, this, [this] { workspace_.openFolder(); });
  connect(changeFolderButton_, &QPushButton::clicked, this, [this] { workspace_.openFolder(); });
  connect(newButton_, &QToolButton::clicked, this, [this] {
    const WorkspaceNode* root = tree_->root();
    if (!root) return;
    // The menu opens 4 pixels below the button's bottom-left corner.
    const QPoint below = newButton_->mapToGlobal(QPoint(0, newButton_->height() + 4));
    showKindMenu(root->path, below);
  });
  connect(tree_, &ExplorerTree::openRequested, this, &Explorer::openFromTree);
  connect(tree_, &ExplorerTree::contextMenuRequested, this, &Explorer::showContextMenu);
  connect(tree_, &ExplorerTree::kindMenuRequested, this, &Explorer::showKindMenu);
  connect(tree_, &ExplorerTree::moveRequested, this, &Explorer::moveFile);
}

void Explorer::setExpanded(bool expanded) {
  // Returning early on no change means expandedChanged fires only on a real change.
  if (expanded == expanded_) return;
  expanded_ = expanded;
  panel_->setVisible(expanded);
  strip_->setVisible(!expanded);
  setFixedWidth(expanded ? kExpandedWidth : kCollapsedWidth);
  Q_EMIT expandedChanged(expanded);
}

QString Explorer::titleText() const { return title_->text(); }

ExplorerMenu* Explorer::openMenu() const { return menu_; }

ModalCard* Explorer::deleteCard() const { return deleteCard_; }

void Explorer::sync() {
  const WorkspaceState& state = workspace_.state();
  const bool open = state.rootPath.has_value();
  title_->setText(qtext(rootTitle(state.rootPath)));
  title_->setToolTip(open ? qtext(*state.rootPath) : QString());
  newButton_->setVisible(open);
  // Compared by pointer: setTree is called only when the store holds a different tree object from
  // the one shown.
  if (tree_->root() != state.tree.get()) tree_->setTree(state.tree);
  tree_->setCurrentFile(state.currentFile, scene_.state().dirty);
  pages_->setCurrentWidget(open ? static_cast<QWidget*>(tree_) : noFolderPage_);
  error_->setVisible(state.error.has_value());
  error_->setText(state.error ? qtext(*state.error) : QString());
  changeFolderButton_->setVisible(open);
  // The foot shows when a folder is open or an error exists. With no folder and no error it is
  // hidden.
  foot_->setVisible(open || state.error);
}

void Explorer::applyTheme() {
  const Palette& palette = theme_.palette();
  setStyleSheet(explorerStyleSheet(palette));
  newButton_->setIcon(explorerIcon(ExplorerIcon::plus, palette.text));
  collapseButton_->setIcon(explorerIcon(ExplorerIcon::collapseSidebar, palette.muted));
  openButton_->setIcon(explorerIcon(ExplorerIcon::expandSidebar, palette.muted));
  openFolderButton_->setIcon(explorerIcon(ExplorerIcon::folder, palette.text));
  // The open menu gets the same sheet directly, as popup gives every new menu.
  if (menu_) menu_->setStyleSheet(explorerStyleSheet(palette));
  // The tree reads the theme when it paints, so its viewport is repainted to pick up the new
  // palette.
  tree_->viewport()->update();
}

void Explorer::contextMenuEvent(QContextMenuEvent* event) {
  // The tree shows its own menus; nowhere else in the sidebar has one.
  event->accept();
}

void Explorer::popup(ExplorerMenu* menu, QPoint globalPos) {
  // Closing the previous menu first keeps at most one menu open and menu_ pointing at it.
  if (menu_) menu_->close();
  menu_ = menu;
  menu->setStyleSheet(explorerStyleSheet(theme_.palette()));
  menu->popupAt(globalPos);
}

void Explorer::showKindMenu(const std::string& folder, QPoint globalPos) {
  auto* menu = new ExplorerMenu(this);
  const Palette& palette = theme_.palette();
  for (const NewDiagramKind& kind : kNewDiagramKinds) {
    // The folder and the kind text are copied into the lambda, because the entry is clicked after
    // this call returns.
    QPushButton* entry = menu->addEntry(qtext(kind.label), [this, folder, type = std::string(kind.kind)] {
      startNewItem(folder, false, type);
    });
    entry->setIcon(explorerIcon(kindIcon(diagramKindOf(kind.kind)), palette.muted));
  }
  popup(menu, globalPos);
}

void Explorer::showContextMenu(QPoint globalPos, const WorkspaceNode* node) {
  const WorkspaceNode* root = tree_->root();
  if (!root) return;
  auto* menu = new ExplorerMenu(this);
  // A file node gets Open (Import for library files), Rename and Delete. A folder node, or empty
  // space (null node, meaning the root), gets the new-diagram kinds, New folder, Open file, and
  // Rename only for a real folder.
  if (node && !node->isDir) {
    // The node pointer belongs to the tree, which sync may replace before an entry is clicked. The
    // lambdas therefore hold a detached copy.
    const WorkspaceNode file = detached(*node);
    menu->addEntry(isLibraryFileName(file.path) ? "Import into library" : "Open",
                   [this, path = file.path] { openFromTree(path); });
    menu->addDivider();
    menu->addEntry("Rename", [this, file] { startRename(file); });
    menu->addEntry(
        "Delete", [this, file] { confirmDelete(file.path, nodeDisplayName(file)); }, true);
  } else {
    // A null node means a click on empty space, so new items go to the root folder.
    const std::string folder = node ? node->path : root->path;
    for (const NewDiagramKind& kind : kNewDiagramKinds) {
      menu->addEntry(qtext(newKindEntryLabel(kind)), [this, folder, type = std::string(kind.kind)] {
        startNewItem(folder, false, type);
      });
    }
    menu->addDivider();
    menu->addEntry("New folder", [this, folder] { startNewItem(folder, true, ""); });
    menu->addDivider();
    menu->addEntry("Open file\u2026", [this] { chooseAndOpen(); });
    if (node) {
      menu->addDivider();
      menu->addEntry("Rename", [this, copy = detached(*node)] { startRename(copy); });
    }
  }
  popup(menu, globalPos);
}

void Explorer::startNewItem(const std::string& dir, bool folder, const std::string& diagramType) {
  // The handlers use this as context, so they drop when the Explorer is destroyed.
  ExplorerNameInput* input = tree_->openNewItem({dir, folder, diagramType});
  connect(input, &ExplorerNameInput::submitted, this,
          [this, input](const QString& text) { submitNewItem(input, text); });
  connect(input, &ExplorerNameInput::cancelled, this, [this, input] {
    // Only the input that is still current closes the row; a cancel from a replaced input leaves a
    // newer one open.
    if (tree_->newItemInput() == input) tree_->closeNewItem();
  });
}

void Explorer::submitNewItem(ExplorerNameInput* input, const QString& text) {
  // Submissions from an input that is no longer the tree's new-item input are ignored.
  if (tree_->newItemInput() != input || !tree_->newItem()) return;
  // Copied, because closeNewItem in the finish callback may clear what newItem points at.
  const ExplorerTree::NewItem item = *tree_->newItem();
  const std::string name = text.trimmed().toStdString();
  // A name of only spaces, e.g. "   ", trims to empty and closes the row without creating
  // anything.
  if (name.empty()) {
    tree_->closeNewItem();
    return;
  }
  // The input stays busy until finish runs, on success or failure.
  input->setBusy(true);
  QPointer<Explorer> self(this);
  QPointer<ExplorerNameInput> waiting(input);
  // A failure keeps the input open with the text, for another try.
  auto finish = [self, waiting](const std::optional<std::string>& failure) {
    // finish acts only if the Explorer and the input both still exist and the input is still the
    // current new-item input.
    if (!self || !waiting || self->tree_->newItemInput() != waiting) return;
    waiting->setBusy(false);
    if (failure) waiting->showFailure(qtext(*failure));
    else self->tree_->closeNewItem();
  };
  if (item.folder) {
    workspace_.createFolder(item.dir, name, [finish](const Result<std::string>& result) {
      finish(result.ok() ? std::nullopt : std::optional(result.error()));
    });
    return;
  }
  // An empty type falls back to Freestyle's kind text.
  const std::string kind = item.diagramType.empty() ? std::string(diagramKindText(DiagramKind::Freestyle)) : item.diagramType;
  documents_.newDocument(item.dir, name, kind, std::string(kCrowsFootText),
                         [finish](const Result<std::optional<std::string>>& result) {
                           // Cancelled at the save-changes prompt: the user let it go.
                           finish(result.ok() ? std::nullopt : std::optional(result.error()));
                         });
}

void Explorer::startRename(const WorkspaceNode& node) {
  ExplorerNameInput* input = tree_->openRename(node);
  // The shown name is stored on the input, so submitRename can tell an unchanged name from a real
  // rename.
  const std::string displayName = nodeDisplayName(node);
  connect(input, &ExplorerNameInput::submitted, this,
          [this, input](const QString& text) { submitRename(input, text); });
  connect(input, &ExplorerNameInput::cancelled, this, [this, input] {
    if (tree_->renameInput() == input) tree_->closeRename();
  });
  input->setProperty("displayName", qtext(displayName));
  // A name that is not valid text is offered as "caf\xE9"; what the user
  // leaves of those bytes stays the same bytes.
  input->setProperty("keepsBytes", hasEscapedBytes(node.name));
}

void Explorer::submitRename(ExplorerNameInput* input, const QString& text) {
  if (tree_->renameInput() != input || !tree_->renamePath()) return;
  const std::string path = *tree_->renamePath();
  const QString name = text.trimmed();
  // An empty or unchanged name closes without renaming. With "Plan" shown, submitting " Plan "
  // trims to "Plan" and just closes.
  if (name.isEmpty() || name == input->property("displayName").toString()) {
    tree_->closeRename();
    return;
  }
  input->setBusy(true);
  QPointer<Explorer> self(this);
  QPointer<ExplorerNameInput> waiting(input);
  std::string newName = name.toStdString();
  // For names shown with escaped bytes, the readable text is turned back into path text before
  // renaming.
  if (input->property("keepsBytes").toBool()) newName = pathTextFromReadable(newName);
  workspace_.renameEntry(path, newName, [self, waiting](const Result<std::string>& result) {
    if (!self || !waiting || self->tree_->renameInput() != waiting) return;
    waiting->setBusy(false);
    if (result.ok()) self->tree_->closeRename();
    else waiting->showFailure(qtext(result.error()));
  });
}

void Explorer::openFromTree(const std::string& path) {
  QPointer<Explorer> self(this);
  // Failures become notices. A successful library import reports its count, and other opened kinds
  // say nothing.
  documents_.openAnyFile(path, [self](const Result<OpenedFile>& result) {
    if (!self) return;
    if (!result.ok()) {
      self->notices_.notify(result.error());
      return;
    }
    if (result->kind == OpenedFile::Kind::library) self->notices_.notify(libraryImportNotice(result->imported));
  });
}

void Explorer::chooseAndOpen() {
  QPointer<Explorer> self(this);
  // An empty path means the chooser was dismissed, so nothing is opened.
  documents_.chooseDocumentFile([self](const std::optional<std::string>& path) {
    if (self && path) self->openFromTree(*path);
  });
}

void Explorer::moveFile(const std::string& path, const std::string& destDir) {
  QPointer<Explorer> self(this);
  workspace_.moveEntry(path, destDir, [self](const Result<std::string>& result) {
    // Move failures go to a message box, not a notice.
    if (self && !result.ok()) self->dialogs_.message(result.error());
  });
}

void Explorer::confirmDelete(const std::string& path, const std::string& displayName) {
  // An open card is first dismissed as cancelled, so only one card and one pending path exist.
  if (deleteCard_) finishDelete(false);
  deletePath_ = path;
  // Parented to the window so the card covers the whole window, not just the sidebar.
  auto* card = new ModalCard(window(), theme_, kDeleteCardWidth);
  card->setObjectName("explorerDeleteCard");
  card->addTitle("Delete diagram?");
  card->addText("\u201C" + qtext(displayName) + "\u201D will be permanently deleted. This can\u2019t be undone.");
  QHBoxLayout* buttons = card->addButtonRow();
  QPushButton* cancel = card->makeButton("Cancel", ModalCard::ButtonKind::plain);
  QPushButton* remove = card->makeButton("Delete", ModalCard::ButtonKind::danger);
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addWidget(remove);
  connect(cancel, &QPushButton::clicked, this, [this] { finishDelete(false); });
  connect(remove, &QPushButton::clicked, this, [this] { finishDelete(true); });
  connect(card, &ModalCard::backdropPressed, this, [this] { finishDelete(false); });
  // The filter catches Escape on the card; eventFilter handles it.
  card->installEventFilter(this);
  deleteCard_ = card;
  // A plain pointer alongside the QPointer, cleared by finishDelete; eventFilter compares against
  // it.
  deleteCardObject_ = card;
  card->open();
  // Focus starts on Cancel rather than Delete.
  cancel->setFocus(Qt::OtherFocusReason);
}

bool Explorer::eventFilter(QObject* watched, QEvent* event) {
  // Compared as plain objects: the card may be half torn down when it sends events.
  if (deleteCardObject_ && watched == deleteCardObject_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    finishDelete(false);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void Explorer::finishDelete(bool confirmed) {
  // A second call, e.g. the backdrop and then Escape, finds no card and does nothing.
  if (!deleteCard_) return;
  ModalCard* card = deleteCard_;
  // Both pointers are cleared before closing, so events sent while the card closes no longer match
  // it in eventFilter.
  deleteCard_ = nullptr;
  deleteCardObject_ = nullptr;
  card->removeEventFilter(this);
  card->close();
  // deleteLater because this can run inside the card's own button click.
  card->deleteLater();
  // The pending path is taken out and deletePath_ left empty, whether or not the delete goes
  // ahead.
  const std::string path = std::exchange(deletePath_, std::string());
  if (!confirmed) return;
  QPointer<Explorer> self(this);
  workspace_.deleteFile(path, [self](const Result<Nothing>& result) {
    if (self && !result.ok()) self->dialogs_.message(result.error());
  });
}

}  // namespace plenk
