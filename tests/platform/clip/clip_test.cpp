/*
 * Checks clipShapes, which combines a list of operands (each a set of rings filled even-odd) by a
 * ClipOperation into a ClipResult holding a status and polygons made of an outer ring and holes.
 * Most cases run through one parameterised test that compares painted area, polygon count and hole
 * count against hand-worked values. The remaining tests check that rings come back closed, that
 * whole-number input stays whole, that precision holds far from the origin and for fractional
 * input, and that coordinates which cannot be represented fail the whole call with BadCoordinates
 * and no polygons.
 */
#include "platform/clip/PolygonClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace plenk {
namespace {

// Corners run counterclockwise from (x, y) and the ring is left open; square(5, 5, 10) gives
// (5,5), (15,5), (15,15), (5,15).
ClipRing square(double x, double y, double size) {
  return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

// Relative to the first point, so that far-away rings keep their digits.
double signedArea(const ClipRing& ring) {
  // Only edges up to the last point are summed, which still gives the full area: with ring[0]
  // moved to the origin, the closing edge back to it adds ax*0 - 0*ay = 0, and so does a repeated
  // closing point. For square(0, 0, 10) the terms are 0, 100 and 100, so twice is 200 and the area
  // is 100.
  double twice = 0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    const double ax = ring[i].x - ring[0].x, ay = ring[i].y - ring[0].y;
    const double bx = ring[i + 1].x - ring[0].x, by = ring[i + 1].y - ring[0].y;
    twice += ax * by - bx * ay;
  }
  return twice / 2;
}

// The painted area of a result: outers minus holes.
double area(const ClipResult& r) {
  double total = 0;
  for (const ClipPolygon& p : r.polygons) {
    // Absolute values are taken because the tests never assert which way a result ring winds.
    total += std::abs(signedArea(p.outer));
    for (const ClipRing& h : p.holes) total -= std::abs(signedArea(h));
  }
  return total;
}

std::size_t holeCount(const ClipResult& r) {
  std::size_t n = 0;
  for (const ClipPolygon& p : r.polygons) n += p.holes.size();
  return n;
}

// One row of the parameterised table; polygons and holes are checked as exact counts, area only to
// within 1e-6.
struct AreaCase {
  std::string name;
  std::vector<ClipShape> operands;
  ClipOperation op;
  double area;
  std::optional<std::size_t> polygons;  // none where touching corners may join pieces
  std::size_t holes;
};

class ClipAreas : public testing::TestWithParam<AreaCase> {};

TEST_P(ClipAreas, GiveTheExpectedArea) {
  const AreaCase& c = GetParam();
  const ClipResult r = clipShapes(c.operands, c.op);
  // Everything after this assumes a successful status; a failed call stops the case here instead
  // of reporting misleading areas.
  ASSERT_TRUE(r.ok());
  EXPECT_NEAR(area(r), c.area, 1e-6);
  if (c.polygons) EXPECT_EQ(r.polygons.size(), *c.polygons);
  EXPECT_EQ(holeCount(r), c.holes);
}

// Two 10-squares overlapping in a 5 x 5 corner; a frame is a 30-square with a
// 10-square hole in its middle (two rings of one operand, even-odd).
const ClipShape kA = {square(0, 0, 10)};
const ClipShape kB = {square(5, 5, 10)};
// The second ring lies inside the first, so under even-odd it is a hole of the same operand and
// not a second filled region.
const ClipShape kFrame = {square(0, 0, 30), square(10, 10, 10)};
// A bow tie crossing itself at (5, 5): even-odd counts both lobes once.
const ClipShape kBowTie = {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}};

// Expected areas are worked by hand: union 100 + 100 - 25 = 175, difference 100 - 25 = 75, xor 175
// - 25 = 150 in two pieces, and frameHoleStaysEmpty 800 + 4 = 804 as the frame plus a separate
// small square inside its hole. The name generator turns each row's name into the test name, so
// names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Operations, ClipAreas,
    testing::Values(
        AreaCase{"union", {kA, kB}, ClipOperation::Union, 175, 1, 0},
        AreaCase{"intersection", {kA, kB}, ClipOperation::Intersection, 25, 1, 0},
        AreaCase{"difference", {kA, kB}, ClipOperation::Difference, 75, 1, 0},
        AreaCase{"xor", {kA, kB}, ClipOperation::Xor, 150, 2, 0},
        AreaCase{"disjointIntersection", {kA, {square(50, 50, 5)}}, ClipOperation::Intersection, 0, 0, 0},
        AreaCase{"disjointUnion", {kA, {square(50, 50, 5)}}, ClipOperation::Union, 125, 2, 0},
        AreaCase{"holeCutOut", {{square(0, 0, 30)}, {square(10, 10, 10)}}, ClipOperation::Difference, 800, 1, 1},
        // The frame's hole is not part of its area: filling it takes the union.
        AreaCase{"frameHoleStaysEmpty", {kFrame, {square(12, 12, 2)}}, ClipOperation::Union, 804, 2, 1},
        AreaCase{"frameHoleFilled", {kFrame, {square(10, 10, 10)}}, ClipOperation::Union, 900, 1, 0},
        AreaCase{"frameMissesHole", {kFrame, {square(12, 12, 2)}}, ClipOperation::Intersection, 0, 0, 0},
        // Three squares sharing the region [10,20]^2 — covered three times,
        // kept — while the regions covered twice drop out.
        AreaCase{"xorOfThree",
                 {{square(0, 0, 20)}, {square(10, 10, 20)}, {square(10, 0, 20)}},
                 ClipOperation::Xor, 600, std::nullopt, 0},
        AreaCase{"intersectionOfThree",
                 {{square(0, 0, 20)}, {square(10, 10, 20)}, {square(10, 0, 20)}},
                 ClipOperation::Intersection, 100, 1, 0},
        AreaCase{"differenceOfThree",
                 {{square(0, 0, 30)}, {square(0, 0, 10)}, {square(20, 20, 10)}},
                 ClipOperation::Difference, 700, 1, 0},
        AreaCase{"bowTieEvenOdd", {kBowTie}, ClipOperation::Union, 50, 2, 0},
        AreaCase{"degenerateRingsIgnored", {kA, {{{0, 0}, {5, 5}}}}, ClipOperation::Union, 100, 1, 0},
        AreaCase{"noOperands", {}, ClipOperation::Union, 0, 0, 0}),
    [](const testing::TestParamInfo<AreaCase>& info) { return info.param.name; });

