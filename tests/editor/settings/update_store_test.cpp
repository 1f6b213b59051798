// The update store's states, driven by an updater the test answers by hand.

#include <gtest/gtest.h>

#include "FakeUpdater.h"
#include "editor/settings/UpdateStore.h"

namespace plenk {
namespace {

// Drives UpdateStore directly; the fake updater and the asked_ list let each test choose when
// every answer arrives.
class UpdateStoreTest : public ::testing::Test {
 protected:
  testing::FakeUpdater updater_;
  // Each restart confirmation is stored unanswered, so a test decides later whether it may go
  // ahead.
  std::vector<std::function<void(bool)>> asked_;
  UpdateStore store_{updater_, [this](std::function<void(bool)> mayGo) { asked_.push_back(std::move(mayGo)); }};

  const UpdateState& s() const { return store_.state(); }

  void reachAvailable() {
    store_.check();
    updater_.find("2.0.0", "Faster.");
    ASSERT_EQ(s().status, UpdateStatus::available);
  }
  void reachReady() {
    reachAvailable();
    store_.install();
    updater_.installDone(InstalledUpdate{});
    ASSERT_EQ(s().status, UpdateStatus::ready);
  }
};

TEST_F(UpdateStoreTest, ChecksFindNothingOrAnUpdate) {
  store_.check();
  EXPECT_EQ(s().status, UpdateStatus::checking);
  updater_.findNothing();
  EXPECT_EQ(s().status, UpdateStatus::idle);
  EXPECT_TRUE(s().upToDate);
  // When nothing is found, no version is set.
  EXPECT_FALSE(s().version);

  store_.check();
  // upToDate is cleared as soon as a new check begins, before any answer.
  EXPECT_FALSE(s().upToDate) << "a new check forgets the last answer";
  updater_.find("2.0.0", "Faster.");
  EXPECT_EQ(s().status, UpdateStatus::available);
  EXPECT_EQ(s().version, "2.0.0");
  EXPECT_EQ(s().notes, "Faster.");
  EXPECT_FALSE(s().upToDate);

  // Found again without notes: the old notes go.
  store_.check();
  updater_.find("2.0.1");
  EXPECT_EQ(s().version, "2.0.1");
  EXPECT_FALSE(s().notes);
}

TEST_F(UpdateStoreTest, AFailedCheckShowsOnlyWhenAskedFor) {
  store_.check(/*silent=*/true);
  updater_.failCheck("The update service could not be reached: no network");
  EXPECT_EQ(s().status, UpdateStatus::idle);
  // A silent failure shows neither an error nor "up to date".
  EXPECT_FALSE(s().upToDate);

  store_.check();
  updater_.failCheck("The update service could not be reached: no network");
  EXPECT_EQ(s().status, UpdateStatus::error);
  EXPECT_EQ(s().error, "The update service could not be reached: no network");

  store_.check();
  EXPECT_FALSE(s().error) << "a new check clears the last failure";
}

TEST_F(UpdateStoreTest, ABusyUpdaterTakesNoNewCheck) {
  store_.check();
  // A second check, silent or not, is not passed to the updater while one is running.
  store_.check(true);
  EXPECT_EQ(updater_.checks.size(), 1u);
  updater_.find("2.0.0");
  store_.install();
  // A check during a download is ignored too, and the status stays downloading.
  store_.check();
  EXPECT_EQ(updater_.checks.size(), 1u);
  EXPECT_EQ(s().status, UpdateStatus::downloading);
  store_.install();
  EXPECT_EQ(updater_.downloaded.size(), 1u) << "one download at a time";
}

TEST_F(UpdateStoreTest, ProgressFollowsTheDownload) {
  struct Step {
    std::function<void(DownloadEvents&)> event;
    std::optional<double> progress;
  };
  // Each helper returns an action that fires one download event on the store's handlers.
  const auto started = [](std::optional<std::int64_t> n) { return [n](DownloadEvents& e) { e.started(n); }; };
  const auto piece = [](std::int64_t n) { return [n](DownloadEvents& e) { e.progress(n); }; };
  const auto finished = [](DownloadEvents& e) { e.finished(); };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"announced",
       {{started(1000), 0.0}, {piece(250), 0.25}, {piece(500), 0.75}, {piece(250), 1.0}, {finished, 1.0}}},
      // More bytes than announced never show more than everything.
      {"more than announced", {{started(1000), 0.0}, {piece(900), 0.9}, {piece(900), 1.0}, {finished, 1.0}}},
      {"unannounced", {{started(std::nullopt), std::nullopt}, {piece(500), std::nullopt}, {finished, 1.0}}},
  };
  for (const auto& c : cases) {
    store_.check();
    updater_.find("2.0.0");
    store_.install();
    EXPECT_EQ(s().status, UpdateStatus::downloading) << c.name;
    // No progress exists before the download starts.
    EXPECT_FALSE(s().progress) << c.name;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      c.steps[i].event(updater_.events);
      EXPECT_EQ(s().progress, c.steps[i].progress) << c.name << " step " << i;
    }
    updater_.installDone(InstalledUpdate{});
    EXPECT_EQ(s().status, UpdateStatus::ready) << c.name;
    EXPECT_EQ(s().progress, 1.0) << c.name;
  }
}

TEST_F(UpdateStoreTest, AFailedDownloadIsAnError) {
  reachAvailable();
  store_.install();
  updater_.events.started(100);
  updater_.installDone(Result<InstalledUpdate>::fail("The update's package does not match its signature."));
  EXPECT_EQ(s().status, UpdateStatus::error);
  EXPECT_EQ(s().error, "The update's package does not match its signature.");
  // A failed download clears its progress.
  EXPECT_FALSE(s().progress);
}

TEST_F(UpdateStoreTest, RestartGoesOnlyOnceUnsavedWorkIsDealtWith) {
  reachReady();
  store_.restart();
  ASSERT_EQ(asked_.size(), 1u);
  // Refusal leaves the update ready and does not restart.
  asked_.back()(false);
  EXPECT_EQ(updater_.restarts, 0);
  EXPECT_EQ(s().status, UpdateStatus::ready);

  store_.restart();
  ASSERT_EQ(asked_.size(), 2u);
  asked_.back()(true);
  EXPECT_EQ(updater_.restarts, 1);

  // A new version that cannot be started says so.
  updater_.restartFailure = "Plenk could not start /opt/plenk/plenk.";
  store_.restart();
  asked_.back()(true);
  // A failing restart turns the store into an error that carries the updater's message.
  EXPECT_EQ(s().status, UpdateStatus::error);
  EXPECT_EQ(s().error, "Plenk could not start /opt/plenk/plenk.");
}

TEST_F(UpdateStoreTest, APackageKeptForTheUserIsNotRestartedInto) {
  reachAvailable();
  store_.install();
  updater_.installDone(InstalledUpdate{"/home/u/Downloads/plenk", "sudo install -m 755 ..."});
  EXPECT_EQ(s().status, UpdateStatus::ready);
  EXPECT_EQ(s().keptAt, "/home/u/Downloads/plenk");
  store_.restart();
  // With a kept package the store neither asks about unsaved work nor restarts.
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(updater_.restarts, 0);
}

}  // namespace
}  // namespace plenk
