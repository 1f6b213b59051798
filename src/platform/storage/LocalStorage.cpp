/*
 * Default keepAside, which keeps the copy under a free second key in this same store.
 */
#include "platform/storage/LocalStorage.h"
#include "platform/storage/WholeFile.h"

namespace plenk {

std::optional<std::string> LocalStorage::keepAside(const std::string& key, const std::string& text,
                                                   const std::string& stamp) {
  const std::string base = key + ".damaged-" + stamp;
  for (int n = 1; n <= kMostCopiesAside; ++n) {
    const std::string asideKey = n == 1 ? base : base + "-" + std::to_string(n);
    // Taken names are skipped, so the tries run base, base-2, ... up to kMostCopiesAside; a failed
    // write ends the search at once with nothing.
    if (getItem(asideKey)) continue;
    if (!setItem(asideKey, text)) return std::nullopt;
    return asideKey;
  }
  return std::nullopt;
}

}  // namespace plenk
