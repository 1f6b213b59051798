#pragma once
// Work split over the processor's cores, for the few jobs on large documents
// that take longer than a frame on one core.

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace plenk {

// How many parts `n` items are worth: one per core, at most `most`, and none
// smaller than `smallest` items (so small work stays on one thread).
inline std::size_t partsFor(std::size_t n, std::size_t smallest, std::size_t most = 8) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<std::size_t>(n / std::max<std::size_t>(smallest, 1), 1, std::min(cores, most));
}

// Runs work(p) for every part p of [0, parts): the calling thread takes part
// 0 and a thread of its own each other part. A part no thread can be had for
// is done by the calling thread. Returns when every part is done.
template <class Work>
void onCores(std::size_t parts, const Work& work) {
  std::vector<std::jthread> helpers;  // joined when they go, even if a part throws
  for (std::size_t p = 1; p < parts; ++p) {
    try {
      helpers.emplace_back([&work, p] { work(p); });
    } catch (const std::system_error&) {
      work(p);
    }
  }
  if (parts > 0) work(0);
}

}  // namespace plenk
