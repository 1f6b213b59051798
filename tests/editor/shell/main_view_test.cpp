#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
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
    view_ = new MainView(context, nullptr,
                         MainViewServices{&storage_, &dialogs_, &system_, drafts_.text("drafts")});
    window_ = std::make_unique<HostWindow>(WindowConfig{"main", "Plenk", QSize(1280, 800), QSize(800, 560), true},
                                           view_);
    window_->show();
    QApplication::processEvents();
  }

  template <typename T = QWidget>
  T* find(const char* name) const {
    T* widget = window_->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  // Where a region sits in the window.
  QRect placeOf(const char* name) const {
    QWidget* widget = find(name);
    return widget ? QRect(widget->mapTo(window_.get(), QPoint(0, 0)), widget->size()) : QRect();
  }

  void draw() {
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
      EXPECT_EQ(placeOf("validateButton"), QRect(1280 - 58 - 38, 48 + 12, 38, 38));
    }
  }
}

TEST_F(MainViewTest, TheEmptyWorkspaceHintShowsUntilTheFirstElement) {
  QWidget* hint = find("emptyWorkspaceHint");
  EXPECT_FALSE(hint->isVisible());  // no workspace yet
  dialogs_.answers.push_back(folder_.text());
  bool opened = false;
  view_->workspace().openFolder([&] { opened = true; });
  test::waitUntil(opened);
  QApplication::processEvents();
  EXPECT_TRUE(hint->isVisible());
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
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
  QApplication::sendEvent(target, &press);
  EXPECT_TRUE(view_->scene().state().elements.empty());
}

TEST_F(MainViewTest, CtrlSWhileTypingSavesWhatIsTyped) {
  draw();
  const std::string id(view_->scene().state().elements.items().front().id());
  view_->scene().setEditingId(id);
  QApplication::processEvents();
  QWidget* field = QApplication::focusWidget();
  ASSERT_TRUE(field && field->inherits("QTextEdit"));
  for (const QChar ch : QStringLiteral("Typed")) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &key);
  }
  dialogs_.answers.push_back(folder_.text("typed.plenk"));
  QKeyEvent save(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
  QApplication::sendEvent(field, &save);
  while (view_->scene().state().dirty) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  QFile file(QString::fromStdString(folder_.text("typed.plenk")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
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
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(view_->prompts().prompt());
}

TEST_F(MainViewTest, TheThemeFollowsTheSystemAndReachesTheCanvas) {
  EXPECT_EQ(view_->theme().pref(), ThemePref::system);
  system_.switchTo(true);
  QApplication::processEvents();
  EXPECT_TRUE(view_->theme().isDark());
  EXPECT_TRUE(view_->editingArea()->canvas()->darkTheme());
  EXPECT_EQ(window_->palette().color(QPalette::Window), paletteFor(ThemeName::dark).background);

  // A chosen theme stays, whatever the system does, and is remembered.
  view_->theme().setPref(ThemePref::light);
  system_.switchTo(true);
  EXPECT_FALSE(view_->theme().isDark());
  EXPECT_EQ(storage_.getItem(kThemeStorageKey), "light");
}

TEST_F(MainViewTest, NoticesShowAsAToast) {
  view_->notices().notify("Could not open a.plenk: gone");
  QApplication::processEvents();
  auto toasts = window_->findChildren<QWidget*>();
  bool shown = false;
  for (QWidget* w : toasts) {
    if (w->toolTip() == "Dismiss" && w->isVisible()) shown = true;
  }
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace plenk
