/*
 * Tracks whether the presentation window is open and opens, closes or queries it through three
 * host commands, changing the flag only from their replies. Each reply callback captures a shared
 * alive flag that the destructor clears, so a reply arriving after the store is gone touches
 * nothing.
 */
#include "editor/presentation/PresentationStore.h"

#include "editor/feedback/NoticeStore.h"
#include "host/CommandBridge.h"

namespace plenk {

PresentationStore::PresentationStore(CommandBridge* bridge, NoticeStore& notices, QObject* parent)
    : QObject(parent), bridge_(bridge), notices_(notices) {}

// Cleared here so that pending reply callbacks, which hold the shared flag, return without
// touching the store.
PresentationStore::~PresentationStore() { *alive_ = false; }

void PresentationStore::setOpen(bool open) {
  // A repeated value emits nothing, so listeners hear changed only on a real flip.
  if (open_ == open) return;
  open_ = open;
  Q_EMIT changed();
}

void PresentationStore::start() {
  if (!bridge_) {
    notices_.notify("Presentation view needs the desktop app.");
    return;
  }
  bridge_->invoke("open_presentation_window", Json(), [this, alive = alive_](const Result<Json>& reply) {
    if (!*alive) return;
    if (reply) {
      setOpen(true);
    } else {
      notices_.notify("Could not open presentation view: " + reply.error());
    }
  });
}

void PresentationStore::stop() {
  if (!bridge_) return;
  // The reply's outcome is ignored: once it arrives, open becomes false whether or not the host
  // succeeded.
  bridge_->invoke("close_presentation_window", Json(), [this, alive = alive_](const Result<Json>&) {
    if (*alive) setOpen(false);
  });
}

void PresentationStore::toggle() {
  if (open_) {
    stop();
  } else {
    start();
  }
}

void PresentationStore::refresh() {
  if (!bridge_) return;
  bridge_->invoke("presentation_window_open", Json(), [this, alive = alive_](const Result<Json>& reply) {
    // A failed query keeps the current flag.
    if (*alive && reply) setOpen(reply->asBool(false));
  });
}

}  // namespace plenk
