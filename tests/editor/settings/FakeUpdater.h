/*
 * Records every call an Updater receives so a test can answer it later. check stores its callback.
 * downloadAndInstall logs the version and keeps only the newest event handlers and completion.
 * restart counts calls and fails with restartFailure when that is set. find, findNothing and
 * failCheck answer only the most recent stored check, so a check must be pending before any of
 * them is called.
 */
#pragma once
// An updater the test answers by hand: each check and download waits until
// the test calls its callback.

#include <functional>
#include <vector>

#include "editor/settings/Updater.h"

namespace plenk::testing {

class FakeUpdater : public Updater {
 public:
  using CheckDone = std::function<void(const Result<std::optional<FoundUpdate>>&)>;
  using InstallDone = std::function<void(const Result<InstalledUpdate>&)>;

  void check(CheckDone done) override { checks.push_back(std::move(done)); }
  void downloadAndInstall(const FoundUpdate& update, DownloadEvents e, InstallDone done) override {
    downloaded.push_back(update.version);
    events = std::move(e);
    installDone = std::move(done);
  }
  Result<std::monostate> restart() override {
    ++restarts;
    if (restartFailure) return Result<std::monostate>::fail(*restartFailure);
    return std::monostate{};
  }

  // Answers the latest check.
  void findNothing() { checks.back()(std::optional<FoundUpdate>()); }
  // Only the version and notes vary; the Release part is always default-built.
  void find(const std::string& version, std::optional<std::string> notes = std::nullopt) {
    checks.back()(std::optional<FoundUpdate>(FoundUpdate{version, std::move(notes), Release{}}));
  }
  void failCheck(const std::string& why) { checks.back()(Result<std::optional<FoundUpdate>>::fail(why)); }

  std::vector<CheckDone> checks;
  std::vector<std::string> downloaded;
  DownloadEvents events;
  InstallDone installDone;
  int restarts = 0;
  std::optional<std::string> restartFailure;
};

}  // namespace plenk::testing
