#include "editor/render/ImageCache.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <QUrl>

namespace plenk {

ImageCache& ImageCache::instance() {
  // Never destroyed: worker threads may still finish a decode at exit.
  static ImageCache* cache = new ImageCache();
  return *cache;
}

QImage ImageCache::decode(std::string_view src) {
  constexpr std::string_view kData = "data:";
  if (src.substr(0, kData.size()) != kData) return {};
  const size_t comma = src.find(',');
  if (comma == std::string_view::npos) return {};
  const std::string_view header = src.substr(kData.size(), comma - kData.size());
  const std::string_view body = src.substr(comma + 1);
  QByteArray bytes;
  const bool base64 = header.size() >= 7 && header.substr(header.size() - 7) == ";base64";
  if (base64) {
    auto decoded = QByteArray::fromBase64Encoding(QByteArray(body.data(), static_cast<qsizetype>(body.size())),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    bytes = std::move(*decoded);
  } else {
    bytes = QByteArray::fromPercentEncoding(QByteArray(body.data(), static_cast<qsizetype>(body.size())));
  }
  QImage image;
  if (!image.loadFromData(bytes) || image.width() <= 0 || image.height() <= 0) return {};
  // Premultiplied is what the raster painter draws fastest.
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::optional<QImage> ImageCache::imageFor(std::string_view src, std::function<void()> onLoad) {
  std::string key;
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(src);
    if (it != entries_.end()) {
      if (it->second.state == State::Usable) return it->second.image;
      return std::nullopt;
    }
    key = std::string(src);
    Entry& entry = entries_[key];
    entry.onLoad = std::move(onLoad);
  }
  QThreadPool::globalInstance()->start([this, key] { runDecode(key); });
  return std::nullopt;
}

void ImageCache::runDecode(const std::string& src) {
  {
    std::lock_guard lock(mutex_);
    Entry& entry = entries_[src];
    if (entry.claimed) return;  // an export decoded it meanwhile
    entry.claimed = true;
  }
  finish(src, decode(src));
}

void ImageCache::finish(const std::string& src, QImage image) {
  std::function<void()> onLoad;
  {
    std::lock_guard lock(mutex_);
    Entry& entry = entries_[src];
    if (image.isNull()) {
      entry.state = State::Unusable;
      entry.onLoad = nullptr;
    } else {
      entry.state = State::Usable;
      entry.image = std::move(image);
      onLoad = std::move(entry.onLoad);
      entry.onLoad = nullptr;
    }
  }
  done_.notify_all();
  if (!onLoad) return;
  // The callback repaints: it belongs on the UI thread.
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(app, std::move(onLoad), Qt::QueuedConnection);
  }
}

void ImageCache::finishDecoding(std::span<const std::string> sources) {
  for (const std::string& src : sources) {
    bool decodeHere = false;
    {
      std::unique_lock lock(mutex_);
      Entry& entry = entries_[src];  // creates a never-requested entry
      if (entry.state != State::Decoding) continue;
      if (!entry.claimed) {
        entry.claimed = true;
        decodeHere = true;
      } else {
        done_.wait(lock, [&] { return entries_[src].state != State::Decoding; });
      }
    }
    if (decodeHere) finish(src, decode(src));
  }
}

std::optional<ImageCache::State> ImageCache::stateOf(std::string_view src) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(src);
  if (it == entries_.end()) return std::nullopt;
  return it->second.state;
}

}  // namespace plenk
