#pragma once
// The element builders every test shares: records with only the fields a
// test names, so a case shows what it depends on. Tests wrap them when many
// of their elements share more fields.

#include <initializer_list>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/ElementList.h"

namespace plenk::test {

using Fields = std::initializer_list<std::pair<std::string_view, Json>>;

// {"id": id, "type": type} plus the given fields, in that order.
inline Element record(std::string_view id, std::string_view type, Fields more = {}) {
  Json json = Json::object({{"id", id}, {"type", type}});
  for (const auto& [key, value] : more) json = json.with(key, value);
  return Element(json);
}

// An element with a box: x, y, width and height, then the given fields.
inline Element shape(std::string_view id, std::string_view type, double x, double y, double w, double h,
                     Fields more = {}) {
  Element e = record(id, type, {{"x", x}, {"y", y}, {"width", w}, {"height", h}});
  for (const auto& [key, value] : more) e = e.with(key, value);
  return e;
}

// A mind-map node: its level and parent (null for none), then the given fields.
inline Element mindNode(std::string_view id, Json level, Json parent, Fields more = {}) {
  Element e = record(id, "mindNode", {{"mindLevel", std::move(level)}, {"mindParent", std::move(parent)}});
  for (const auto& [key, value] : more) e = e.with(key, value);
  return e;
}

// A binding to the middle of an element; an empty id is no binding (null).
inline Json bindingTo(std::string_view id) {
  return id.empty() ? Json() : Json::object({{"elementId", id}, {"fx", 0.5}, {"fy", 0.5}});
}

// A binding that follows the element's outline, and one held at a fixed point.
inline Json floatingBinding(std::string_view id) { return Json::object({{"elementId", id}}); }
inline Json fixedBinding(std::string_view id, double fx, double fy) {
  return Json::object({{"elementId", id}, {"fx", fx}, {"fy", fy}});
}

// A line or arrow from one element to another; an empty id leaves that end unbound.
inline Element link(std::string_view type, std::string_view id, std::string_view from, std::string_view to,
                    Fields more = {}) {
  Element e = record(id, type, {{"startBinding", bindingTo(from)}, {"endBinding", bindingTo(to)}});
  for (const auto& [key, value] : more) e = e.with(key, value);
  return e;
}

inline Element arrow(std::string_view id, std::string_view from, std::string_view to) {
  return link("arrow", id, from, to);
}

// A line or arrow placed at `at` through `points` (relative to `at`), with
// its two bindings as given.
inline Element connector(std::string_view type, std::string_view id, Point at, const std::vector<Point>& points,
                         Json start = nullptr, Json end = nullptr, Fields more = {}) {
  Element e = record(id, type,
                     {{"x", at.x}, {"y", at.y}, {"width", 0}, {"height", 0}, {"angle", 0},
                      {"points", pointsToJson(points)}, {"startBinding", std::move(start)},
                      {"endBinding", std::move(end)}});
  for (const auto& [key, value] : more) e = e.with(key, value);
  return e;
}

// The ids of a list, in order.
inline std::vector<std::string> idsOf(const ElementList& list) {
  std::vector<std::string> ids;
  for (const Element& e : list) ids.emplace_back(e.id());
  return ids;
}

}  // namespace plenk::test
