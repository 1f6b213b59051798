#pragma once
// What a document's file looked like when the editor last read or wrote it,
// so a later look can tell whether another program has changed it since.

#include <cstdint>
#include <string_view>

namespace plenk {

// What the host says of a file now.
struct FileStat {
  bool exists = false;
  std::int64_t size = 0;
  std::int64_t modified = 0;  // milliseconds since 1970
};

struct DiskStamp {
  std::int64_t size = 0;
  std::int64_t modified = 0;  // milliseconds since 1970
  std::uint64_t hash = 0;     // textHash of the content
  friend bool operator==(const DiskStamp&, const DiskStamp&) = default;
};

// A 64-bit FNV-1a hash: fast, stable across runs and platforms, and good
// enough to tell two versions of a text apart (it guards against accidents,
// not against an adversary).
std::uint64_t textHash(std::string_view text);

DiskStamp stampOf(const FileStat& stat, std::string_view content);

// True when the file as it is now may differ from the stamped one. Size and
// time are only a first look: sameText on its content settles it.
bool statDiffers(const DiskStamp& stamp, const FileStat& now);
// True when text is the content the stamp was taken of.
bool sameText(const DiskStamp& stamp, std::string_view text);

}  // namespace plenk
