#pragma once
// Assets for the library's tests: one rectangle each, and a stand-in for
// painted thumbnails that says what it was given.

#include <string>
#include <vector>

#include "editor/library/Asset.h"
#include "editor/model/Element.h"
#include "platform/json/Json.h"

namespace plenk::test {

inline Element rectangleAt(const std::string& id, double x, double y, double width = 100, double height = 50) {
  return Element(Json::object(
      {{"id", id}, {"type", "rectangle"}, {"x", x}, {"y", y}, {"width", width}, {"height", height}}));
}

inline Asset assetNamed(const std::string& category, const std::string& name, const std::string& id = "") {
  Asset asset;
  asset.id = id.empty() ? category + "/" + name : id;
  asset.name = name;
  asset.category = category;
  asset.elements = ElementList({rectangleAt("r-" + name, 0, 0)});
  asset.thumbnail = "data:image/png;base64,AAAA";
  asset.width = 100;
  asset.height = 50;
  return asset;
}

inline std::string fakeThumbnail(const ElementList& elements) {
  return "painted " + std::to_string(elements.size());
}

}  // namespace plenk::test
