#pragma once
// One entry of the asset library: a named group of elements the user reuses
// across documents. Fields are in the order they are stored and written.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/model/ElementList.h"

namespace plenk {

struct Asset {
  std::string id;
  std::string name;
  std::string category;
  // In z-order. Assets made here have the top-left corner of their joint
  // bounds at the scene origin; assets read from a file keep its coordinates.
  ElementList elements;
  // A PNG data URL picturing the elements; may be empty. It comes from a
  // file unchecked: whoever draws it decodes it with the picture size cap.
  std::string thumbnail;
  double width = 0;
  double height = 0;
};

// The library's list, immutable and shared: a store state holding it copies
// one pointer, never the thumbnails.
using AssetList = std::shared_ptr<const std::vector<Asset>>;

inline AssetList makeAssetList(std::vector<Asset> assets) {
  return std::make_shared<const std::vector<Asset>>(std::move(assets));
}

// The thumbnail of freshly made or read elements (the real one paints them
// off screen; tests give a stand-in).
using ThumbnailMaker = std::function<std::string(const ElementList& elements)>;

}  // namespace plenk
