#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/base/BoundedCache.h"

namespace plenk {
namespace {

// Every entry costs 10 + 4 for its one-byte key and bookkeeping.
std::pair<int, std::size_t> made(int v) { return {v, 10}; }

TEST(BoundedCache, KeepsWhatTheLastPaintsUsedOncePastItsBudget) {
  BoundedCache<int> cache(30);  // two entries fit the budget, six the ceiling
  cache.beginPaint();
  cache.findOrAdd("a", [] { return made(1); });
  cache.findOrAdd("b", [] { return made(2); });
  cache.findOrAdd("c", [] { return made(3); });
  EXPECT_EQ(cache.size(), 3u);  // over budget, but nothing goes within a paint
  cache.beginPaint();
  cache.find("a");
  cache.beginPaint();
  cache.beginPaint();  // "b" and "c" were last used three paints ago; "a" two
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_NE(cache.find("a"), nullptr);
  EXPECT_EQ(cache.cost(), 14u);
}

TEST(BoundedCache, HandsOutWhatFindsNoRoomWithoutKeepingIt) {
  BoundedCache<int> cache(10);  // ceiling 30: two entries of 14
  cache.beginPaint();
  int makes = 0;
  const auto make = [&](int v) {
    return [&makes, v] {
      ++makes;
      return made(v);
    };
  };
  EXPECT_EQ(cache.findOrAdd("a", make(1)), 1);
  EXPECT_EQ(cache.findOrAdd("b", make(2)), 2);
  EXPECT_EQ(cache.findOrAdd("c", make(3)), 3);  // past the ceiling
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.find("c"), nullptr);
  EXPECT_EQ(cache.findOrAdd("a", make(9)), 1);  // kept: not made again
  EXPECT_EQ(makes, 3);
}

}  // namespace
}  // namespace plenk
