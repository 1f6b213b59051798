#pragma once
// The pictures of the library: thumbnails painted from an asset's elements,
// and the small pictures the panel's cards show, decoded from each asset's
// thumbnail. Everything is made on worker threads and kept, so the panel
// never waits: a picture not made yet is asked for, and `ready` follows once
// it is there.
//
// A thumbnail comes from a file unchecked. It is decoded the way every
// picture of the program is (ImageCache::decode, with Qt's allocation cap),
// then only its small copy is kept.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "editor/model/ElementList.h"

namespace plenk {

class LibraryThumbnails : public QObject {
  Q_OBJECT
 public:
  // The box a card picture fits into, in logical pixels.
  static constexpr int kPictureWidth = 112;
  static constexpr int kPictureHeight = 66;

  // Card pictures are made for `dpr` device pixels per logical pixel.
  explicit LibraryThumbnails(double dpr = 1, QObject* parent = nullptr);
  // Drops the work not started and waits for the rest.
  ~LibraryThumbnails() override;

  // The card picture of a thumbnail (a data URL), fitted into the box: nothing
  // while it is being made (the first ask starts it), a null image when the
  // text is empty or no picture.
  std::optional<QImage> pictureOf(std::string_view thumbnail);
  // Paints the thumbnail of the elements on a worker and hands its data URL
  // (empty when there is nothing to draw) to `done` on this object's thread;
  // its card picture is kept at once, so the card needs no decoding.
  void paintThumbnail(ElementList elements, std::function<void(std::string)> done);

  // Waits until the workers are idle (tests and benchmarks).
  void waitForWorkers();
  // Pictures kept, including those known to be no picture.
  std::size_t keptCount() const;

 Q_SIGNALS:
  // Pictures asked for earlier are there now (told at most once per turn of
  // the event loop).
  void ready();

 private:
  struct Entry {
    bool done = false;
    QImage picture;
    std::uint64_t lastUse = 0;
  };
  using Key = std::pair<std::size_t, std::size_t>;
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept { return k.first ^ (k.second * 0x9e3779b97f4a7c15ULL); }
  };
  static Key keyOf(std::string_view thumbnail);
  QImage fit(const QImage& image) const;
  void keep(const Key& key, QImage picture);
  void tellReady();
  // Drops the pictures used longest ago beyond the budget (lock held).
  void trimLocked();

  double dpr_;
  mutable std::mutex mutex_;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::uint64_t clock_ = 0;
  std::size_t bytes_ = 0;
  std::atomic<bool> readyQueued_{false};
  QThreadPool pool_;
};

}  // namespace plenk