TEST(Clip, RingsAreClosedAndWholeNumbersSurvive) {
  const ClipResult r = clipShapes({kA, kB}, ClipOperation::Union);
  ASSERT_EQ(r.polygons.size(), 1u);
  const ClipRing& ring = r.polygons[0].outer;
  // The union of the two overlapping squares is an eight-cornered outline, and a closed ring
  // repeats its first point at the end, giving nine.
  ASSERT_EQ(ring.size(), 9u);  // 8 corners plus the closing point
  EXPECT_EQ(ring.front(), ring.back());
  for (const ClipPoint& p : ring) {
    // Exact comparison with the rounded value: integer input must come back without any drift from
    // internal scaling.
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_EQ(p.y, std::round(p.y));
  }
}

TEST(Clip, HolesLieInsideTheirOuterRing) {
  // The 30-square minus the 10-square at (10, 10) leaves one polygon whose hole must span x from
  // 10 to 20.
  const ClipResult r = clipShapes({{square(0, 0, 30)}, {square(10, 10, 10)}}, ClipOperation::Difference);
  ASSERT_EQ(r.polygons.size(), 1u);
  ASSERT_EQ(r.polygons[0].holes.size(), 1u);
  for (const ClipPoint& p : r.polygons[0].holes[0]) {
    EXPECT_GE(p.x, 10);
    EXPECT_LE(p.x, 20);
  }
}

TEST(Clip, FarAwayShapesKeepTheirPrecision) {
  // At 1e9 the area is only accurate because signedArea measures relative to the first point; the
  // expected overlap is the 5 x 5 corner, 25.
  const double far = 1e9;
  const ClipResult r = clipShapes({{square(far, -far, 10)}, {square(far + 5, -far + 5, 10)}},
                                  ClipOperation::Intersection);
  ASSERT_TRUE(r.ok());
  EXPECT_NEAR(area(r), 25, 1e-6);
  EXPECT_EQ(r.polygons.at(0).outer.front().x, std::round(r.polygons[0].outer.front().x));
}

TEST(Clip, FractionalCoordinatesStayOnAFineGrid) {
  const ClipResult r = clipShapes({{square(0.3, 0.7, 10.1)}, {square(5.25, 5.5, 10)}},
                                  ClipOperation::Intersection);
  ASSERT_TRUE(r.ok());
  // The overlap spans x 5.25 to 10.4 and y 5.5 to 10.8, 5.15 x 5.3 = 27.295; the looser 1e-3
  // tolerance allows for snapping to a fine grid.
  EXPECT_NEAR(area(r), (10.4 - 5.25) * (10.8 - 5.5), 1e-3);
}

TEST(Clip, RefusesCoordinatesItCannotRepresent) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Besides NaN and infinities, finite values are refused when one coordinate is huge or when the
  // operands together span too far, as with -3e13 to 3e13.
  const std::vector<std::vector<ClipShape>> cases = {
      {kA, {{{nan, 0}, {1, 0}, {1, 1}}}},
      {kA, {{{0, inf}, {1, 0}, {1, 1}}}},
      {kA, {{{-inf, 0}, {1, 0}, {1, 1}}}},
      {kA, {square(1e300, 1e300, 1)}},
      {{square(-3e13, 0, 1)}, {square(3e13, 0, 1)}},
      {{square(-1.7e308, -1.7e308, 1)}, {square(1.7e308, 1.7e308, 1)}},
  };
  for (const auto& operands : cases) {
    const ClipResult r = clipShapes(operands, ClipOperation::Union);
    // One bad operand fails the whole call even though kA alone is fine.
    EXPECT_EQ(r.status, ClipStatus::BadCoordinates);
    EXPECT_TRUE(r.polygons.empty());
  }
}

TEST(Clip, LargeButRepresentableSpansAreClipped) {
  // A span of about 2e12 is still accepted, in contrast with the 6e13 span refused above; the area
  // is two 1e6 squares, 2e12.
  const ClipResult r = clipShapes({{square(-1e12, 0, 1e6)}, {square(1e12, 0, 1e6)}}, ClipOperation::Union);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.polygons.size(), 2u);
  EXPECT_NEAR(area(r), 2e12, 1);
}

}  // namespace
}  // namespace plenk
