#pragma once
// The ImageCache: one map for the whole process from a picture's source
// text (a data URL) to its decoded image. Decoding runs on a worker thread;
// the callback of the first request runs once, on the UI thread, when the
// picture decodes. Entries are never removed, so a picture that fails to
// decode is never tried again.

#include <QImage>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace plenk {

class ImageCache {
 public:
  enum class State { Decoding, Usable, Unusable };

  static ImageCache& instance();

  // The decoded picture when it is usable, else nothing. The first request of
  // a source starts decoding it and keeps `onLoad` to run once on success.
  std::optional<QImage> imageFor(std::string_view src, std::function<void()> onLoad);

  // Waits until every source is decoded or known to be unusable, decoding on
  // the calling thread any that was never requested. Exports call this so a
  // picture is never written as its placeholder only because it was slow.
  void finishDecoding(std::span<const std::string> sources);

  // Nothing when the source was never requested.
  std::optional<State> stateOf(std::string_view src) const;

  // Decodes a data URL (base64 or percent-encoded) or nothing; a null image
  // when the text is no picture. Public for tests.
  static QImage decode(std::string_view src);

 private:
  ImageCache() = default;
  struct Entry {
    State state = State::Decoding;
    bool claimed = false;  // a thread has started decoding it
    QImage image;
    std::function<void()> onLoad;
  };
  void runDecode(const std::string& src);
  void finish(const std::string& src, QImage image);

  mutable std::mutex mutex_;
  std::condition_variable done_;
  // Keys are owned strings; lookups by string_view go through a transparent hash.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
};

}  // namespace plenk
