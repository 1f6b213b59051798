#include "editor/library/LibraryFormat.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <thread>
#include <unordered_set>

#include "editor/model/ElementFactory.h"
#include "editor/model/Geometry.h"
#include "editor/model/Utf8Text.h"
#include "editor/workspace/WorkspaceNode.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace plenk {

namespace {

Json assetToJson(const Asset& asset) {
  JsonArray elements;
  elements.reserve(asset.elements.size());
  for (const Element& e : asset.elements) elements.push_back(e.json());
  return Json(JsonObject{
      {"id", Json(asset.id)},
      {"name", Json(asset.name)},
      {"category", Json(asset.category)},
      {"elements", Json(std::move(elements))},
      {"thumbnail", Json(asset.thumbnail)},
      {"width", Json(asset.width)},
      {"height", Json(asset.height)},
  });
}

Json assetsToJson(const std::vector<Asset>& assets) {
  JsonArray list;
  list.reserve(assets.size());
  for (const Asset& asset : assets) list.push_back(assetToJson(asset));
  return Json(std::move(list));
}

std::vector<Element> elementsOf(const Json& list) {
  std::vector<Element> elements;
  elements.reserve(list.size());
  for (const Json& item : list.asArray()) elements.emplace_back(item);
  return elements;
}

// A name or group from a file: the text itself when it is not blank.
std::string textOr(const Json& value, const char* fallback) {
  if (value.isString() && !trimSpace(value.asString()).empty()) return value.asString();
  return fallback;
}

std::string trimmedOr(std::string_view text, const char* fallback) {
  const std::string_view trimmed = trimSpace(text);
  return trimmed.empty() ? std::string(fallback) : std::string(trimmed);
}

// A size from a file; text, infinities and the like give the fallback.
double sizeOr(const Json& value, double fallback) {
  return value.isNumber() && std::isfinite(value.asNumber()) ? value.asNumber() : fallback;
}

// Two assets are the same when their group and name are: the key holds both
// without a separator any name could contain.
std::string identityOf(const Asset& asset) {
  return std::to_string(asset.category.size()) + ':' + asset.category + asset.name;
}

// An asset of one entry of a library file, with fresh ids; nothing for an
// entry without elements.
std::optional<Asset> assetFromEntry(const Json& entry, const ThumbnailMaker& thumbnails) {
  const Json& elements = entry["elements"];
  if (elements.size() == 0 || !elements.isArray()) return std::nullopt;
  Asset asset;
  asset.id = newId();
  asset.name = textOr(entry["name"], kDefaultAssetName);
  asset.category = textOr(entry["category"], kDefaultCategory);
  asset.elements = ElementList(cloneElements(elementsOf(elements)));
  const Json& thumbnail = entry["thumbnail"];
  if (thumbnail.isString() && !thumbnail.asString().empty()) {
    asset.thumbnail = thumbnail.asString();
  } else if (thumbnails) {
    asset.thumbnail = thumbnails(asset.elements);
  }
  const std::optional<Rect> bounds = sceneBounds(asset.elements);
  asset.width = sizeOr(entry["width"], bounds ? bounds->width : 0);
  asset.height = sizeOr(entry["height"], bounds ? bounds->height : 0);
  return asset;
}

// Below this size a file is read in one piece: splitting would cost more
// than it saves.
constexpr std::size_t kSplitFrom = std::size_t{1} << 20;
// Entries nested deeper than this are left to the reader in one piece, which
// knows its own depth limit.
constexpr int kSplitDepth = 64;

// A large library file cut into pieces that can be read side by side: the
// text of each entry of the root's "assets" list, and the rest of the file
// with an empty list in its place.
struct SplitLibrary {
  std::string skeleton;
  std::vector<std::string_view> entries;
};

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimJsonSpace(std::string_view text) {
  while (!text.empty() && isJsonSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isJsonSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Nothing when the text is not laid out plainly enough to cut with
// certainty (no object at the root, no single "assets" list, keys with
// escapes, deep nesting, broken strings): the caller then reads it whole.
// The cut only decides where the pieces lie; each piece is still read by the
// JSON reader, and any piece that does not read sends the caller back to the
// whole text, so a broken file is reported exactly as before.
std::optional<SplitLibrary> splitLibrary(std::string_view text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && isJsonSpace(text[i])) ++i;
  if (i == n || text[i] != '{') return std::nullopt;
  int depth = 0;
  int maxDepth = 0;
  int assetsKeys = 0;
  bool expectAssets = false;  // the next value at depth 1 is the "assets" list
  bool inAssets = false;
  std::size_t assetsOpen = 0;
  std::size_t assetsClose = 0;
  std::size_t entryStart = 0;
  SplitLibrary split;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c == '"') {
      const std::size_t start = i + 1;
      bool escaped = false;
      // Strings hold most of a library (its pictures): their ends are found
      // with the library's byte search rather than one byte at a time.
      // The next quote is searched for again only once an escape took it,
      // so a string of many escapes is still read once.
      std::size_t end = 0;
      for (++i;;) {
        if (end < i) {
          const void* quote = i < n ? std::memchr(text.data() + i, '"', n - i) : nullptr;
          if (!quote) return std::nullopt;
          end = static_cast<std::size_t>(static_cast<const char*>(quote) - text.data());
        }
        const void* backslash = std::memchr(text.data() + i, '\\', end - i);
        if (!backslash) {
          i = end;
          break;
        }
        // The escaped character is passed over, a quote included.
        escaped = true;
        i = static_cast<std::size_t>(static_cast<const char*>(backslash) - text.data()) + 2;
      }
      if (depth == 1 && expectAssets) return std::nullopt;  // text where the list belongs
      if (depth == 1) {
        std::size_t after = i + 1;
        while (after < n && isJsonSpace(text[after])) ++after;
        if (after < n && text[after] == ':') {
          if (escaped) return std::nullopt;
          if (text.substr(start, i - start) == "assets") {
            if (++assetsKeys > 1) return std::nullopt;
            expectAssets = true;
          }
        }
      }
      continue;
    }
    if (c == '{' || c == '[') {
      if (depth == 1 && expectAssets) {
        if (c != '[') return std::nullopt;
        inAssets = true;
        assetsOpen = i;
        entryStart = i + 1;
      }
      expectAssets = expectAssets && depth != 1;
      maxDepth = std::max(maxDepth, ++depth);
      if (maxDepth > kSplitDepth) return std::nullopt;
    } else if (c == '}' || c == ']') {
      if (--depth < 0) return std::nullopt;
      if (inAssets && depth == 1) {
        if (c != ']') return std::nullopt;
        const std::string_view last = trimJsonSpace(text.substr(entryStart, i - entryStart));
        // An empty list has no entries; an empty last entry is a stray comma.
        if (!last.empty() || !split.entries.empty()) split.entries.push_back(last);
        inAssets = false;
        assetsClose = i;
      }
    } else if (c == ',' && inAssets && depth == 2) {
      split.entries.push_back(trimJsonSpace(text.substr(entryStart, i - entryStart)));
      entryStart = i + 1;
    } else if (depth == 1 && expectAssets && !isJsonSpace(c) && c != ':') {
      return std::nullopt;  // "assets" holds something else than a list
    }
  }
  if (assetsKeys != 1 || assetsClose == 0 || inAssets) return std::nullopt;
  split.skeleton.reserve(assetsOpen + 2 + (n - assetsClose));
  split.skeleton.append(text.substr(0, assetsOpen)).append("[]").append(text.substr(assetsClose + 1));
  return split;
}

