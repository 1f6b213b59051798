#pragma once
// A crowded scene of every extent kind, turned and not, with a few elements
// far larger than the rest, a few far away, some whose numbers overflow to
// infinity, mind nodes hanging off each other and entries that are no
// records at all, so that grid cells, the always-tested lists and every
// fallback come into play. The same seed gives the same scene.

#include <random>
#include <string>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/ElementList.h"

namespace plenk::scenes {

inline ElementList crowdedScene(unsigned seed) {
  std::mt19937 rng(seed);
  auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  const char* types[] = {"rectangle", "ellipse", "diamond", "text", "object", "entity", "mindNode",
                         "line",      "arrow",   "draw",    "path", "connector", "note", "image", "stadium"};
  std::vector<Element> out;
  for (int i = 0; i < 600; ++i) {
    const std::string type = types[rng() % std::size(types)];
    JsonObject m{{"id", Json("e" + std::to_string(i))}, {"type", Json(type)}, {"x", Json(u(0, 2000))},
                 {"y", Json(u(0, 2000))}, {"width", Json(u(-80, 200))}, {"height", Json(u(-80, 200))},
                 {"angle", Json(rng() % 3 == 0 ? u(-4, 4) : 0.0)}, {"backgroundColor", Json("#ffc9c9")},
                 {"text", Json("keyword")}, {"mindLevel", Json(static_cast<int>(rng() % 3))}};
    if (i > 0 && rng() % 2 == 0) m.push_back({"mindParent", Json("e" + std::to_string(rng() % i))});
    std::vector<Point> pts{{0, 0}};
    for (int k = 0; k < 6; ++k) pts.push_back({u(-60, 60), u(-60, 60)});
    pts.push_back({2, 2});  // nearly closed, so some strokes count as filled loops
    m.push_back({"points", pointsToJson(pts)});
    m.push_back({"subpaths", Json::array({pointsToJson({{0, 0}, {90, 0}, {90, 90}, {0, 90}}),
                                          pointsToJson({{30, 30}, {60, 30}, {60, 60}})})});
    out.emplace_back(Json(std::move(m)));
  }
  out.push_back(Element(Json::object({{"type", "rectangle"}, {"x", -5000}, {"y", -5000}, {"width", 12000}, {"height", 12000}})));
  out.push_back(Element(Json::object({{"type", "ellipse"}, {"x", 1e7}, {"y", -1e7}, {"width", 10}, {"height", 10}})));
  out.push_back(Element(Json::object({{"type", "line"}, {"x", 100}, {"y", 100}, {"points", Json::array({})}})));
  out.push_back(Element(Json::object({{"type", "rectangle"}, {"x", 1e308}, {"y", 0}, {"width", 1e308}, {"height", 5}})));
  out.push_back(Element(Json::object({{"type", "note"}, {"x", 10}, {"y", 10}, {"width", 1e308}, {"height", 1e308},
                                      {"angle", 1}})));
  out.push_back(Element(Json(3)));
  return ElementList(std::move(out));
}

}  // namespace plenk::scenes
