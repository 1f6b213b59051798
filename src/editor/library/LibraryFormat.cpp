#include "editor/library/LibraryFormat.h"

#include <cmath>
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
  Result<Json> parsed = parseJson(text);
  if (!parsed) return Answer::fail(parsed.error());
  const Json& root = *parsed;
  if (!root["type"].isString() || root["type"].asString() != "plenklib") return Answer::fail(kNotALibrary);
  const Json& entries = root["assets"];
  if (!entries.isArray()) return Answer::fail(kLibraryWithoutAssets);

  std::vector<Asset> assets;
  assets.reserve(entries.size());
  for (const Json& entry : entries.asArray()) {
    const Json& elements = entry["elements"];
    if (elements.size() == 0 || !elements.isArray()) continue;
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
    assets.push_back(std::move(asset));
  }
  return assets;
}

std::vector<Asset> newAssets(const std::vector<Asset>& library, const std::vector<Asset>& incoming) {
  std::unordered_set<std::string> known;
  known.reserve(library.size() + incoming.size());
  for (const Asset& asset : library) known.insert(identityOf(asset));
  std::vector<Asset> taken;
  for (const Asset& asset : incoming) {
    if (known.insert(identityOf(asset)).second) taken.push_back(asset);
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
