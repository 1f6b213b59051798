// The settings dialog and the update button in the main window: the gear
// opens the dialog, the silent check at start shows nothing when it fails,
// and the top bar's update button follows a found update to its restart,
// which asks about unsaved work first.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>

#include "../shell/WidgetsApp.h"
#include "../theme/FakeSystemScheme.h"
#include "../workspace/WorkspaceFixture.h"
#include "FakeUpdater.h"
#include "editor/canvas/CanvasArea.h"
#include "editor/feedback/PromptStore.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/SceneStore.h"
#include "editor/settings/SettingsDialog.h"
#include "editor/settings/UpdateStore.h"
#include "editor/shell/MainView.h"
#include "editor/shell/topbar/BarButton.h"
#include "editor/shell/topbar/TopBar.h"
#include "host/HostWindow.h"
#include "platform/storage/LocalStorage.h"

namespace plenk {
namespace {

// Runs the whole main page with a FakeUpdater handed in through MainViewServices, so the update
// store's start-up check can be answered by hand.
class SettingsInMainViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::widgetsApp();
    PageContext context;
    context.windowLabel = "main";
    context.bridge = &bridge_;
    MainViewServices services{&storage_, &dialogs_, &system_, drafts_.text("drafts")};
    services.updater = &updater_;
    view_ = new MainView(context, nullptr, services);
    window_ = std::make_unique<HostWindow>(WindowConfig{"main", "Plenk", QSize(1280, 800), QSize(800, 560), true},
                                           view_);
    window_->show();
    // The silent check starts once the first frame is painted.
    QEventLoop loop;
    // Waits for the store's first change, which the start-up check causes; if the check is already
    // recorded, the loop is skipped.
    QObject::connect(&view_->updates(), &UpdateStore::changed, &loop, &QEventLoop::quit);
    if (updater_.checks.empty()) loop.exec();
  }

  BarButton* updateButton() const { return view_->topBar()->updateButton(); }
  // Visibility is judged relative to the top bar, so the button's own hidden state decides the
  // result.
  bool updateButtonShown() const { return updateButton()->isVisibleTo(view_->topBar()); }

  test::TempFolder drafts_;
  PendingOpen pending_;
  HostCommands commands_{pending_};
  CommandBridge bridge_{commands_};
  MemoryStorage storage_;
  test::ScriptedDialogs dialogs_;
  testing::FakeSystemScheme system_;
  testing::FakeUpdater updater_;
  MainView* view_ = nullptr;
  std::unique_ptr<HostWindow> window_;
};

TEST_F(SettingsInMainViewTest, TheSilentCheckAtStartShowsNoFailure) {
  ASSERT_EQ(updater_.checks.size(), 1u) << "one check once the window has shown its first frame";
  updater_.failCheck("The update service could not be reached: no network");
  // A silent failure leaves the store idle and the top-bar button hidden.
  EXPECT_EQ(view_->updates().state().status, UpdateStatus::idle);
  EXPECT_FALSE(updateButtonShown());
  // Hiding, showing and repainting produce further frames; none of them may start another check.
  view_->hide();
  view_->show();
  view_->editingArea()->repaint();
  QApplication::processEvents();
  EXPECT_EQ(updater_.checks.size(), 1u) << "only the first frame checks";
}

TEST_F(SettingsInMainViewTest, TheGearOpensTheSettings) {
  auto* gear = view_->topBar()->findChild<BarButton*>("settingsButton");
  ASSERT_TRUE(gear);
  EXPECT_TRUE(gear->isEnabled());
  EXPECT_EQ(gear->toolTip(), "Settings");
  gear->click();
  EXPECT_TRUE(view_->settingsDialog()->isOpen());
  view_->findChild<QPushButton*>("appearanceDark")->click();
  EXPECT_TRUE(view_->theme().isDark());
  EXPECT_EQ(storage_.getItem("plenk.theme"), "dark");
}

TEST_F(SettingsInMainViewTest, TheUpdateButtonFollowsAnUpdateToItsRestart) {
  // Answers the start-up check with an update.
  updater_.find("2.0.0");
  ASSERT_TRUE(updateButtonShown());
  EXPECT_EQ(updateButton()->text(), "Update to 2.0.0");
  EXPECT_EQ(updateButton()->toolTip(), "Plenk 2.0.0 is available");
  updateButton()->click();
  // While downloading, the button shows progress text and cannot be clicked again.
  EXPECT_EQ(updateButton()->text(), "Updating…");
  EXPECT_FALSE(updateButton()->isEnabled());
  updater_.events.started(1000);
  updater_.events.progress(420);
  // 420 bytes of 1000 gives 42%.
  EXPECT_EQ(updateButton()->text(), "Updating 42%");
  updater_.events.finished();
  updater_.installDone(InstalledUpdate{});
  EXPECT_EQ(updateButton()->text(), "Restart to update");
  EXPECT_TRUE(updateButton()->isEnabled());

  // With unsaved changes the restart asks first; Cancel keeps the program.
  view_->scene().commit();
  view_->scene().addElement(createElement("rectangle", 0, 0, Style{}));
  updateButton()->click();
  ASSERT_TRUE(view_->prompts().prompt());
  view_->prompts().answer(PromptAnswer::cancel);
  QApplication::processEvents();
  EXPECT_EQ(updater_.restarts, 0);
  // After Cancel the update stays ready to restart later.
  EXPECT_EQ(view_->updates().state().status, UpdateStatus::ready);

  updateButton()->click();
  // Discard answers the prompt that this second click opens, and the restart then goes ahead.
  view_->prompts().answer(PromptAnswer::discard);
  QApplication::processEvents();
  EXPECT_EQ(updater_.restarts, 1);
}

TEST_F(SettingsInMainViewTest, AFailedDownloadTakesTheButtonAway) {
  updater_.find("2.0.0");
  updateButton()->click();
  updater_.installDone(Result<InstalledUpdate>::fail("The update's package does not match its signature."));
  // After the failure the store is in error, and the top bar hides its button.
  EXPECT_FALSE(updateButtonShown());
}

}  // namespace
}  // namespace plenk
