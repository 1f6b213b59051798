#include "editor/model/HitIndex.h"

#include <gtest/gtest.h>

#include <random>

#include "CrowdedScene.h"

namespace plenk {
namespace {

using scenes::crowdedScene;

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
