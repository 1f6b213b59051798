#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/TextMetrics.h"
#include "platform/base/BoundedCache.h"

namespace plenk {

// A note's text wrapped to its inner width, kept per text, width, font and
// measurer rather than wrapped on every paint. Not thread-safe (see RenderCaches).
class NoteLines {
 public:
  NoteLines();
  void beginPaint() { lines_.beginPaint(); }
  void clear() { lines_.clear(); }
  std::size_t cost() const { return lines_.cost(); }
  const std::vector<std::string>& wrapped(std::string_view text, double width, double size, std::string_view family,
                                          const TextMeasurer& measurer);

 private:
  BoundedCache<std::vector<std::string>> lines_;
  std::string key_;
};

}  // namespace plenk
