/*
 * Drives a real Explorer widget over a temporary workspace on disk, read through the real host
 * command chain. Tests send synthetic mouse, key, focus and context-menu events straight to the
 * tree's viewport and its inputs. Host work such as reading the tree and creating, renaming,
 * moving or deleting finishes later, so tests block in the event loop with waitUntil until the
 * expected state appears. Dialogs are faked so choices are preset and message boxes land in a
 * list. The theme uses a fixed light system scheme so painted colours can be compared with the
 * palette.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>

#include "../../../host/TempFolder.h"
#include "../../shell/WidgetsApp.h"
#include "editor/feedback/ModalCard.h"
#include "editor/feedback/NoticeStore.h"
#include "editor/feedback/PromptStore.h"
#include "editor/model/SceneStore.h"
#include "editor/theme/ThemeStore.h"
#include "editor/workspace/DocumentCommands.h"
#include "editor/workspace/NativeDialogs.h"
#include "editor/workspace/WorkspaceHost.h"
#include "editor/workspace/WorkspaceStore.h"
#include "editor/workspace/explorer/Explorer.h"
#include "editor/workspace/explorer/ExplorerDragLabel.h"
#include "editor/workspace/explorer/ExplorerMenu.h"
#include "editor/workspace/explorer/ExplorerNameInput.h"
#include "editor/workspace/explorer/ExplorerTree.h"
#include "host/CommandBridge.h"
#include "host/HostCommands.h"
#include "host/PathText.h"
#include "host/PendingOpen.h"
#include "platform/storage/LocalStorage.h"

namespace plenk {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Each dialog answers at once from preset values. saveFile always declines, and message texts are
// collected for assertions.
class FakeDialogs : public NativeDialogs {
 public:
  std::optional<std::string> chosenFolder;
  std::optional<std::string> chosenFile;
  std::vector<std::string> messages;

  void chooseFolder(PathChosen done) override { done(chosenFolder); }
  void openFile(const std::optional<std::string>&, const std::vector<FileFilter>&, PathChosen done) override {
    done(chosenFile);
  }
  void saveFile(const std::string&, const std::vector<FileFilter>&, PathChosen done) override { done(std::nullopt); }
  void message(const std::string& text) override { messages.push_back(text); }
};

// A fixed light system scheme makes the default theme light, so the palette pixel checks do not
// depend on the machine.
class LightSystem : public SystemScheme {
 public:
  bool prefersDark() const override { return false; }
};

// Builds a minimal document text of a given kind. The kind is spliced into the JSON unescaped, so
// it must not hold quotes.
std::string document(const char* kind) {
  return std::string(R"({"type": "plenk", "version": 1, "diagramType": ")") + kind +
         R"(", "elements": [], "appState": {}})";
}

// There is no timeout: WaitForMoreEvents sleeps until something arrives, and a condition that
// never holds hangs the test.
template <typename Done>
void waitUntil(Done done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A workspace on disk, read through the real host commands, shown in an
// Explorer in a window:
//   Alpha/inner/deep.plenk  Alpha/mid.plenk  beta.plenk  shapes.plenklib
class ExplorerTest : public ::testing::Test {
 protected:
  // The tree is written before any workspace is opened, so each test chooses when the explorer
  // reads it. The explorer sits at the left of a horizontal layout with a stretch after it, so its
  // own width of 260 or 44 is what gets measured, not the window's.
  void SetUp() override {
    testing::widgetsApp();
    folder.write("Alpha/inner/deep.plenk", document("mindmap"));
    folder.write("Alpha/mid.plenk", document("er"));
    folder.write("beta.plenk", document("flowchart"));
    folder.write("shapes.plenklib", R"({"type": "plenklib", "version": 1, "name": "s", "assets": []})");
    window = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The window owns the explorer through its parent, so the raw pointer stays valid as long as
    // window does.
    explorer = new Explorer(workspace, documents, scene, notices, dialogs, theme, window.get());
    layout->addWidget(explorer);
    layout->addStretch(1);
    window->resize(700, 600);
    window->show();
    // Shown and laid out before any test measures row geometry.
    QApplication::processEvents();
  }

  // openFolderAt and refreshTree report completion through a callback; these helpers block until
  // it has run.
  void openWorkspace() {
    bool done = false;
    workspace.openFolderAt(folder.text(), [&] { done = true; });
    waitUntil([&] { return done; });
  }
  void refresh() {
    bool done = false;
    workspace.refreshTree([&] { done = true; });
    waitUntil([&] { return done; });
  }

  std::string path(const std::string& relative) const { return folder.text(relative); }
  ExplorerTree* tree() const { return explorer->tree(); }
  QWidget* viewport() const { return tree()->viewport(); }
  QPoint rowCentre(const std::string& relative) const { return tree()->rowRect(path(relative)).center(); }
  // rowRect is empty for a row that is not listed, which is what this relies on.
  bool listed(const std::string& relative) const { return !tree()->rowRect(path(relative)).isEmpty(); }

  // The listed rows: paths relative to the workspace, "+" for the new item.
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    const std::string prefix = folder.text() + "/";
    for (const ExplorerRow& row : tree()->rows()) {
      // Paths are made relative to the root with forward slashes, so expectations read the same on
      // every system.
      names.push_back(row.node ? fs::path(row.node->path).lexically_relative(folder.root()).generic_string() : "+");
    }
    return names;
  }

  // Events go straight to the viewport, with the global position computed from it, so no
  // window-system input is involved.
  void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, pos, viewport()->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &event);
  }
  void press(QPoint pos) { mouse(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton); }
  void moveTo(QPoint pos) { mouse(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton); }
  void release(QPoint pos) { mouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton); }
  void click(QPoint pos) {
    press(pos);
    release(pos);
  }
  // A real right click is press, context-menu event, release; the menu it opened is returned, or
  // null if none opened.
  ExplorerMenu* rightClick(QPoint pos) {
    mouse(QEvent::MouseButtonPress, pos, Qt::RightButton, Qt::RightButton);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport()->mapToGlobal(pos));
    QApplication::sendEvent(viewport(), &event);
    mouse(QEvent::MouseButtonRelease, pos, Qt::RightButton, Qt::NoButton);
    return explorer->openMenu();
  }
  // A point near the bottom of the viewport, below the last row of this small tree.
  QPoint emptyArea() const { return QPoint(100, viewport()->height() - 10); }

  // Replaces the text and presses Return, the submit key of the name inputs.
  void type(QLineEdit* field, const QString& text) {
    field->setText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
  }
  void escape(QLineEdit* field) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(field, &key);
  }

  // Grabs the viewport as painted and reads one pixel, so colour checks see what is actually
  // drawn.
  QColor pixelAt(QPoint pos) const { return viewport()->grab().toImage().pixelColor(pos); }

  // Members are built in declaration order, and each takes the ones above it: commands needs
  // pending, bridge needs commands, host needs bridge, the stores need host, dialogs and scene.
  // Reordering these lines would hand a member one that is not yet built.
  TempFolder folder;
  PendingOpen pending;
  HostCommands commands{pending};
  CommandBridge bridge{commands};
  WorkspaceHost host{&bridge};
  FakeDialogs dialogs;
  SceneStore scene;
  WorkspaceStore workspace{host, dialogs, scene};
  PromptStore prompts;
  DocumentCommands documents{scene, workspace, host, prompts, dialogs};
  NoticeStore notices;
  MemoryStorage storage;
  LightSystem system;
  ThemeStore theme{storage, system};
  // Declared after the stores, window is destroyed before them, so the explorer is gone before
  // anything it refers to.
  std::unique_ptr<QWidget> window;
  Explorer* explorer = nullptr;
};

TEST_F(ExplorerTest, WithoutAFolderInvitesToOpenOne) {
  EXPECT_EQ(explorer->titleText(), "Explorer");
  // 260 is the expanded width; the collapsed strip in the last test is 44.
  EXPECT_EQ(explorer->width(), 260);
  auto* open = explorer->findChild<QPushButton*>("explorerOpenFolderButton");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->text(), " Open folder");
  EXPECT_TRUE(open->isVisible());
  EXPECT_FALSE(tree()->isVisible());
  EXPECT_FALSE(explorer->findChild<QToolButton*>("explorerNewButton")->isVisible());
  EXPECT_FALSE(explorer->findChild<QWidget*>("explorerFoot")->isVisible());
}

TEST_F(ExplorerTest, OpenAndChangeFolderButtonsChooseTheWorkspace) {
  dialogs.chosenFolder = folder.text();
  explorer->findChild<QPushButton*>("explorerOpenFolderButton")->click();
  waitUntil([&] { return tree()->isVisible(); });
  EXPECT_TRUE(listed("beta.plenk"));
  // beta is made current and then the folder changes to Alpha, which does not contain it.
  workspace.setCurrentFile(path("beta.plenk"));

  dialogs.chosenFolder = path("Alpha");
  explorer->findChild<QPushButton*>("explorerChangeFolderButton")->click();
  // The folder change finishes later, so the test waits on the title.
  waitUntil([&] { return explorer->titleText() == "Alpha"; });
  EXPECT_TRUE(listed("Alpha/mid.plenk"));
  // The open document stays open, its row simply absent.
  EXPECT_EQ(workspace.state().currentFile, path("beta.plenk"));
  EXPECT_FALSE(listed("beta.plenk"));
}

TEST_F(ExplorerTest, ShowsTheTreeWithTheFolderAsTitle) {
  openWorkspace();
  EXPECT_EQ(explorer->titleText().toStdString(), folder.root().filename().string());
  EXPECT_EQ(explorer->findChild<QLabel*>("explorerTitle")->toolTip().toStdString(), folder.text());
  EXPECT_TRUE(tree()->isVisible());
  EXPECT_EQ(explorer->findChild<QToolButton*>("explorerNewButton")->toolTip(), "New diagram in root folder");
  EXPECT_TRUE(explorer->findChild<QPushButton*>("explorerChangeFolderButton")->isVisible());
  EXPECT_FALSE(explorer->findChild<QLabel*>("explorerError")->isVisible());
  EXPECT_EQ(listing(), (std::vector<std::string>{"Alpha", "Alpha/inner", "Alpha/inner/deep.plenk", "Alpha/mid.plenk",
                                                 "beta.plenk", "shapes.plenklib"}));
  EXPECT_FALSE(tree()->showsEmptyHint());
  // Rows sit one under the other, with their tooltips.
  EXPECT_EQ(tree()->rowRect(path("Alpha/inner")).top(), tree()->rowRect(path("Alpha")).bottom() + 1);
  EXPECT_EQ(tree()->toolTipAt(rowCentre("beta.plenk")).toStdString(), path("beta.plenk"));
  // The plus button on a folder row has its own tooltip, not the row's path.
  EXPECT_EQ(tree()->toolTipAt(tree()->plusButtonRect(path("Alpha")).center()), "New diagram");
}

TEST_F(ExplorerTest, AnEmptyWorkspaceShowsTheHint) {
  fs::remove_all(folder.root() / "Alpha");
  fs::remove(folder.root() / "beta.plenk");
  fs::remove(folder.root() / "shapes.plenklib");
  openWorkspace();
  EXPECT_TRUE(tree()->rows().empty());
  EXPECT_TRUE(tree()->showsEmptyHint());
}

TEST_F(ExplorerTest, AFailedTreeReadShowsTheErrorBandAndKeepsTheTree) {
  openWorkspace();
  // Removing the whole workspace folder makes the refresh fail.
  fs::remove_all(folder.root());
  refresh();
  auto* error = explorer->findChild<QLabel*>("explorerError");
  EXPECT_TRUE(error->isVisible());
  EXPECT_FALSE(error->text().isEmpty());
  EXPECT_TRUE(listed("beta.plenk"));
}

TEST_F(ExplorerTest, CurrentRowIsHighlightedAndMarkedWhileUnsaved) {
  openWorkspace();
  workspace.setCurrentFile(path("beta.plenk"));
  const QRect row = tree()->rowRect(path("beta.plenk"));
  // x = 8 lies inside the current row's highlight band, which is painted in accentSoft.
  EXPECT_EQ(pixelAt(QPoint(8, row.center().y())), theme.palette().accentSoft);
  EXPECT_TRUE(tree()->dirtyDotRect().isEmpty());

  scene.setElements(ElementList());  // any edit makes the document dirty
  const QRect dot = tree()->dirtyDotRect();
  ASSERT_FALSE(dot.isEmpty());
  EXPECT_TRUE(row.contains(dot));
  EXPECT_EQ(tree()->toolTipAt(dot.center()), "Unsaved");
  // The unsaved dot is painted in the warn colour inside the current row.
  EXPECT_EQ(pixelAt(dot.center()), theme.palette().warn);

  // The colours follow the theme.
  theme.setPref(ThemePref::dark);
  // After the theme switch, repainting uses the dark palette with nothing reopened.
  EXPECT_EQ(pixelAt(QPoint(8, row.center().y())), paletteFor(ThemeName::dark).accentSoft);

  scene.markSaved();
  EXPECT_TRUE(tree()->dirtyDotRect().isEmpty());
  // Another row is plain.
  EXPECT_NE(pixelAt(QPoint(8, rowCentre("Alpha/mid.plenk").y())), theme.palette().accentSoft);
}

TEST_F(ExplorerTest, FoldersKeepTheirExpansionAcrossRefreshes) {
  openWorkspace();
  // A click on a folder row toggles it.
  click(rowCentre("Alpha/inner"));
  EXPECT_FALSE(tree()->isFolderExpanded(path("Alpha/inner")));
  EXPECT_FALSE(listed("Alpha/inner/deep.plenk"));
  folder.write("Alpha/inner/other.plenk", document("er"));
  folder.mkdir("Zeta");
  refresh();
  EXPECT_EQ(listing(), (std::vector<std::string>{"Alpha", "Alpha/inner", "Alpha/mid.plenk", "Zeta", "beta.plenk",
                                                 "shapes.plenklib"}));
  // New folders start expanded; a click opens the closed one again.
  EXPECT_TRUE(tree()->isFolderExpanded(path("Zeta")));
  click(rowCentre("Alpha/inner"));
  EXPECT_TRUE(listed("Alpha/inner/other.plenk"));
}

TEST_F(ExplorerTest, KindMenuOpensBelowThePlusAndStartsANewDiagram) {
  openWorkspace();
  auto* plus = explorer->findChild<QToolButton*>("explorerNewButton");
  plus->click();
  ExplorerMenu* menu = explorer->openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->entryTexts(),
            (QStringList{"Freestyle", "Flow chart", "Class diagram", "ER diagram", "Mind map"}));
  // The kind menu opens 4 pixels below the toolbar plus, at its left edge.
  EXPECT_EQ(menu->pos(), plus->mapToGlobal(QPoint(0, plus->height() + 4)));

  ASSERT_TRUE(menu->trigger("Flow chart"));
  QApplication::processEvents();
  // Triggering an entry closes the menu.
  EXPECT_EQ(explorer->openMenu(), nullptr);
  ASSERT_TRUE(tree()->newItem());
  // The toolbar plus makes the new item in the workspace root.
  EXPECT_EQ(tree()->newItem()->dir, folder.text());
  EXPECT_EQ(tree()->newItem()->diagramType, "flowchart");
  EXPECT_EQ(listing().front(), "+");
  ExplorerNameInput* input = tree()->newItemInput();
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->isVisible());
  EXPECT_EQ(input->field()->placeholderText(), "diagram-name");
  // Left edge 8 is the file indent at depth 0, the same value explorerRows gives the new item.
  EXPECT_EQ(input->geometry().left(), 8);

  // Surrounding spaces are trimmed, so "  plan  " creates plan.plenk, which then becomes the
  // current file.
  type(input->field(), "  plan  ");
  waitUntil([&] { return !tree()->newItem(); });
  EXPECT_EQ(workspace.state().currentFile, path("plan.plenk"));
  // The chosen kind is written into the new file.
  EXPECT_NE(folder.read("plan.plenk").find("\"flowchart\""), std::string::npos);
  waitUntil([&] { return listed("plan.plenk"); });
}

TEST_F(ExplorerTest, AFoldersPlusExpandsItAndOpensTheKindMenuForIt) {
  openWorkspace();
  // Alpha is collapsed first, so the plus must expand it.
  click(rowCentre("Alpha"));
  ASSERT_FALSE(tree()->isFolderExpanded(path("Alpha")));
  const QRect plus = tree()->plusButtonRect(path("Alpha"));
  click(plus.center());
  EXPECT_TRUE(tree()->isFolderExpanded(path("Alpha")));
  ExplorerMenu* menu = explorer->openMenu();
  ASSERT_NE(menu, nullptr);
  // A folder's plus places its menu 5 pixels below its rectangle, in viewport coordinates mapped
  // to global, unlike the toolbar's 4.
  EXPECT_EQ(menu->pos(), viewport()->mapToGlobal(plus.bottomLeft() + QPoint(0, 5)));
  menu->trigger("Mind map");
  ASSERT_TRUE(tree()->newItem());
  EXPECT_EQ(tree()->newItem()->dir, path("Alpha"));
  EXPECT_EQ(tree()->newItem()->diagramType, "mindmap");
}

TEST_F(ExplorerTest, ContextMenusOfFilesFoldersAndTheEmptyArea) {
  openWorkspace();
  // Entries of the folder-level menu, with "-" as a separator. A folder row adds Rename, which the
  // empty area, standing for the root, does not have.
  const QStringList folderEntries = {"New freestyle", "New flow chart", "New class diagram", "New er diagram",
                                     "New mind map",  "-",              "New folder",        "-",
                                     "Open file\u2026"};
  struct Case {
    const char* where;
    QPoint at;
    QStringList entries;
  };
  const std::vector<Case> cases = {
      {"document", rowCentre("beta.plenk"), {"Open", "-", "Rename", "Delete"}},
      {"library", rowCentre("shapes.plenklib"), {"Import into library", "-", "Rename", "Delete"}},
      {"folder", rowCentre("Alpha"), folderEntries + QStringList{"-", "Rename"}},
      {"empty area", emptyArea(), folderEntries},
  };
  for (const Case& c : cases) {
    ExplorerMenu* menu = rightClick(c.at);
    ASSERT_NE(menu, nullptr) << c.where;
    EXPECT_EQ(menu->entryTexts(), c.entries) << c.where;
    // Context menus open at the click point.
    EXPECT_EQ(menu->pos(), viewport()->mapToGlobal(c.at)) << c.where;
    for (QPushButton* entry : menu->findChildren<QPushButton*>()) {
      // Only Delete carries the danger property.
      EXPECT_EQ(entry->property("danger").toBool(), entry->text() == "Delete") << c.where;
    }
    menu->close();
    QApplication::processEvents();
  }
  // Opening one menu closes the other.
  rightClick(rowCentre("beta.plenk"));
  QPointer<ExplorerMenu> first = explorer->openMenu();
  explorer->findChild<QToolButton*>("explorerNewButton")->click();
  QApplication::processEvents();
  // The first menu may be deleted or only hidden. The QPointer turns null if it was deleted, so
  // either outcome counts as closed.
  EXPECT_TRUE(!first || !first->isVisible());
  // Five entries means the kind menu is the one now open.
  EXPECT_EQ(explorer->openMenu()->entryTexts().size(), 5);
}

TEST_F(ExplorerTest, NewItemInputsSubmitCancelAndFail) {
  openWorkspace();
  // A snapshot of the root's names, to show later that nothing was written.
  const auto before = folder.names();

  // Empty or blank names and Escape close the input without touching the disk.
  for (const QString& text : {QString(""), QString("   ")}) {
    rightClick(emptyArea())->trigger("New folder");
    ASSERT_NE(tree()->newItemInput(), nullptr);
    EXPECT_EQ(tree()->newItemInput()->field()->placeholderText(), "folder-name");
    type(tree()->newItemInput()->field(), text);
    // No new item left means the input closed.
    EXPECT_FALSE(tree()->newItem());
  }
  rightClick(emptyArea())->trigger("New freestyle");
  tree()->newItemInput()->field()->setText("kept");
  escape(tree()->newItemInput()->field());
  EXPECT_FALSE(tree()->newItem());
  EXPECT_EQ(folder.names(), before);

  // A name the host refuses keeps the input with a red "!".
  rightClick(emptyArea())->trigger("New folder");
  ExplorerNameInput* input = tree()->newItemInput();
  // "Alpha" already exists in the root, so the host refuses it. The failure arrives later, hence
  // the wait.
  type(input->field(), "Alpha");
  waitUntil([&] { return !input->failure().isEmpty(); });
  EXPECT_TRUE(input->failureMark()->isVisible());
  EXPECT_EQ(input->failureMark()->text(), "!");
  EXPECT_NE(input->failure().indexOf("exists"), -1) << input->failure().toStdString();
  // The same input stays, with the refused text kept for correction.
  EXPECT_EQ(tree()->newItemInput(), input);
  EXPECT_EQ(input->field()->text(), "Alpha");

  // Corrected, it goes through.
  type(input->field(), "Gamma");
  waitUntil([&] { return !tree()->newItem(); });
  EXPECT_TRUE(fs::is_directory(folder / "Gamma"));
  EXPECT_TRUE(listed("Gamma"));
}

TEST_F(ExplorerTest, LeavingTheFieldSubmitsIt) {
  openWorkspace();
  // The window is made active so the field can really take focus; hasFocus is false in an inactive
  // window.
  QApplication::setActiveWindow(window.get());
  rightClick(rowCentre("Alpha"))->trigger("New folder");
  ExplorerNameInput* input = tree()->newItemInput();
  ASSERT_TRUE(input->field()->hasFocus());
  input->field()->setText("Sub");
  // The field's own text menu, or another program, takes the focus without a submit.
  for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(input->field(), &out);
    // isBusy false means no submit was started.
    EXPECT_FALSE(input->isBusy()) << reason;
  }
  // A press on a file keeps the field; one on a folder leaves it.
  press(rowCentre("beta.plenk"));
  EXPECT_TRUE(input->field()->hasFocus());
  press(rowCentre("Alpha/inner"));
  // The submit goes to Alpha, where the input was opened, not to the folder that was pressed.
  waitUntil([&] { return fs::is_directory(folder / "Alpha/Sub") && !tree()->newItem(); });
}

TEST_F(ExplorerTest, ANewItemInACollapsedFolderWaitsUnseen) {
  openWorkspace();
  click(rowCentre("Alpha"));
  rightClick(rowCentre("Alpha"))->trigger("New class diagram");
  // Starting a new item in a collapsed folder does not expand it.
  EXPECT_FALSE(tree()->isFolderExpanded(path("Alpha")));
  ASSERT_TRUE(tree()->newItem());
  ExplorerNameInput* input = tree()->newItemInput();
  EXPECT_FALSE(input->isVisible());
  EXPECT_TRUE(tree()->newItemRect().isEmpty());

  click(rowCentre("Alpha"));
  EXPECT_TRUE(input->isVisible());
  EXPECT_EQ(tree()->newItemRect().top(), tree()->rowRect(path("Alpha")).bottom() + 1);
  // 14 + 8: one depth step plus the file indent, the indent of a file at depth 1.
  EXPECT_EQ(input->geometry().left(), 14 + 8);
  type(input->field(), "classes");
  waitUntil([&] { return workspace.state().currentFile == path("Alpha/classes.plenk"); });
  // A class diagram is stored with the diagram type "object".
  EXPECT_NE(folder.read("Alpha/classes.plenk").find("\"object\""), std::string::npos);
}

TEST_F(ExplorerTest, RenamingKeepsUnchangedNamesAndFollowsTheCurrentFile) {
  openWorkspace();
  workspace.setCurrentFile(path("beta.plenk"));
  rightClick(rowCentre("beta.plenk"))->trigger("Rename");
  ExplorerNameInput* input = tree()->renameInput();
  ASSERT_NE(input, nullptr);
  // The field holds the name without its extension, fully selected.
  EXPECT_EQ(input->field()->text(), "beta");
  EXPECT_EQ(input->field()->selectedText(), "beta");
  // The input sits one pixel below the row's top.
  EXPECT_EQ(input->geometry().top(), tree()->rowRect(path("beta.plenk")).top() + 1);

  // The same name, or none, closes the input without asking the host.
  type(input->field(), " beta ");
  EXPECT_EQ(tree()->renameInput(), nullptr);
  rightClick(rowCentre("beta.plenk"))->trigger("Rename");
  type(tree()->renameInput()->field(), "");
  EXPECT_EQ(tree()->renameInput(), nullptr);

  rightClick(rowCentre("beta.plenk"))->trigger("Rename");
  type(tree()->renameInput()->field(), "roadmap");
  // Renaming the current file makes the renamed path current.
  waitUntil([&] { return workspace.state().currentFile == path("roadmap.plenk"); });
  waitUntil([&] { return listed("roadmap.plenk") && !tree()->renameInput(); });
  EXPECT_FALSE(fs::exists(folder / "beta.plenk"));

  // A refused name shows the host's text on the "!".
  rightClick(rowCentre("roadmap.plenk"))->trigger("Rename");
  input = tree()->renameInput();
  // A name with a separator is refused, with the host's message shown on the input.
  type(input->field(), "a/b");
  waitUntil([&] { return !input->failure().isEmpty(); });
  EXPECT_EQ(tree()->renameInput(), input);
}

#ifndef _WIN32
// Written by a program that does not use UTF-8: shown with its odd byte
// spelled out, opened and renamed under its own bytes.
TEST_F(ExplorerTest, ANameThatIsNotTextIsShownReadablyAndWorksLikeAnyOther) {
  folder.write("caf\xE9.plenk", document("er"));
  openWorkspace();
  // The row is keyed by the display text that textFromPath makes from the raw bytes.
  const std::string latin = textFromPath(folder / "caf\xE9.plenk");
  const QPoint at = tree()->rowRect(latin).center();
  ASSERT_FALSE(tree()->rowRect(latin).isEmpty());
  click(at);
  waitUntil([&] { return workspace.state().currentFile == latin; });
  EXPECT_EQ(scene.state().diagramType.stringOr(""), "er");

  rightClick(at)->trigger("Rename");
  // The byte that is not valid UTF-8 appears in the field as a backslash escape. Typing the same
  // escape back writes that byte into the new name.
  EXPECT_EQ(tree()->renameInput()->field()->text(), "caf\\xE9");
  type(tree()->renameInput()->field(), "caf\\xE9 v2");
  waitUntil([&] { return workspace.state().currentFile == textFromPath(folder / "caf\xE9 v2.plenk"); });
  EXPECT_TRUE(fs::exists(folder / "caf\xE9 v2.plenk"));
}
#endif

TEST_F(ExplorerTest, AFolderIsRenamedFromItsMenu) {
  openWorkspace();
  rightClick(rowCentre("Alpha"))->trigger("Rename");
  EXPECT_EQ(tree()->renameInput()->field()->text(), "Alpha");
  // Left edge 4 is the folder indent at depth 0.
  EXPECT_EQ(tree()->renameInput()->geometry().left(), 4);
  type(tree()->renameInput()->field(), "Omega");
  // A child listed under the new name shows the content moved with the folder.
  waitUntil([&] { return listed("Omega/mid.plenk"); });
  EXPECT_TRUE(fs::is_directory(folder / "Omega"));
}

TEST_F(ExplorerTest, AShortPressOpensAndALongerOneMoves) {
  openWorkspace();
  int moves = 0;
  // Counts moveRequested emissions, to prove which drops asked for a move.
  QObject::connect(tree(), &ExplorerTree::moveRequested, [&] { ++moves; });

  // Released within 5 pixels: a click, which opens.
  const QPoint start = rowCentre("beta.plenk");
  press(start);
  // An offset of (3, 4) stays within 5 pixels of the press; (0, 6) below goes beyond it and starts
  // a drag.
  moveTo(start + QPoint(3, 4));
  EXPECT_FALSE(tree()->isDragging());
  release(start + QPoint(3, 4));
  waitUntil([&] { return workspace.state().currentFile == path("beta.plenk"); });
  EXPECT_EQ(scene.state().diagramType.stringOr(""), "flowchart");

  // Dragged onto a folder: moved there, and the current file follows.
  press(start);
  moveTo(start + QPoint(0, 6));
  ASSERT_TRUE(tree()->isDragging());
  const QPoint target = rowCentre("Alpha/inner/deep.plenk");
  moveTo(target);
  // A drop over a file resolves to the file's folder, so deep.plenk's row targets Alpha/inner.
  ASSERT_EQ(tree()->dropTarget(), path("Alpha/inner"));
  ExplorerDragLabel* label = tree()->dragLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->name(), "beta");
  EXPECT_TRUE(label->isVisible());
  // The drag label floats 8 pixels right of and below the pointer, placed in window coordinates.
  EXPECT_EQ(label->pos(), viewport()->mapTo(window.get(), target) + QPoint(8, 8));
  release(target);
  EXPECT_EQ(tree()->dragLabel(), nullptr);
  waitUntil([&] { return listed("Alpha/inner/beta.plenk"); });
  EXPECT_EQ(workspace.state().currentFile, path("Alpha/inner/beta.plenk"));

  // Dragged over the empty area: back to the root.
  press(rowCentre("Alpha/inner/beta.plenk"));
  moveTo(emptyArea());
  // Over the empty area the target is the root.
  ASSERT_EQ(tree()->dropTarget(), folder.text());
  release(emptyArea());
  waitUntil([&] { return listed("beta.plenk"); });
  EXPECT_EQ(moves, 2);

  // Onto its own folder, or outside the tree: nothing moves.
  press(rowCentre("beta.plenk"));
  moveTo(rowCentre("shapes.plenklib"));
  // Over a root file the target is the root, beta's own folder, so the release asks for no move.
  EXPECT_EQ(tree()->dropTarget(), folder.text());
  release(rowCentre("shapes.plenklib"));
  press(rowCentre("beta.plenk"));
  const QPoint outside(viewport()->width() + 40, 20);
  moveTo(outside);
  EXPECT_TRUE(tree()->isDragging());
  // Outside the viewport there is no target, although the drag goes on.
  EXPECT_EQ(tree()->dropTarget(), std::nullopt);
  release(outside);
  QApplication::processEvents();
  EXPECT_EQ(moves, 2);
  EXPECT_TRUE(fs::exists(folder / "beta.plenk"));
}

TEST_F(ExplorerTest, AFailedMoveIsShownInAMessageBox) {
  // A file of the same name already in Alpha makes the move collide.
  folder.write("Alpha/beta.plenk", document("er"));
  openWorkspace();
  press(rowCentre("beta.plenk"));
  moveTo(rowCentre("Alpha"));
  ASSERT_EQ(tree()->dropTarget(), path("Alpha"));
  release(rowCentre("Alpha"));
  waitUntil([&] { return !dialogs.messages.empty(); });
  EXPECT_NE(dialogs.messages.front().find("exists"), std::string::npos) << dialogs.messages.front();
  // After the failed move, the file is still where it was.
  EXPECT_TRUE(fs::exists(folder / "beta.plenk"));
}

TEST_F(ExplorerTest, DeletingAsksFirst) {
  openWorkspace();
  workspace.setCurrentFile(path("beta.plenk"));
  // Opens the delete confirmation for beta and checks that it is shown.
  auto confirmation = [&]() -> ModalCard* {
    rightClick(rowCentre("beta.plenk"))->trigger("Delete");
    ModalCard* card = explorer->deleteCard();
    EXPECT_NE(card, nullptr);
    EXPECT_TRUE(card && card->isOpen());
    return card;
  };
  // Finds a button by its text; a missing one fails the test and returns null.
  auto button = [](ModalCard* card, const char* text) {
    for (QPushButton* b : card->findChildren<QPushButton*>()) {
      if (b->text() == text) return b;
    }
    ADD_FAILURE() << text;
    return static_cast<QPushButton*>(nullptr);
  };

  ModalCard* card = confirmation();
  QStringList texts;
  for (QLabel* label : card->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("Delete diagram?"));
  EXPECT_TRUE(texts.contains("\u201Cbeta\u201D will be permanently deleted. This can\u2019t be undone."));
  button(card, "Cancel")->click();
  EXPECT_EQ(explorer->deleteCard(), nullptr);

  // So does Escape.
  card = confirmation();
  QKeyEvent escapeKey(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Escape sent to the Cancel button reaches the card and closes it.
  QApplication::sendEvent(button(card, "Cancel"), &escapeKey);
  EXPECT_EQ(explorer->deleteCard(), nullptr);

  // A press on the dimmed backdrop cancels too.
  card = confirmation();
  // The point (2, 2) of the card lies on the dimmed backdrop, outside the dialog box.
  QMouseEvent backdrop(QEvent::MouseButtonPress, QPointF(2, 2), card->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(card, &backdrop);
  EXPECT_EQ(explorer->deleteCard(), nullptr);
  refresh();
  EXPECT_TRUE(fs::exists(folder / "beta.plenk"));

  card = confirmation();
  button(card, "Delete")->click();
  waitUntil([&] { return !listed("beta.plenk"); });
  EXPECT_FALSE(fs::exists(folder / "beta.plenk"));
  // Deleting the current document closes it.
  EXPECT_EQ(workspace.state().currentFile, std::nullopt);
}

TEST_F(ExplorerTest, OpeningFromTheTreeReportsLibrariesAndFailures) {
  openWorkspace();
  // No library yet: the failure text is the notice.
  rightClick(rowCentre("shapes.plenklib"))->trigger("Import into library");
  waitUntil([&] { return notices.message().has_value(); });
  // With no importer set, the import fails and the notice starts with "Error: ".
  EXPECT_EQ(notices.message()->rfind("Error: ", 0), 0u) << *notices.message();

  // The importer's answers are used in order, 3 and then 0. done is called at once, so each notice
  // is set right after the click and needs no wait.
  std::vector<int> answers = {3, 0};
  documents.setLibraryImporter([&](const std::string&, Done<int> done) {
    const int added = answers.front();
    answers.erase(answers.begin());
    done(added);
  });
  // A plain click on a library row imports it, like the menu entry.
  click(rowCentre("shapes.plenklib"));
  EXPECT_EQ(notices.message(), "Imported 3 assets into the library.");
  click(rowCentre("shapes.plenklib"));
  EXPECT_EQ(notices.message(), "No new assets - everything in that library is already here.");

  // A document that is not one: its failure becomes the notice; nothing else changes.
  folder.write("broken.plenk", "{ not json");
  refresh();
  notices.dismiss();
  click(rowCentre("broken.plenk"));
  waitUntil([&] { return notices.message().has_value(); });
  // The broken document is not opened, so no current file is set.
  EXPECT_EQ(workspace.state().currentFile, std::nullopt);

  // "Open file…" opens what the dialog chose.
  dialogs.chosenFile = path("Alpha/mid.plenk");
  // The dialog's preset choice is what gets opened.
  rightClick(emptyArea())->trigger("Open file\u2026");
  waitUntil([&] { return workspace.state().currentFile == path("Alpha/mid.plenk"); });
}

TEST_F(ExplorerTest, CollapsesToAStripAndBack) {
  std::vector<bool> changes;
  // Records each value expandedChanged carries.
  QObject::connect(explorer, &Explorer::expandedChanged, [&](bool expanded) { changes.push_back(expanded); });
  explorer->findChild<QToolButton*>("explorerCollapseButton")->click();
  EXPECT_FALSE(explorer->isExpanded());
  // The collapsed strip is 44 wide.
  EXPECT_EQ(explorer->width(), 44);
  auto* open = explorer->findChild<QToolButton*>("explorerOpenButton");
  EXPECT_TRUE(open->isVisible());
  EXPECT_EQ(open->toolTip(), "Open Explorer");
  open->click();
  EXPECT_EQ(explorer->width(), 260);
  // One signal per change, in order: collapsed, then expanded.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace plenk
