#pragma once
// The ImageCache: one store for the whole program from a picture's source
// text (a data URL) to its decoded image, shared by every view so a picture
// is decoded once. Decoding runs on a worker thread. Everyone who asked for a
// picture while it decoded is told once, on the UI thread, when it is ready,
// for as long as they keep their listener alive. Decoded pictures are kept
// within a memory budget (least recently drawn go first, and decode again
// when next drawn); a picture that fails to decode is never tried again.

#include <QImage>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plenk {

class ImageCache {
 public:
  enum class State { Decoding, Usable, Unusable };
  using Listener = std::shared_ptr<const std::function<void()>>;

  static ImageCache& instance();

  // A store of its own with the given budget in bytes of decoded pixels (tests).
  explicit ImageCache(std::size_t budgetBytes);
  // Waits for the decodes this store started on worker threads.
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The decoded picture when it is usable, else nothing. A request while the
  // picture is not decoded yet starts decoding it (once) and adds `listener`
  // (when given, each listener once) to those told when it succeeds.
  std::optional<QImage> imageFor(std::string_view src, const Listener& listener);

  // Waits until every source is decoded or known to be unusable, decoding on
  // the calling thread any that was never requested. Exports call this so a
  // picture is never written as its placeholder only because it was slow.
  void finishDecoding(std::span<const std::string> sources);

  // Nothing when the source was never requested (or its picture was dropped).
  std::optional<State> stateOf(std::string_view src) const;
  // Bytes of decoded pixels held.
  std::size_t bytes() const;

  // Decodes a data URL (base64 or percent-encoded) or nothing; a null image
  // when the text is no picture. Public for tests.
  static QImage decode(std::string_view src);

 private:
  struct Entry {
    State state = State::Decoding;
    bool claimed = false;  // a thread has started decoding it
    QImage image;
    std::size_t bytes = 0;
    std::uint64_t lastUse = 0;
    // Weak: a listener whose owner is gone is skipped.
    std::vector<std::weak_ptr<const std::function<void()>>> listeners;
  };
  void runDecode(const std::string& src);
  void finish(const std::string& src, QImage image);
  // Drops the least recently used pictures until the budget holds (lock held).
  void trimLocked();

  mutable std::mutex mutex_;
  std::condition_variable done_;
  // Keys are owned strings; lookups by string_view go through a transparent hash.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::uint64_t clock_ = 0;
  // Decode tasks queued or running on the thread pool; each holds `this`.
  int pendingTasks_ = 0;
};

}  // namespace plenk
