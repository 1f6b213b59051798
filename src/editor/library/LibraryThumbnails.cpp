#include "editor/library/LibraryThumbnails.h"

#include <QMetaObject>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "editor/render/ImageCache.h"
#include "editor/library/ThumbnailPng.h"
#include "editor/render/PngExport.h"

namespace plenk {

namespace {

// Card pictures kept: every card of a large library at a high pixel ratio.
constexpr std::size_t kPictureBudget = std::size_t{128} << 20;

std::size_t bytesOf(const QImage& image) { return static_cast<std::size_t>(std::max<qsizetype>(image.sizeInBytes(), 0)); }

// The premultiplied picture at half its size, each pixel the rounded mean of
// the four it covers: exact, and far quicker than a general smooth scaling,
// which then has a quarter of the pixels left to go through.
QImage halved(const QImage& image) {
  const int w = image.width() / 2;
  const int h = image.height() / 2;
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return image;
  constexpr std::uint32_t kLanes = 0x00ff00ffu;
  constexpr std::uint32_t kHalf = 0x00020002u;  // rounds the mean of four
  for (int y = 0; y < h; ++y) {
    const auto* top = reinterpret_cast<const std::uint32_t*>(image.constScanLine(2 * y));
    const auto* bottom = reinterpret_cast<const std::uint32_t*>(image.constScanLine(2 * y + 1));
    auto* row = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p[4] = {top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]};
      // Two channels at a time, each in a 16-bit lane with room for the sum.
      std::uint32_t redBlue = kHalf;
      std::uint32_t alphaGreen = kHalf;
      for (const std::uint32_t v : p) {
        redBlue += v & kLanes;
        alphaGreen += (v >> 8) & kLanes;
      }
      row[x] = ((redBlue >> 2) & kLanes) | (((alphaGreen >> 2) & kLanes) << 8);
    }
  }
  return out;
}

}  // namespace

LibraryThumbnails::LibraryThumbnails(double dpr, QObject* parent)
    : QObject(parent), dpr_(std::isfinite(dpr) && dpr > 0 ? std::min(dpr, 4.0) : 1.0) {}

LibraryThumbnails::~LibraryThumbnails() {
  pool_.clear();
  pool_.waitForDone();
}

LibraryThumbnails::Key LibraryThumbnails::keyOf(std::string_view thumbnail) {
  return {std::hash<std::string_view>{}(thumbnail), thumbnail.size()};
}

QImage LibraryThumbnails::fit(const QImage& image) const {
  if (image.isNull()) return {};
  const QSize box(static_cast<int>(std::lround(kPictureWidth * dpr_)), static_cast<int>(std::lround(kPictureHeight * dpr_)));
  // Small pictures stay as they are; the card scales them when it draws.
  QImage picture = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (picture.width() <= box.width() && picture.height() <= box.height()) {
    picture.setDevicePixelRatio(dpr_);
    return picture;
  }
  const QSize fitted = picture.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  while (picture.width() / 2 >= fitted.width() && picture.height() / 2 >= fitted.height()) {
    QImage half = halved(picture);
    if (half.size() == picture.size()) break;  // no memory for it: scaled in one go below
    picture = std::move(half);
  }
  if (picture.size() != fitted) picture = picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  picture.setDevicePixelRatio(dpr_);
  return picture;
}

std::optional<QImage> LibraryThumbnails::pictureOf(std::string_view thumbnail) {
  if (thumbnail.empty()) return QImage();
  const Key key = keyOf(thumbnail);
  {
    std::lock_guard lock(mutex_);
    auto [it, added] = entries_.try_emplace(key);
    it->second.lastUse = ++clock_;
    if (!added) {
      if (it->second.done) return it->second.picture;
      return std::nullopt;
    }
  }
  pool_.start([this, key, text = std::string(thumbnail)] { keep(key, fit(ImageCache::decode(text))); });
  return std::nullopt;
}

void LibraryThumbnails::paintThumbnail(ElementList elements, std::function<void(std::string)> done) {
  pool_.start([this, elements = std::move(elements), done = std::move(done)]() mutable {
    thread_local QImage canvas;
    const QImage image = renderThumbnailImage(elements, kThumbnailWidth, kThumbnailHeight, &canvas);
    std::string url = image.isNull() ? std::string() : thumbnailPngDataUrl(image);
    if (!url.empty()) keep(keyOf(url), fit(image));
    QMetaObject::invokeMethod(
        this, [done = std::move(done), url = std::move(url)]() mutable { if (done) done(std::move(url)); },
        Qt::QueuedConnection);
  });
}

void LibraryThumbnails::keep(const Key& key, QImage picture) {
  {
    std::lock_guard lock(mutex_);
    Entry& entry = entries_[key];
    entry.done = true;
    bytes_ -= bytesOf(entry.picture);
    entry.picture = std::move(picture);
    bytes_ += bytesOf(entry.picture);
    entry.lastUse = ++clock_;
    trimLocked();
  }
  tellReady();
}

void LibraryThumbnails::tellReady() {
  if (readyQueued_.exchange(true)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        readyQueued_ = false;
        Q_EMIT ready();
      },
      Qt::QueuedConnection);
}

void LibraryThumbnails::trimLocked() {
  if (bytes_ <= kPictureBudget) return;
  // Oldest first; a dropped picture is made again when next asked for.
  std::vector<std::pair<std::uint64_t, Key>> byAge;
  byAge.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) {
    if (entry.done) byAge.emplace_back(entry.lastUse, key);
  }
  std::sort(byAge.begin(), byAge.end());
  for (const auto& [age, key] : byAge) {
    if (bytes_ <= kPictureBudget * 3 / 4) break;
    auto it = entries_.find(key);
    bytes_ -= bytesOf(it->second.picture);
    entries_.erase(it);
  }
}

void LibraryThumbnails::waitForWorkers() { pool_.waitForDone(); }

std::size_t LibraryThumbnails::keptCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e.second.done; }));
}

}  // namespace plenk
