#include "editor/model/HitIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/ElementList.h"

namespace plenk {
namespace {

// A crowded scene of every extent kind, turned and not, with a few elements
// far larger than the rest and a few far away, so that grid cells, the
// always-tested list and the tolerance reach all come into play.
ElementList crowdedScene(unsigned seed) {
  std::mt19937 rng(seed);
  auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  const char* types[] = {"rectangle", "ellipse", "diamond", "text", "object", "entity", "mindNode",
                         "line",      "arrow",   "draw",    "path", "connector", "note", "image"};
  std::vector<Element> out;
  for (int i = 0; i < 600; ++i) {
    const std::string type = types[rng() % std::size(types)];
    JsonObject m{{"type", Json(type)}, {"x", Json(u(0, 2000))}, {"y", Json(u(0, 2000))},
                 {"width", Json(u(-80, 200))}, {"height", Json(u(-80, 200))},
                 {"angle", Json(rng() % 3 == 0 ? u(-4, 4) : 0.0)}, {"backgroundColor", Json("#ffc9c9")},
                 {"text", Json("keyword")}, {"mindLevel", Json(static_cast<int>(rng() % 3))}};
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
  out.push_back(Element(Json(3)));
  return ElementList(std::move(out));
}

TEST(HitIndex, AnswersAsTheListScanDoes) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const ElementList scene = crowdedScene(seed);
    const HitIndex index(scene);
    ASSERT_TRUE(index.isFor(scene));
    std::mt19937 rng(seed * 17);
    std::uniform_real_distribution<double> u(-300, 2300);
    for (int k = 0; k < 3000; ++k) {
      const Point p{u(rng), u(rng)};
      for (double t : {0.0, 6.0, 40.0}) {
        ASSERT_EQ(index.topmost(p, t), topmostHit(scene, p, t)) << p.x << "," << p.y << " t=" << t;
      }
    }
    for (Point far : {Point{1e7 + 5, -1e7 + 5}, Point{-6000, 0}, Point{1e12, 1e12}}) {
      EXPECT_EQ(index.topmost(far, 6), topmostHit(scene, far, 6));
    }
  }
}

TEST(HitIndex, EmptyAndForeignLists) {
  const HitIndex empty{ElementList()};
  EXPECT_EQ(empty.topmost({0, 0}, 6), std::nullopt);
  const ElementList scene = crowdedScene(4);
  const HitIndex index(scene);
  EXPECT_FALSE(index.isFor(crowdedScene(4)));  // equal content, another list
  EXPECT_FALSE(HitIndex().isFor(scene));
}

}  // namespace
}  // namespace plenk
