/*
 * Connects the update client to the editor's Updater interface. check turns a found release into a
 * FoundUpdate. downloadAndInstall plans where the package goes, downloads it there and records
 * that plan in installed_. restart reads the recorded plan, so it succeeds only after a successful
 * download whose plan is anything but keepForUser.
 */
#include "editor/settings/PlatformUpdater.h"

#include <QCoreApplication>
#include <QDir>

namespace plenk {

PlatformUpdater::PlatformUpdater(UpdateSettings settings, QString programFile, QString downloadsFolder,
                                 QObject* parent)
    : QObject(parent),
      client_(std::move(settings), this),
      programFile_(std::move(programFile)),
      downloadsFolder_(std::move(downloadsFolder)) {}

std::unique_ptr<PlatformUpdater> PlatformUpdater::forThisProgram(QObject* parent) {
  return std::make_unique<PlatformUpdater>(updateSettingsFromEnvironment(), QCoreApplication::applicationFilePath(),
                                           userDownloadsFolder(), parent);
}

// There are three outcomes: a client error is passed on, no release gives an empty optional, and a
// release gives its version, its notes and a copy of the release itself.
void PlatformUpdater::check(std::function<void(const Result<std::optional<FoundUpdate>>&)> done) {
  client_.check([done = std::move(done)](const Result<std::optional<Release>>& found) {
    using R = Result<std::optional<FoundUpdate>>;
    if (!found) return done(R::fail(found.error()));
    if (!found->has_value()) return done(std::optional<FoundUpdate>());
    const Release& release = **found;
    done(std::optional<FoundUpdate>(FoundUpdate{release.version, release.notes, release}));
  });
}

void PlatformUpdater::downloadAndInstall(const FoundUpdate& update, DownloadEvents events,
                                         std::function<void(const Result<InstalledUpdate>&)> done) {
  // The plan depends on the program file, a package name taken from the release URL and version,
  // and the downloads folder; together these decide whether the package replaces the program, runs
  // as an installer, or is kept for the user.
  const InstallPlan plan = planInstall(programFile_, packageFileName(update.release.url, update.version), downloadsFolder_);
  // The downloads folder is created only when the package will be stored there rather than
  // replacing the program.
  if (plan.way != InstallWay::replaceProgram) QDir().mkpath(downloadsFolder_);
  client_.download(update.release, plan.destination, std::move(events),
                   [this, plan, done = std::move(done)](const Result<QString>& path) {
                     using R = Result<InstalledUpdate>;
                     if (!path) return done(R::fail(path.error()));
                     // Recorded only on success, so a failed download leaves any earlier plan in
                     // place for restart.
                     installed_ = plan;
                     InstalledUpdate installed;
                     // Only a kept package reports where it is and the command that installs it by
                     // hand. For the other ways both stay empty.
                     if (plan.way == InstallWay::keepForUser) {
                       installed.keptAt = QDir::toNativeSeparators(*path).toStdString();
                       installed.installCommand = manualInstallCommand(*path, plan.programFile).toStdString();
                     }
                     done(installed);
                   });
}

Result<std::monostate> PlatformUpdater::restart() {
  using R = Result<std::monostate>;
  // A kept package has nothing to start into, so it counts as no update.
  if (!installed_ || installed_->way == InstallWay::keepForUser) return R::fail("There is no update to restart into.");
  if (!startAfterUpdate(*installed_, {})) {
    // The message names the installer for runInstaller and the program file for the other ways.
    return R::fail("Plenk could not start " + QDir::toNativeSeparators(installed_->way == InstallWay::runInstaller
                                                                            ? installed_->destination
                                                                            : installed_->programFile)
                                                  .toStdString() +
                   ".");
  }
  // A test-supplied ending_ replaces the real exit.
  if (ending_) {
    ending_();
  } else {
    // Unsaved work has been dealt with: the windows go without asking again.
    QCoreApplication::exit(0);
  }
  return std::monostate{};
}

}  // namespace plenk
