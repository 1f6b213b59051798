#pragma once
// The asset library as text: the .plenklib file (pretty-printed, shared
// between installations) and the compact list kept in local storage. Plain
// values in, plain values out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/library/Asset.h"
#include "editor/model/Element.h"
#include "platform/base/Result.h"
#include "platform/json/Json.h"

namespace plenk {

inline constexpr const char* kNotALibrary = "Not a valid .plenklib library";
inline constexpr const char* kLibraryWithoutAssets = "Library contains no assets";
inline constexpr const char* kDefaultLibraryName = "Plenk library";
inline constexpr const char* kDefaultAssetName = "Object";
inline constexpr const char* kDefaultCategory = "General";

// An asset of the given elements, moved so their joint bounds start at the
// origin; the name and group are trimmed, empty ones get the defaults.
// Nothing when the elements have no bounds (none at all).
std::optional<Asset> makeAsset(std::string_view name, std::string_view category,
                               const std::vector<Element>& elements, const ThumbnailMaker& thumbnails);

// The .plenklib text: type, version 1, the trimmed name (or the default) and
// every asset with its seven fields.
std::string serializeLibrary(const std::vector<Asset>& assets, std::string_view name);

// The assets of a .plenklib text, with fresh ids for them and their elements.
// Fails with the JSON reader's message, kNotALibrary or kLibraryWithoutAssets.
// Entries without elements are skipped; an entry without a thumbnail gets one
// from `thumbnails`.
Result<std::vector<Asset>> parseLibrary(std::string_view text, const ThumbnailMaker& thumbnails);

// The assets importAssets takes from `incoming`: those whose (category, name)
// is neither in the library nor taken earlier from the list, in order.
// Taken by value: the assets taken are moved, never copied with their pictures.
std::vector<Asset> newAssets(const std::vector<Asset>& library, std::vector<Asset> incoming);

// The stored list: compact JSON, every asset with its seven fields.
std::string serializeStoredAssets(const std::vector<Asset>& assets);

struct StoredLibrary {
  std::vector<Asset> assets;
  // False when writing `assets` back would not give what was stored: text
  // that is not JSON, not a list, or entries and fields this program cannot
  // hold. Such text must be kept before anything replaces it.
  bool complete = true;
};
StoredLibrary readStoredAssets(std::string_view text);

// The library file name export suggests: the workspace folder's name (or
// "plenk") + "-library.plenklib".
std::string libraryExportFileName(const std::optional<std::string>& rootPath);
// A file name without its last extension: the library name written into it.
std::string withoutLastExtension(std::string_view fileName);

}  // namespace plenk
