#pragma once
// The updater as the UpdateStore sees it: a check that finds an update or
// none, the download and installation of a found update with its events,
// and the restart into the new version. PlatformUpdater is the real one;
// tests drive the store with their own.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/base/Result.h"
#include "platform/update/ReleaseDescription.h"
#include "platform/update/UpdateClient.h"

namespace plenk {

// An update the service offers; `release` is the updater's handle for it.
struct FoundUpdate {
  std::string version;
  std::optional<std::string> notes;
  Release release;
};

// How an installation ended. A package the program could not put in place
// itself is kept for the user: keptAt says where, installCommand how to
// install it, and a restart would not run it.
struct InstalledUpdate {
  std::optional<std::string> keptAt;
  std::optional<std::string> installCommand;
};

class Updater {
 public:
  virtual ~Updater() = default;
  virtual void check(std::function<void(const Result<std::optional<FoundUpdate>>&)> done) = 0;
  virtual void downloadAndInstall(const FoundUpdate& update, DownloadEvents events,
                                  std::function<void(const Result<InstalledUpdate>&)> done) = 0;
  // Starts the new version (or its installer) and ends this run; answers
  // why not when it cannot.
  virtual Result<std::monostate> restart() = 0;
};

}  // namespace plenk