// The assets of a split file, its entries read on several threads; nothing
// when a piece does not read (the whole text then says why).
std::optional<std::vector<Asset>> readSplitEntries(const std::vector<std::string_view>& entries,
                                                   const ThumbnailMaker& thumbnails) {
  std::vector<std::optional<Asset>> read(entries.size());
  std::atomic<bool> failed{false};
  auto readRange = [&](std::size_t from, std::size_t to) {
    try {
      for (std::size_t k = from; k < to && !failed; ++k) {
        if (entries[k].empty()) {
          failed = true;
          return;
        }
        Result<Json> entry = parseJson(entries[k]);
        if (!entry) {
          failed = true;
          return;
        }
        read[k] = assetFromEntry(*entry, thumbnails);
      }
    } catch (const std::exception&) {
      failed = true;
    }
  };
  const std::size_t threads =
      std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(1, entries.size() / 8));
  std::vector<std::thread> helpers;
  const std::size_t per = (entries.size() + threads - 1) / threads;
  for (std::size_t t = 1; t < threads; ++t) {
    helpers.emplace_back(readRange, std::min(entries.size(), t * per), std::min(entries.size(), (t + 1) * per));
  }
  readRange(0, std::min(entries.size(), per));
  for (std::thread& helper : helpers) helper.join();
  if (failed) return std::nullopt;
  std::vector<Asset> assets;
  assets.reserve(read.size());
  for (std::optional<Asset>& asset : read) {
    if (asset) assets.push_back(std::move(*asset));
  }
  return assets;
}

}  // namespace

