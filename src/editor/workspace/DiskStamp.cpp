/*
 * Hashes text and builds and compares DiskStamps: the stat fields give a quick first look, and the
 * text's size and hash settle it.
 */
#include "editor/workspace/DiskStamp.h"

namespace plenk {

std::uint64_t textHash(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : text) {
    // Each byte goes in unsigned, so bytes above 127 hash alike whatever the sign of char.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

DiskStamp stampOf(const FileStat& stat, std::string_view content) {
  return DiskStamp{static_cast<std::int64_t>(content.size()), stat.modified, textHash(content)};
}

bool statDiffers(const DiskStamp& stamp, const FileStat& now) {
  return !now.exists || now.size != stamp.size || now.modified != stamp.modified;
}

bool sameText(const DiskStamp& stamp, std::string_view text) {
  return static_cast<std::int64_t>(text.size()) == stamp.size && textHash(text) == stamp.hash;
}

}  // namespace plenk
