/*
 * A single-shot timer clears the message: notify() restarts it and sets the text, its timeout
 * resets the message, dismiss() stops it. Each change of the message emits changed.
 */
#include "editor/feedback/NoticeStore.h"

namespace plenk {

NoticeStore::NoticeStore(QObject* parent) : QObject(parent), clearing_(this) {
  clearing_.setObjectName(QStringLiteral("noticeClearing"));
  clearing_.setSingleShot(true);
  clearing_.setInterval(kNoticeMilliseconds);
  connect(&clearing_, &QTimer::timeout, this, [this] {
    message_.reset();
    Q_EMIT changed();
  });
}

void NoticeStore::notify(std::string text) {
  // start() on a running timer starts the period again.
  clearing_.start(kNoticeMilliseconds);
  message_ = std::move(text);
  Q_EMIT changed();
}

void NoticeStore::dismiss() {
  clearing_.stop();
  // Without a message, dismiss() only stops the timer and emits nothing.
  if (!message_) return;
  message_.reset();
  Q_EMIT changed();
}

}  // namespace plenk