std::optional<Asset> makeAsset(std::string_view name, std::string_view category,
                               const std::vector<Element>& elements, const ThumbnailMaker& thumbnails) {
  const std::optional<Rect> bounds = sceneBounds(elements);
  if (!bounds) return std::nullopt;
  Asset asset;
  asset.id = newId();
  asset.name = trimmedOr(name, kDefaultAssetName);
  asset.category = trimmedOr(category, kDefaultCategory);
  asset.elements = ElementList(cloneElements(elements, -bounds->x, -bounds->y));
  asset.thumbnail = thumbnails ? thumbnails(asset.elements) : std::string();
  asset.width = bounds->width;
  asset.height = bounds->height;
  return asset;
}

std::string serializeLibrary(const std::vector<Asset>& assets, std::string_view name) {
  const Json file = Json::object({
      {"type", "plenklib"},
      {"version", 1},
      {"name", Json(trimmedOr(name, kDefaultLibraryName))},
      {"assets", assetsToJson(assets)},
  });
  return writeJson(file, JsonStyle::Pretty);
}

Result<std::vector<Asset>> parseLibrary(std::string_view text, const ThumbnailMaker& thumbnails) {
  using Answer = Result<std::vector<Asset>>;
  auto checked = [](const Json& root) -> std::optional<std::string> {
    if (!root["type"].isString() || root["type"].asString() != "plenklib") return std::string(kNotALibrary);
    if (!root["assets"].isArray()) return std::string(kLibraryWithoutAssets);
    return std::nullopt;
  };
  // A large file is read in pieces side by side; whatever does not fit that
  // is read whole below.
  if (text.size() >= kSplitFrom) {
    if (std::optional<SplitLibrary> split = splitLibrary(text)) {
      // A refusal waits for the whole text: a syntax error anywhere in it
      // comes first.
      Result<Json> skeleton = parseJson(split->skeleton);
      if (skeleton && !checked(*skeleton)) {
        if (std::optional<std::vector<Asset>> assets = readSplitEntries(split->entries, thumbnails)) {
          return std::move(*assets);
        }
      }
    }
  }
  Result<Json> parsed = parseJson(text);
  if (!parsed) return Answer::fail(parsed.error());
  if (std::optional<std::string> refused = checked(*parsed)) return Answer::fail(*refused);
  std::vector<Asset> assets;
  assets.reserve(parsed->size());
  for (const Json& entry : (*parsed)["assets"].asArray()) {
    if (std::optional<Asset> asset = assetFromEntry(entry, thumbnails)) assets.push_back(std::move(*asset));
  }
  return assets;
}

std::vector<Asset> newAssets(const std::vector<Asset>& library, std::vector<Asset> incoming) {
  std::unordered_set<std::string> known;
  known.reserve(library.size() + incoming.size());
  for (const Asset& asset : library) known.insert(identityOf(asset));
  std::vector<Asset> taken;
  for (Asset& asset : incoming) {
    if (known.insert(identityOf(asset)).second) taken.push_back(std::move(asset));
  }
  return taken;
}

std::string serializeStoredAssets(const std::vector<Asset>& assets) {
  return writeJson(assetsToJson(assets), JsonStyle::Compact);
}

StoredLibrary readStoredAssets(std::string_view text) {
  StoredLibrary stored;
  Result<Json> parsed = parseJson(text);
  if (!parsed || !parsed->isArray()) {
    stored.complete = false;
    return stored;
  }
  stored.assets.reserve(parsed->size());
  for (const Json& entry : parsed->asArray()) {
    if (!entry.isObject()) continue;
    Asset asset;
    // Every asset needs an id to be removed by; one without gets a fresh one
    // (and the list then no longer reads back as it was stored).
    asset.id = entry["id"].isString() ? entry["id"].asString() : newId();
    asset.name = entry["name"].stringOr(kDefaultAssetName);
    asset.category = entry["category"].stringOr(kDefaultCategory);
    asset.elements = ElementList(elementsOf(entry["elements"]));
    asset.thumbnail = entry["thumbnail"].asString();
    asset.width = sizeOr(entry["width"], 0);
    asset.height = sizeOr(entry["height"], 0);
    stored.assets.push_back(std::move(asset));
  }
  // Whatever this program cannot hold (another field, a number where text
  // belongs, an entry that is no record) shows as a difference here.
  stored.complete = assetsToJson(stored.assets) == *parsed;
  return stored;
}

std::string libraryExportFileName(const std::optional<std::string>& rootPath) {
  std::string folder = rootPath ? lastPathComponent(*rootPath) : std::string();
  if (folder.empty()) folder = "plenk";
  return folder + "-library.plenklib";
}

std::string withoutLastExtension(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

}  // namespace plenk
