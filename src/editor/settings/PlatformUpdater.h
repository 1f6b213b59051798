#pragma once
// The real updater: our update client with the settings of this build (and
// the environment's overrides), installing as PackageInstall.h describes for
// the program's own file.

#include <QObject>
#include <optional>

#include "editor/settings/Updater.h"
#include "platform/update/PackageInstall.h"
#include "platform/update/UpdateClient.h"

namespace plenk {

class PlatformUpdater : public QObject, public Updater {
  Q_OBJECT
 public:
  // programFile: the file a download replaces (normally the running
  // program's); downloadsFolder: where a package is kept that cannot replace it.
  PlatformUpdater(UpdateSettings settings, QString programFile, QString downloadsFolder, QObject* parent = nullptr);
  // This program's file and the user's downloads folder.
  static std::unique_ptr<PlatformUpdater> forThisProgram(QObject* parent = nullptr);

  UpdateClient& client() { return client_; }

  void check(std::function<void(const Result<std::optional<FoundUpdate>>&)> done) override;
  void downloadAndInstall(const FoundUpdate& update, DownloadEvents events,
                          std::function<void(const Result<InstalledUpdate>&)> done) override;
  Result<std::monostate> restart() override;

  // Called by restart() instead of ending the program (tests).
  void setEnding(std::function<void()> ending) { ending_ = std::move(ending); }

 private:
  UpdateClient client_;
  QString programFile_;
  QString downloadsFolder_;
  std::optional<InstallPlan> installed_;
  std::function<void()> ending_;
};

}  // namespace plenk
