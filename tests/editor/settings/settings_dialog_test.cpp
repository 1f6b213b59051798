// The settings dialog over a theme store and an update store answered by
// hand: the appearance switch, and the update row and hints in each state.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "../shell/WidgetsApp.h"
#include "../theme/FakeSystemScheme.h"
#include "FakeUpdater.h"
#include "editor/feedback/ModalCard.h"
#include "editor/settings/SettingsDialog.h"
#include "editor/settings/UpdateStore.h"
#include "editor/theme/ThemeStore.h"
#include "platform/storage/LocalStorage.h"

namespace plenk {
namespace {

// Drives the real SettingsDialog over a ThemeStore on in-memory storage and an UpdateStore whose
// FakeUpdater the test answers step by step.
class SettingsDialogTest : public ::testing::Test {
 protected:
  SettingsDialogTest() {
    window_.resize(1000, 700);
    // The dialog is built on window_ and opened straight away, so every test starts with it
    // showing.
    dialog_ = new SettingsDialog(&window_, theme_, updates_, QStringLiteral("1.0.1"));
    window_.show();
    dialog_->open();
  }

  template <typename T = QWidget>
  T* find(const char* name) const {
    // A missing widget records a failure naming it and still returns null.
    T* widget = window_.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // Returns the first QLabel whose dynamic "role" property equals role; it adds a failure and
  // returns null when none matches.
  QLabel* labelWithRole(const char* role) const {
    for (QLabel* label : window_.findChildren<QLabel*>()) {
      if (label->property("role").toString() == QLatin1String(role)) return label;
    }
    ADD_FAILURE() << role;
    return nullptr;
  }
  // The text of a hint, empty while it is hidden.
  QString shown(QLabel* label) const { return label->isVisibleTo(&window_) ? label->text() : QString(); }
  QPushButton* updateButton() const { return find<QPushButton>("settingsUpdateButton"); }

  testing::WidgetsAppFirst app_;
  MemoryStorage storage_;
  testing::FakeSystemScheme system_;
  ThemeStore theme_{storage_, system_};
  // Keeping the subscription as a member makes the theme follow system_ for the fixture's whole
  // life.
  Subscription followSystem_ = theme_.watchSystem();
  testing::FakeUpdater updater_;
  int confirmations_ = 0;
  // The confirmer counts how often a restart asks and always agrees.
  UpdateStore updates_{updater_, [this](std::function<void(bool)> mayGo) {
                         ++confirmations_;
                         mayGo(true);
                       }};
  // window_ is declared after the stores it shows, so it is destroyed before them.
  QWidget window_;
  SettingsDialog* dialog_ = nullptr;
};

TEST_F(SettingsDialogTest, ShowsTheApplicationAndItsVersion) {
  EXPECT_EQ(find<QLabel>("settingsHeading")->text(), "General");
  EXPECT_EQ(find<QLabel>("settingsVersion")->text(), "1.0.1");
  // In a 1000×700 window the card has its full size.
  EXPECT_EQ(dialog_->card()->card()->size(), QSize(kSettingsCardWidth, kSettingsCardHeight));
  // A small window keeps the card inside it.
  window_.resize(500, 400);
  QApplication::processEvents();
  // A 500×400 window yields a 468×320 card: 16 pixels are kept on each side horizontally and 40
  // vertically.
  EXPECT_EQ(dialog_->card()->card()->size(), QSize(500 - 32, 400 - 80));
}

TEST_F(SettingsDialogTest, TheAppearanceSwitchChoosesAndKeepsTheTheme) {
  auto* light = find<QPushButton>("appearanceLight");
  auto* dark = find<QPushButton>("appearanceDark");
  auto* system = find<QPushButton>("appearanceSystem");
  QLabel* hint = labelWithRole("systemHint");
  EXPECT_TRUE(system->isChecked());
  // FakeSystemScheme starts light; with "system" chosen, the hint names the current system scheme
  // and updates when it switches.
  EXPECT_EQ(shown(hint), "Following the operating system - currently light.");
  system_.switchTo(true);
  EXPECT_EQ(shown(hint), "Following the operating system - currently dark.");

  dark->click();
  EXPECT_EQ(storage_.getItem("plenk.theme"), "dark");
  EXPECT_EQ(theme_.resolved(), ThemeName::dark);
  EXPECT_TRUE(dark->isChecked());
  EXPECT_FALSE(system->isChecked());
  // Once a fixed theme is chosen the hint is hidden, so shown returns an empty string.
  EXPECT_EQ(shown(hint), "");

  light->click();
  light->click();  // the current choice stays chosen
  EXPECT_EQ(storage_.getItem("plenk.theme"), "light");
  EXPECT_TRUE(light->isChecked());
  EXPECT_FALSE(dark->isChecked());
}

TEST_F(SettingsDialogTest, TheUpdateRowFollowsTheStore) {
  QLabel* hint = labelWithRole("updateHint");
  auto* error = find<QLabel>("settingsError");
  // Checks the button's text and enabled state, the hint and the error for one step, tagging any
  // failure with the step name.
  const auto expect = [&](const char* step, const QString& button, bool enabled, const QString& hintText,
                          const QString& errorText = {}) {
    EXPECT_EQ(updateButton()->text(), button) << step;
    EXPECT_EQ(updateButton()->isEnabled(), enabled) << step;
    EXPECT_EQ(shown(hint), hintText) << step;
    EXPECT_EQ(shown(error), errorText) << step;
  };
  expect("idle", "Check for updates", true, "");
  updateButton()->click();
  expect("checking", "Checking…", false, "");
  updater_.findNothing();
  expect("up to date", "Check for updates", true, "Plenk is up to date.");
  updateButton()->click();
  // The failure answers the check that the click just above started.
  updater_.failCheck("The update service did not answer within 30 seconds.");
  expect("failed", "Check for updates", true, "", "The update service did not answer within 30 seconds.");
  updateButton()->click();
  updater_.find("2.0.0");
  expect("available", "Update to 2.0.0", true, "");
  // Clicking while an update is available starts downloading that version.
  updateButton()->click();
  ASSERT_EQ(updater_.downloaded, std::vector<std::string>{"2.0.0"});
  // A start with no size gives a hint without a percentage.
  updater_.events.started(std::nullopt);
  expect("downloading, size unknown", "Check for updates", false, "Downloading…");
  updater_.events.finished();
  updater_.installDone(InstalledUpdate{});
  expect("ready", "Restart to finish", true,
         "Plenk 2.0.0 is installed. It starts running after a restart - unsaved work is checked first.");
  updateButton()->click();
  // One click on "Restart to finish" asks the confirmer once and then restarts the updater once.
  EXPECT_EQ(confirmations_, 1);
  EXPECT_EQ(updater_.restarts, 1);
}

TEST_F(SettingsDialogTest, ShowsProgressAndWhereAKeptPackageIs) {
  QLabel* hint = labelWithRole("updateHint");
  updateButton()->click();
  updater_.find("2.0.0");
  updateButton()->click();
  updater_.events.started(200);
  updater_.events.progress(84);
  // 84 bytes of an announced 200 is 42%.
  EXPECT_EQ(shown(hint), "Downloading 42%");
  // A kept package and install command make the hint give both, and the button goes back to
  // checking.
  updater_.installDone(InstalledUpdate{"/home/u/Downloads/plenk", "sudo install -m 755 '/home/u/Downloads/plenk' '/usr/bin/plenk'"});
  EXPECT_EQ(shown(hint),
            "Plenk 2.0.0 was downloaded to /home/u/Downloads/plenk. Plenk cannot replace its own files here; install it "
            "with: sudo install -m 755 '/home/u/Downloads/plenk' '/usr/bin/plenk'");
  EXPECT_EQ(updateButton()->text(), "Check for updates");
}

TEST_F(SettingsDialogTest, ClosesByItsButtonEscapeAndABackdropPress) {
  find<QPushButton>("settingsClose")->click();
  EXPECT_FALSE(dialog_->isOpen());

  dialog_->open();
  // Escape sent to a button inside the dialog closes the whole dialog.
  QTest::keyClick(find<QPushButton>("appearanceLight"), Qt::Key_Escape);
  EXPECT_FALSE(dialog_->isOpen());

  dialog_->open();
  // A press near the outer cover's top-left corner lands outside the card.
  QTest::mouseClick(dialog_->card(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(dialog_->isOpen());
}

}  // namespace
}  // namespace plenk
