#include "editor/model/HitIndex.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "CrowdedScene.h"
#include "support/ElementBuilders.h"
#include "UnknownWidths.h"

namespace plenk {
namespace {

using scenes::crowdedScene;

// Also while no text is measured yet, when the index holds bounds of the
// boxes sized by their text.
TEST(HitIndex, AnswersAsTheListScanDoes) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    std::optional<test::UnknownWidthsInstalled> unknown;
    if (seed == 4) unknown.emplace();
    const ElementList scene = crowdedScene(seed == 4 ? 1 : seed);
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

// Elements at both ends of the number range: the grid's area would be
// wider than any number, and must not break the index.
TEST(HitIndex, ElementsAtTheEndsOfTheNumberRange) {
  std::vector<Element> items;
  for (double x : {-1e308, -1e300, 0.0, 1e300, 1e308}) {
    items.emplace_back(Json::object({{"type", "rectangle"}, {"x", x}, {"y", -x}, {"width", 10}, {"height", 10}}));
  }
  const ElementList scene(std::move(items));
  const HitIndex index(scene);
  for (Point p : {Point{5, 5}, Point{-1e308 + 5, 1e308 + 5}, Point{1e300, -1e300}, Point{20, 20}}) {
    EXPECT_EQ(index.topmost(p, 6), topmostHit(scene, p, 6)) << p.x;
  }
  EXPECT_EQ(index.topmost({5, 5}, 6), 2u);
}

// A turned box turns about its own centre, which moves with its width: the
// box bounded by its text's bound, turned, may miss the box as it is. Turned
// upright, a long class name puts the box far from where its bound turns.
TEST(HitIndex, FindsATurnedBoxSizedByATextNotMeasuredYet) {
  const test::UnknownWidthsInstalled unknown;
  const Element box = test::record("c", "object", {{"x", 0}, {"y", 0}, {"angle", 1.5707963},
                                                   {"objectName", std::string(60, 'W')}});
  const ElementList scene({box});
  const HitIndex index(scene);
  const Point centre = boundsCenter(elementBounds(box));
  for (const Point p : {centre, Point{centre.x, centre.y - 150}, Point{centre.x, centre.y + 150}}) {
    ASSERT_EQ(topmostHit(scene, p, 0), 0u) << p.y;
    EXPECT_EQ(index.topmost(p, 0), 0u) << p.y;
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
