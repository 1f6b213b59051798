/*
 * Keeps the update state machine and moves it on the updater's answers. Every change copies the
 * current state, edits some fields and passes the copy to replace, which stores it and emits
 * changed, so listeners always read a whole, consistent state. check and install each bump
 * generation_ and capture it together with a QPointer to the store. Their callbacks return early
 * when the store is gone or a newer check or download has started. install turns the updater's
 * chunk events into a 0-to-1 progress, and restart waits for confirmDiscard_ before asking the
 * updater to restart.
 */
#include "editor/settings/UpdateStore.h"

#include <QPointer>
#include <algorithm>

namespace plenk {

// The error case breaks out to the final return, so error, and any value the switch does not
// match, gives "error".
std::string_view updateStatusText(UpdateStatus status) {
  switch (status) {
    case UpdateStatus::idle:
      return "idle";
    case UpdateStatus::checking:
      return "checking";
    case UpdateStatus::available:
      return "available";
    case UpdateStatus::downloading:
      return "downloading";
    case UpdateStatus::ready:
      return "ready";
    case UpdateStatus::error:
      break;
  }
  return "error";
}

UpdateStore::UpdateStore(Updater& updater, ConfirmDiscard confirmDiscard, QObject* parent)
    : QObject(parent), updater_(updater), confirmDiscard_(std::move(confirmDiscard)) {}

void UpdateStore::replace(UpdateState next) {
  state_ = std::move(next);
  Q_EMIT changed();
}

void UpdateStore::check(bool silent) {
  // Only a running check or download blocks a new check; from idle, error, available or ready it
  // starts again.
  if (state_.status == UpdateStatus::checking || state_.status == UpdateStatus::downloading) return;
  UpdateState next = state_;
  next.status = UpdateStatus::checking;
  next.error.reset();
  next.upToDate = false;
  replace(std::move(next));
  // Bumped before the updater is called, so this check's callback knows its own number and a later
  // check or install makes it stale.
  const int generation = ++generation_;
  updater_.check([this, self = QPointer<UpdateStore>(this), silent, generation](
                     const Result<std::optional<FoundUpdate>>& found) {
    // The QPointer is tested before `this` is touched, since the store may have been destroyed
    // while the updater was busy.
    if (!self || generation != generation_) return;
    UpdateState next = state_;
    if (!found) {
      pending_.reset();
      next.status = silent ? UpdateStatus::idle : UpdateStatus::error;
      next.error = found.error();
    } else if (!found->has_value()) {
      pending_.reset();
      next.status = UpdateStatus::idle;
      next.version.reset();
      next.notes.reset();
      next.upToDate = true;
    } else {
      // The first dereference unwraps the Result, the second the optional.
      pending_ = **found;
      next.status = UpdateStatus::available;
      next.version = pending_->version;
      next.notes = pending_->notes;
      next.upToDate = false;
    }
    // All three outcomes clear these, so a package kept by an earlier installation is no longer
    // shown after a new check.
    next.keptAt.reset();
    next.installCommand.reset();
    replace(std::move(next));
  });
}

void UpdateStore::install() {
  // One download at a time, and none once the update is in place.
  if (!pending_ || state_.status == UpdateStatus::downloading || state_.status == UpdateStatus::ready) return;
  UpdateState next = state_;
  next.status = UpdateStatus::downloading;
  next.progress.reset();
  next.error.reset();
  replace(std::move(next));
  // Reset so byte counts from an earlier download do not carry over.
  total_ = 0;
  received_ = 0;
  const int generation = ++generation_;
  const QPointer<UpdateStore> self(this);
  // Shared by the three download events and the final callback, so all of them are dropped
  // together once this download is superseded or the store is gone.
  const auto current = [this, self, generation] { return self && generation == generation_; };
  DownloadEvents events;
  events.started = [this, current](std::optional<std::int64_t> contentLength) {
    if (!current()) return;
    total_ = contentLength.value_or(0);
    UpdateState next = state_;
    // A missing or zero length leaves progress empty, shown as unknown size.
    next.progress = total_ > 0 ? std::optional<double>(0) : std::nullopt;
    replace(std::move(next));
  };
  events.progress = [this, current](std::int64_t chunk) {
    if (!current()) return;
    received_ += chunk;
    // Bytes are still counted without a known total, but no progress is reported.
    if (total_ <= 0) return;
    UpdateState next = state_;
    // With 1000 bytes announced and 250 received this gives 0.25. More bytes than announced are
    // clamped to 1. changed is emitted only when the value actually differs.
    next.progress = std::min(1.0, double(received_) / double(total_));
    if (next.progress != state_.progress) replace(std::move(next));
  };
  events.finished = [this, current] {
    if (!current()) return;
    UpdateState next = state_;
    next.progress = 1;
    replace(std::move(next));
  };
  updater_.downloadAndInstall(*pending_, std::move(events), [this, current](const Result<InstalledUpdate>& installed) {
    if (!current()) return;
    UpdateState next = state_;
    if (!installed) {
      next.status = UpdateStatus::error;
      next.error = installed.error();
      next.progress.reset();
    } else {
      next.status = UpdateStatus::ready;
      next.progress = 1;
      next.keptAt = installed->keptAt;
      next.installCommand = installed->installCommand;
    }
    replace(std::move(next));
  });
}

void UpdateStore::restart() {
  // A package kept for the user is not run by a restart.
  if (state_.status != UpdateStatus::ready || state_.keptAt) return;
  confirmDiscard_([this, self = QPointer<UpdateStore>(this)](bool mayGo) {
    // Nothing happens when the user declines or the store is gone by the time of the answer.
    if (!self || !mayGo) return;
    Result<std::monostate> restarted = updater_.restart();
    // On success the updater ends this run, so the state is left as it is.
    if (restarted) return;
    UpdateState next = state_;
    next.status = UpdateStatus::error;
    next.error = restarted.error();
    replace(std::move(next));
  });
}

}  // namespace plenk
