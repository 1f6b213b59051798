/*
 * Exercises the main page inside a shown HostWindow: region layout at full and minimum size, the
 * Explorer collapse, the validate button and panel for each document kind, the empty-workspace
 * hint, closing with unsaved work, shortcuts, typing and saving, the theme and notices. A second
 * fixture, LibraryPanelTest, reuses the same setup to open the library panel, create assets from
 * the selection and drag cards onto the canvas. SetUp builds the view and window from members
 * declared before them. Many steps call processEvents so queued layout and visibility changes land
 * before each check.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "../theme/FakeSystemScheme.h"
#include "../workspace/WorkspaceFixture.h"
#include "WidgetsApp.h"
#include "editor/canvas/CanvasArea.h"
#include "editor/canvas/CanvasWidget.h"
#include "editor/feedback/NoticeStore.h"
#include "editor/feedback/PromptStore.h"
#include "editor/library/AssetGrid.h"
#include "editor/library/LibraryGhostView.h"
#include "editor/library/LibraryPanel.h"
#include "editor/library/LibraryStore.h"
#include "editor/library/LibraryThumbnails.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/SceneStore.h"
#include "editor/shell/EditingOverlay.h"
#include "editor/panels/ValidationPanel.h"
#include "editor/shell/MainView.h"
#include "editor/theme/ThemeStore.h"
#include "editor/workspace/WorkspaceStore.h"
#include "host/HostWindow.h"
#include "platform/storage/LocalStorage.h"

namespace plenk {
namespace {

// The main page in a frameless host window, as the program shows it, over
// the real host commands in a temporary folder, with scripted dialogs and
// storage kept in memory.
class MainViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::widgetsApp();
    PageContext context;
    context.windowLabel = "main";
    context.bridge = &bridge_;
    // The view gets the host commands through bridge_ and its services from the members above, so
    // all of them must outlive it.
    view_ = new MainView(context, nullptr,
                         MainViewServices{&storage_, &dialogs_, &system_, drafts_.text("drafts")});
    window_ = std::make_unique<HostWindow>(WindowConfig{"main", "Plenk", QSize(1280, 800), QSize(800, 560), true},
                                           view_);
    // window_ is declared last, so it is destroyed before the services the view was given.
    window_->show();
    // Lets the first layout settle before any test measures positions.
    QApplication::processEvents();
  }

  template <typename T = QWidget>
  T* find(const char* name) const {
    // A missing widget records a failure naming it and returns null.
    T* widget = window_->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  // Where a region sits in the window.
  QRect placeOf(const char* name) const {
    QWidget* widget = find(name);
    // Maps the widget's top-left corner into window coordinates; a missing widget gives an empty
    // rect.
    return widget ? QRect(widget->mapTo(window_.get(), QPoint(0, 0)), widget->size()) : QRect();
  }

  void draw() {
    // Committing before the addition makes drawing one undoable step, and it leaves the scene
    // dirty.
    view_->scene().commit();
    view_->scene().addElement(createElement("rectangle", 0, 0, Style{}));
  }

  test::TempFolder folder_;
  test::TempFolder drafts_;
  PendingOpen pending_;
  HostCommands commands_{pending_};
  CommandBridge bridge_{commands_};
  MemoryStorage storage_;
  test::ScriptedDialogs dialogs_;
  testing::FakeSystemScheme system_;
  MainView* view_ = nullptr;
  std::unique_ptr<HostWindow> window_;
};

TEST_F(MainViewTest, RegionsFillTheWindow) {
  // The top bar is 48 pixels high. Below it the Explorer takes 260 pixels and the editing area the
  // remaining 1020, both 800 - 48 = 752 high.
  EXPECT_EQ(placeOf("topBar"), QRect(0, 0, 1280, 48));
  EXPECT_EQ(placeOf("explorer"), QRect(0, 48, 260, 752));
  EXPECT_EQ(placeOf("editingArea"), QRect(260, 48, 1020, 752));
  // The floating buttons hold their places at the editing area's top right.
  EXPECT_EQ(placeOf("libraryButton"), QRect(1280 - 12 - 38, 48 + 12, 38, 38));
  EXPECT_EQ(find<QToolButton>("libraryButton")->toolTip(), "Library");
}

TEST_F(MainViewTest, TheWindowNarrowsToItsMinimumWithEveryCommandInReach) {
  window_->resize(800, 560);
  QApplication::processEvents();
  EXPECT_EQ(window_->width(), 800);
  // At 800 pixels wide, each command must still lie inside the top bar strip and be wider than 10
  // pixels.
  for (const char* name : {"saveButton", "saveMoreButton", "presentationButton", "zoomFitButton", "undoButton", "settingsButton"}) {
    QWidget* w = find(name);
    if (!w) continue;
    const QRect place(w->mapTo(window_.get(), QPoint(0, 0)), w->size());
    EXPECT_TRUE(QRect(0, 0, 800, 48).contains(place)) << name;
    EXPECT_GT(place.width(), 10) << name;
  }
}

TEST_F(MainViewTest, ExplorerCollapsesToAStripAndOpensAgain) {
  auto* collapse = find<QAbstractButton>("explorerCollapseButton");
  auto* open = find<QAbstractButton>("explorerOpenButton");
  collapse->click();
  QApplication::processEvents();
  // Collapsed, the Explorer is a 44-pixel strip and the editing area widens to 1280 - 44 = 1236.
  EXPECT_EQ(placeOf("explorer"), QRect(0, 48, 44, 752));
  EXPECT_EQ(placeOf("editingArea"), QRect(44, 48, 1236, 752));
  EXPECT_TRUE(open->isVisible());
  open->click();
  QApplication::processEvents();
  EXPECT_EQ(placeOf("explorer"), QRect(0, 48, 260, 752));
}

TEST_F(MainViewTest, TheValidateButtonBelongsToTheStructuredKinds) {
  const struct {
    const char* kind;
    bool shown;
  } cases[] = {{"freestyle", false}, {"flowchart", true}, {"object", true},
               {"er", true},         {"mindmap", true},   {"unknown", false}};
  for (const auto& c : cases) {
    view_->scene().resetScene(c.kind);
    QApplication::processEvents();
    EXPECT_EQ(find("validateButton")->isVisible(), c.shown) << c.kind;
    if (c.shown) {
      // The validate button sits to the left of the library button: x = 1280 - 58 - 38 = 1184, so
      // it ends at 1222, 8 pixels before 1230.
      EXPECT_EQ(placeOf("validateButton"), QRect(1280 - 58 - 38, 48 + 12, 38, 38));
    }
  }
}

TEST_F(MainViewTest, TheEmptyWorkspaceHintShowsUntilTheFirstElement) {
  QWidget* hint = find("emptyWorkspaceHint");
  EXPECT_FALSE(hint->isVisible());  // no workspace yet
  // The folder picker is answered with folder_'s path.
  dialogs_.answers.push_back(folder_.text());
  bool opened = false;
  view_->workspace().openFolder([&] { opened = true; });
  // Opening a folder completes asynchronously; the flag marks when it is done.
  test::waitUntil(opened);
  QApplication::processEvents();
  EXPECT_TRUE(hint->isVisible());
  // The hint lets mouse presses through to the canvas beneath it.
  EXPECT_TRUE(hint->testAttribute(Qt::WA_TransparentForMouseEvents));
  draw();
  QApplication::processEvents();
  EXPECT_FALSE(hint->isVisible());
}

TEST_F(MainViewTest, ClosingWithUnsavedChangesAsksFirst) {
  draw();
  ASSERT_TRUE(view_->scene().state().dirty);
  // Cancel keeps the window and the work.
  window_->close();
  QApplication::processEvents();
  // The prompt names the unsaved document, here one that was never saved.
  ASSERT_EQ(view_->prompts().prompt(), "Untitled diagram");
  EXPECT_TRUE(window_->isVisible());
  view_->prompts().answer(PromptAnswer::cancel);
  QApplication::processEvents();
  EXPECT_TRUE(window_->isVisible());
  EXPECT_TRUE(view_->scene().state().dirty);

  // "Save" with a failing write keeps the window open and says why.
  folder_.mkdir("taken.plenk");  // a folder where the file should go
  dialogs_.answers.push_back(folder_.text("taken.plenk"));
  window_->close();
  QApplication::processEvents();
  view_->prompts().answer(PromptAnswer::save);
  while (dialogs_.messages.empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_TRUE(window_->isVisible());

  // "Don't save" closes.
  window_->close();
  QApplication::processEvents();
  view_->prompts().answer(PromptAnswer::discard);
  QApplication::processEvents();
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainViewTest, ShortcutsReachTheSceneWhereverTheFocusIs) {
  draw();
  ASSERT_EQ(view_->scene().state().elements.size(), 1u);
  // The key goes to whichever widget has focus, or to the window when none does, so the shortcut
  // must work from anywhere.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
  QApplication::sendEvent(target, &press);
  EXPECT_TRUE(view_->scene().state().elements.empty());
}

TEST_F(MainViewTest, CtrlSWhileTypingSavesWhatIsTyped) {
  draw();
  const std::string id(view_->scene().state().elements.items().front().id());
  // Starting to edit an element's text puts focus in a text editor on the canvas.
  view_->scene().setEditingId(id);
  QApplication::processEvents();
  QWidget* field = QApplication::focusWidget();
  ASSERT_TRUE(field && field->inherits("QTextEdit"));
  for (const QChar ch : QStringLiteral("Typed")) {
    // Characters are sent by text alone, with no key code.
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &key);
  }
  dialogs_.answers.push_back(folder_.text("typed.plenk"));
  QKeyEvent save(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
  QApplication::sendEvent(field, &save);
  while (view_->scene().state().dirty) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  QFile file(QString::fromStdString(folder_.text("typed.plenk")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file holds the typed label, so text still being edited is taken into the save.
  EXPECT_TRUE(file.readAll().contains("\"label\": \"Typed\""));
  EXPECT_EQ(QApplication::focusWidget(), field) << "typing goes on";
}

TEST_F(MainViewTest, TheValidateButtonOpensThePanelWhichComesBackWithTheNextStructuredDocument) {
  auto* button = find<QToolButton>("validateButton");
  ValidationPanel* panel = view_->overlay()->validationPanel();
  view_->scene().resetScene("flowchart");
  QApplication::processEvents();
  ASSERT_TRUE(button->isVisible());
  button->click();
  QApplication::processEvents();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(button->isVisible());
  EXPECT_EQ(panel->summary(), "✓ All rules pass");
  // The open panel covers the rightmost 260 pixels below the top bar.
  EXPECT_EQ(QRect(panel->mapTo(window_.get(), QPoint(0, 0)), panel->size()), QRect(1280 - 260, 48, 260, 752));

  // A free drawing has no rules: neither panel nor button, but the panel
  // stays open for the next document that has rules.
  view_->scene().resetScene("freestyle");
  QApplication::processEvents();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(button->isVisible());
  view_->scene().resetScene("mindmap");
  QApplication::processEvents();
  EXPECT_TRUE(panel->isVisible());

  panel->closeButton()->click();
  QApplication::processEvents();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(button->isVisible());
}

TEST_F(MainViewTest, AnUnchangedDocumentClosesAtOnce) {
  window_->close();
  // With nothing unsaved, the window closes without a prompt.
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(view_->prompts().prompt());
}

TEST_F(MainViewTest, TheThemeFollowsTheSystemAndReachesTheCanvas) {
  EXPECT_EQ(view_->theme().pref(), ThemePref::system);
  system_.switchTo(true);
  QApplication::processEvents();
  EXPECT_TRUE(view_->theme().isDark());
  EXPECT_TRUE(view_->editingArea()->canvas()->darkTheme());
  // The window palette takes the dark theme's background.
  EXPECT_EQ(window_->palette().color(QPalette::Window), paletteFor(ThemeName::dark).background);

  // A chosen theme stays, whatever the system does, and is remembered.
  view_->theme().setPref(ThemePref::light);
  // The system turning dark no longer moves a theme that was chosen.
  system_.switchTo(true);
  EXPECT_FALSE(view_->theme().isDark());
  EXPECT_EQ(storage_.getItem(kThemeStorageKey), "light");
}

TEST_F(MainViewTest, NoticesShowAsAToast) {
  view_->notices().notify("Could not open a.plenk: gone");
  QApplication::processEvents();
  // A visible widget with the tooltip "Dismiss" is taken as the toast's close control.
  auto toasts = window_->findChildren<QWidget*>();
  bool shown = false;
  for (QWidget* w : toasts) {
    if (w->toolTip() == "Dismiss" && w->isVisible()) shown = true;
  }
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace plenk

namespace plenk {
namespace {

// The library panel in the window: it opens from its button over the right
// edge, turns the selection into assets, and a card dragged from it lands
// only where the canvas itself lies under the pointer.
class LibraryPanelTest : public MainViewTest {
 protected:
  // Clicks the library button and returns the panel that the overlay holds.
  LibraryPanel* open() {
    find<QToolButton>("libraryButton")->click();
    QApplication::processEvents();
    return view_->overlay()->libraryPanel();
  }
  void selectRectangleAt(double x, double y) {
    // Adds one rectangle as its own undoable step and selects only it.
    view_->scene().commit();
    Element e = createElement("rectangle", x, y, Style{});
    const std::string id(e.id());
    view_->scene().addElement(std::move(e));
    view_->scene().select({id});
  }
  // Presses on the first card, moves to `to` (window pixels) and lets go there.
  void dragFirstCardTo(AssetGrid* grid, QPoint to) {
    QWidget* port = grid->viewport();
    const QPoint from = grid->cardRect(0)->center();
    // Event positions are in viewport coordinates; the global position is derived from the
    // viewport.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
      QMouseEvent event(type, QPointF(at), port->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
      QApplication::sendEvent(port, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Converts the window target into viewport coordinates, so drags can aim anywhere in the
    // window.
    const QPoint target = port->mapFrom(window_.get(), to);
    send(QEvent::MouseMove, target, Qt::LeftButton);
    // The ghost is read between move and release, because the release hides it.
    ghostWhileDragging = view_->libraryGhost()->isVisible();
    QWidget* ghost = view_->libraryGhost();
    ghostAt = ghost->mapTo(window_.get(), ghost->rect().center());
    send(QEvent::MouseButtonRelease, target, Qt::NoButton);
  }
  bool ghostWhileDragging = false;
  QPoint ghostAt;
};

TEST_F(LibraryPanelTest, OpensOverTheRightEdgeAndClosesBackToItsButton) {
  LibraryPanel* panel = open();
  ASSERT_NE(panel, nullptr);
  // The panel covers x 1020 to 1280 and the full 752-pixel height below the top bar.
  EXPECT_EQ(QRect(panel->mapTo(window_.get(), QPoint(0, 0)), panel->size()), QRect(1280 - 260, 48, 260, 800 - 48));
  EXPECT_FALSE(find<QToolButton>("libraryButton")->isVisible());
  EXPECT_TRUE(panel->emptyHint()->isVisible());
  // Export stays disabled while there are no assets.
  EXPECT_FALSE(panel->exportButton()->isEnabled());
  EXPECT_EQ(panel->groupField()->text(), "General");

  panel->groupField()->setText("Shapes");
  panel->closeButton()->click();
  QApplication::processEvents();
  EXPECT_TRUE(find<QToolButton>("libraryButton")->isVisible());
  // Opened again, its fields start afresh.
  EXPECT_EQ(open()->groupField()->text(), "General");
}

TEST_F(LibraryPanelTest, CreatesAssetsFromTheSelectionOnlyWhenThereIsOne) {
  LibraryPanel* panel = open();
  EXPECT_FALSE(panel->createButton()->isEnabled());
  EXPECT_EQ(panel->createButton()->toolTip(), "Select objects on the canvas first");
  panel->nameField()->setText("Box");
  // Enter in the name field with nothing selected creates no asset.
  Q_EMIT panel->nameField()->returnPressed();
  EXPECT_TRUE(view_->library().assets().empty());

  selectRectangleAt(300, 200);
  EXPECT_TRUE(panel->createButton()->isEnabled());
  EXPECT_EQ(panel->createButton()->toolTip(), "Create an asset from the selection");
  panel->groupField()->setText("Shapes");
  // With a selection, Enter creates an asset named "Box", which was typed earlier, in the group
  // "Shapes".
  Q_EMIT panel->nameField()->returnPressed();
  panel->nameField()->setText("Pill");
  panel->createButton()->click();
  ASSERT_EQ(view_->library().assets().size(), 2u);
  EXPECT_EQ(view_->library().assets()[0].name, "Box");
  EXPECT_EQ(view_->library().assets()[1].category, "Shapes");
  // After creating an asset the name field is emptied, but the group stays for the next asset.
  EXPECT_TRUE(panel->nameField()->text().isEmpty());
  EXPECT_EQ(panel->groupField()->text(), "Shapes");
  EXPECT_FALSE(panel->emptyHint()->isVisible());
  EXPECT_TRUE(panel->exportButton()->isEnabled());

  // The thumbnail is painted on a worker and joins its asset afterwards.
  while (view_->library().assets()[1].thumbnail.empty()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  // rfind from position 0 returning 0 means the thumbnail starts with the PNG data-URL prefix.
  EXPECT_EQ(view_->library().assets()[1].thumbnail.rfind("data:image/png;base64,", 0), 0u);
}

TEST_F(LibraryPanelTest, ADraggedCardLandsCentredOnTheCanvasAndNowhereElse) {
  LibraryPanel* panel = open();
  selectRectangleAt(300, 200);
  panel->createFromSelection();
  // Clearing the selection makes any selection after the drop come from the drop itself.
  view_->scene().select({});
  AssetGrid* grid = panel->grid();
  QApplication::processEvents();
  const std::size_t before = view_->scene().state().elements.size();

  // Over the panel, the top bar and the Explorer nothing is added.
  for (const QPoint away : {QPoint(1200, 400), QPoint(640, 20), QPoint(100, 400)}) {
    dragFirstCardTo(grid, away);
    EXPECT_EQ(view_->scene().state().elements.size(), before);
    EXPECT_FALSE(view_->libraryGhost()->isVisible());
  }

  CanvasWidget* canvas = view_->editingArea()->canvas();
  // The drop point is (200, 300) in canvas pixels, expressed in window coordinates.
  const QPoint onCanvas = canvas->mapTo(window_.get(), QPoint(200, 300));
  dragFirstCardTo(grid, onCanvas);
  EXPECT_TRUE(ghostWhileDragging);
  // While dragging, the ghost is centred on the pointer within 2 pixels.
  EXPECT_LE((ghostAt - onCanvas).manhattanLength(), 2);
  EXPECT_FALSE(view_->libraryGhost()->isVisible());
  ASSERT_EQ(view_->scene().state().elements.size(), before + 1);
  const SceneState& s = view_->scene().state();
  const Element& dropped = s.elements[s.elements.size() - 1];
  const double zoom = s.camera.zoom;
  // Canvas pixels become scene units by dividing by the zoom and adding the camera offset. At zoom
  // 2 with camera.x 10, the element's centre x is 10 + 200 / 2 = 110.
  EXPECT_NEAR(dropped.x() + dropped.width() / 2, s.camera.x + 200 / zoom, 1e-6);
  EXPECT_NEAR(dropped.y() + dropped.height() / 2, s.camera.y + 300 / zoom, 1e-6);
  // The dropped element becomes the only selection.
  EXPECT_EQ(s.selectedIds, std::vector<std::string>{std::string(dropped.id())});
}

TEST_F(LibraryPanelTest, TheDeleteButtonRemovesTheAssetWithoutADrag) {
  LibraryPanel* panel = open();
  selectRectangleAt(0, 0);
  panel->createFromSelection();
  AssetGrid* grid = panel->grid();
  QApplication::processEvents();
  QWidget* port = grid->viewport();
  // Aims at the first card's delete control rather than the card itself.
  const QPoint at = grid->deleteRect(0).center();
  // A hover, a press and a release at the same spot, which is how a real click arrives.
  for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), port->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(port, &event);
    // No step may show the drag ghost, so a press on the delete control never starts a drag.
    EXPECT_FALSE(view_->libraryGhost()->isVisible());
  }
  EXPECT_TRUE(view_->library().assets().empty());
  // With its only asset gone, the panel shows its empty hint again.
  EXPECT_TRUE(panel->emptyHint()->isVisible());
}

}  // namespace
}  // namespace plenk
