/*
 * Keeps one program-wide store from data URL text to decoded images. imageFor looks an entry up
 * under mutex_; a first request creates a Decoding entry, records the listener, counts a pending
 * task and queues runDecode on the global thread pool. runDecode and finishDecoding both test and
 * set `claimed` under the lock, so each entry is decoded by one thread only. finish records the
 * outcome, trims to the budget, wakes waiters on done_ and posts listeners to the UI thread. The
 * destructor waits until pendingTasks_ is back to zero.
 */
#include "editor/render/ImageCache.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <QUrl>
#include <algorithm>

namespace plenk {

namespace {

// Decoded pixels kept for the whole program: a few hundred photographs.
constexpr std::size_t kPictureBudget = std::size_t{512} << 20;

}  // namespace

ImageCache& ImageCache::instance() {
  // Never destroyed: worker threads may still finish a decode at exit.
  static ImageCache* cache = new ImageCache(kPictureBudget);
  return *cache;
}

ImageCache::ImageCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

ImageCache::~ImageCache() {
  std::unique_lock lock(mutex_);
  // Each queued task captures `this`, so destruction waits until every task has taken its count
  // back off.
  done_.wait(lock, [&] { return pendingTasks_ == 0; });
}

QImage ImageCache::decode(std::string_view src) {
  constexpr std::string_view kData = "data:";
  if (src.substr(0, kData.size()) != kData) return {};
  const size_t comma = src.find(',');
  if (comma == std::string_view::npos) return {};
  const std::string_view header = src.substr(kData.size(), comma - kData.size());
  const std::string_view body = src.substr(comma + 1);
  QByteArray bytes;
  // The header must end in ";base64" for base64 decoding; any other header means the body is
  // percent-decoded.
  const bool base64 = header.size() >= 7 && header.substr(header.size() - 7) == ";base64";
  if (base64) {
    auto decoded = QByteArray::fromBase64Encoding(QByteArray(body.data(), static_cast<qsizetype>(body.size())),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // Invalid base64 aborts the decode instead of yielding partial bytes.
    if (!decoded) return {};
    bytes = std::move(*decoded);
  } else {
    bytes = QByteArray::fromPercentEncoding(QByteArray(body.data(), static_cast<qsizetype>(body.size())));
  }
  QImage image;
  // Data that does not load, or loads with zero width or height, counts as no picture.
  if (!image.loadFromData(bytes) || image.width() <= 0 || image.height() <= 0) return {};
  // Premultiplied is what the raster painter draws fastest.
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::optional<QImage> ImageCache::imageFor(std::string_view src, const Listener& listener) {
  std::string key;
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(src);
    if (it != entries_.end()) {
      Entry& entry = it->second;
      // Every lookup renews lastUse, so trimLocked drops the least recently asked-for pictures
      // first.
      entry.lastUse = ++clock_;
      if (entry.state == State::Usable) return entry.image;
      // An Unusable entry adds no listener and falls through to nothing, so a failed picture is
      // never decoded again.
      if (entry.state == State::Decoding && listener) {
        const bool known = std::any_of(entry.listeners.begin(), entry.listeners.end(),
                                       [&](const auto& w) { return w.lock() == listener; });
        if (!known) entry.listeners.emplace_back(listener);
      }
      return std::nullopt;
    }
    key = std::string(src);
    Entry& entry = entries_[key];
    entry.lastUse = ++clock_;
    if (listener) entry.listeners.emplace_back(listener);
    // The count goes up under the lock before the task is queued, so the destructor cannot miss
    // it.
    ++pendingTasks_;
  }
  QThreadPool::globalInstance()->start([this, key] {
    runDecode(key);
    // Told under the lock: once it is released the store may be destroyed.
    std::lock_guard lock(mutex_);
    --pendingTasks_;
    done_.notify_all();
  });
  return std::nullopt;
}

void ImageCache::runDecode(const std::string& src) {
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(src);
    // Claimed by an export meanwhile, or dropped.
    if (it == entries_.end() || it->second.claimed) return;
    it->second.claimed = true;
  }
  finish(src, decode(src));
}

void ImageCache::finish(const std::string& src, QImage image) {
  std::vector<std::weak_ptr<const std::function<void()>>> listeners;
  {
    std::lock_guard lock(mutex_);
    Entry& entry = entries_[src];
    entry.lastUse = ++clock_;
    // On failure the listeners are cleared without being called: listeners are only told of a
    // success.
    if (image.isNull()) {
      entry.state = State::Unusable;
    } else {
      entry.state = State::Usable;
      entry.bytes = static_cast<std::size_t>(image.sizeInBytes());
      entry.image = std::move(image);
      bytes_ += entry.bytes;
      listeners = std::move(entry.listeners);
    }
    entry.listeners.clear();
    // The just-finished picture has the newest lastUse, so older pictures are dropped before it.
    trimLocked();
  }
  // Wakes finishDecoding callers waiting for this entry to leave Decoding.
  done_.notify_all();
  if (listeners.empty()) return;
  // Listeners repaint: they belong on the UI thread. Each is looked at only
  // there, so one dropped meanwhile is simply not called.
  if (QCoreApplication* app = QCoreApplication::instance()) {
    for (auto& weak : listeners) {
      QMetaObject::invokeMethod(
          app,
          [weak = std::move(weak)] {
            // The weak pointer is locked only when the call runs on the UI thread.
            if (const Listener listener = weak.lock()) (*listener)();
          },
          Qt::QueuedConnection);
    }
  }
}

void ImageCache::trimLocked() {
  while (bytes_ > budget_) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second.state != State::Usable) continue;
      if (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    // Decoding and Unusable entries hold no counted bytes, so once no Usable entry is left there
    // is nothing more to drop.
    if (oldest == entries_.end()) return;
    bytes_ -= oldest->second.bytes;
    entries_.erase(oldest);
  }
}

void ImageCache::finishDecoding(std::span<const std::string> sources) {
  for (const std::string& src : sources) {
    bool decodeHere = false;
    {
      std::unique_lock lock(mutex_);
      Entry& entry = entries_[src];  // creates a never-requested entry
      // Usable and Unusable entries need nothing; leaving the scope with `continue` releases the
      // lock.
      if (entry.state != State::Decoding) continue;
      // An entry that no worker has claimed, including one just created here, is decoded on this
      // thread; a claimed one is waited for until finish changes its state.
      if (!entry.claimed) {
        entry.claimed = true;
        decodeHere = true;
      } else {
        done_.wait(lock, [&] {
          auto it = entries_.find(src);
          return it == entries_.end() || it->second.state != State::Decoding;
        });
      }
    }
    // Decoding runs outside the lock so other lookups are not held up.
    if (decodeHere) finish(src, decode(src));
  }
}

std::optional<ImageCache::State> ImageCache::stateOf(std::string_view src) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(src);
  // Also nothing for a picture that trimLocked has dropped.
  if (it == entries_.end()) return std::nullopt;
  return it->second.state;
}

std::size_t ImageCache::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

}  // namespace plenk
