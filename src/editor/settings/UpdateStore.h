#pragma once
// Where finding, downloading and installing an update stands, for the top
// bar's update button and the settings dialog, and the actions that move it:
//
//   idle, error, available, ready --check--> checking
//   checking --nothing newer--> idle (upToDate)
//   checking --found--> available
//   checking --failed--> error, or idle when the check was silent
//   available --install--> downloading --done--> ready, or --failed--> error
//   ready --restart, once unsaved work is dealt with--> the new version
//
// A check or download in progress makes a new check do nothing.

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/settings/Updater.h"

namespace plenk {

enum class UpdateStatus { idle, checking, available, downloading, ready, error };

std::string_view updateStatusText(UpdateStatus status);

struct UpdateState {
  UpdateStatus status = UpdateStatus::idle;
  std::optional<std::string> version;  // of the available update
  std::optional<std::string> notes;
  std::optional<double> progress;  // 0 to 1; none while the size is unknown
  std::optional<std::string> error;
  bool upToDate = false;  // the last check found nothing newer
  // Set when the package was kept for the user to install (see InstalledUpdate).
  std::optional<std::string> keptAt;
  std::optional<std::string> installCommand;
};

class UpdateStore : public QObject {
  Q_OBJECT
 public:
  // Asks whether unsaved work may go; answers true to go ahead. Whatever
  // it asks, it answers exactly once.
  using ConfirmDiscard = std::function<void(std::function<void(bool mayGo)>)>;

  UpdateStore(Updater& updater, ConfirmDiscard confirmDiscard, QObject* parent = nullptr);

  const UpdateState& state() const { return state_; }

  // A silent check leaves the status idle when it fails (the text is still
  // kept in `error`), so a failing network at start shows nothing.
  void check(bool silent = false);
  void install();
  void restart();

 Q_SIGNALS:
  void changed();

 private:
  void replace(UpdateState next);

  Updater& updater_;
  ConfirmDiscard confirmDiscard_;
  UpdateState state_;
  // The update found by the last successful check.
  std::optional<FoundUpdate> pending_;
  std::int64_t total_ = 0;
  std::int64_t received_ = 0;
  // Counts the checks and downloads started, so an answer to a superseded
  // one is dropped.
  int generation_ = 0;
};

}  // namespace plenk
