// Any text as vector path data: the reader keeps what it understood and stops
// at the first malformed command, and never crashes or reads out of bounds.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/sketch/PathData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t segments = 0;
  for (const auto& path : plenk::sketch::parsePathData(text)) segments += path.segments.size();
  return segments == static_cast<std::size_t>(-1);  // keeps the result in use
}
