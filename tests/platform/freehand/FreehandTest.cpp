// The freehand outliner's options mean what the editor promises its users.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/freehand/Freehand.h"

using namespace plenk::freehand;

namespace {

FreehandOptions partTwoFour(double strokeWidth) {
  FreehandOptions o;
  o.size = strokeWidth * 4.5;
  o.thinning = 0.6;
  o.smoothing = 0.5;
  o.streamline = 0.5;
  o.simulatePressure = false;
  return o;
}

// A straight horizontal stroke from (0, 0) to (length, 0) sampled every `step`.
std::vector<StrokeSample> straight(double length, double step, double pressure) {
  std::vector<StrokeSample> s;
  for (double x = 0; x <= length + 1e-9; x += step) s.push_back({x, 0, pressure});
  return s;
}

double area(const std::vector<Point>& poly) {
  double a = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Point& p = poly[i];
    const Point& q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) / 2;
}

// Half the stroke's thickness at x: the largest |y| of the outline near x.
double halfWidthNear(const std::vector<Point>& poly, double x, double tolerance) {
  double h = 0;
  for (const Point& p : poly)
    if (std::fabs(p.x - x) <= tolerance) h = std::max(h, std::fabs(p.y));
  return h;
}

}  // namespace

TEST(Freehand, EmptyInputGivesAnEmptyPolygon) {
  EXPECT_TRUE(freehandOutline({}, partTwoFour(2)).empty());
}

TEST(Freehand, WidthRuleOfPartTwoFour) {
  const FreehandOptions o = partTwoFour(2);  // size 9
  EXPECT_DOUBLE_EQ(strokeWidthAt(0, o), 0.4 * 9);
  EXPECT_DOUBLE_EQ(strokeWidthAt(0.5, o), 9);
  EXPECT_DOUBLE_EQ(strokeWidthAt(1, o), 1.6 * 9);
  EXPECT_DOUBLE_EQ(strokeWidthAt(7, o), 1.6 * 9);  // pressure clamps to 0..1
}

TEST(Freehand, MouseStrokeHasAnEvenWidthOfSize) {
  // Pressure 0.5 throughout gives strokeWidth x 4.5: 9 units for strokeWidth 2.
  for (double p : {0.0, 0.5, 1.0}) {
    const auto poly = freehandOutline(straight(200, 2, p), partTwoFour(2));
    ASSERT_GT(poly.size(), 10u);
    double maxY = -HUGE_VAL, minY = HUGE_VAL;
    for (const Point& q : poly) {
      maxY = std::max(maxY, q.y);
      minY = std::min(minY, q.y);
    }
    EXPECT_NEAR(maxY - minY, strokeWidthAt(p, partTwoFour(2)), 1e-9) << "pressure " << p;
    EXPECT_NEAR(halfWidthNear(poly, 100, 5) * 2, strokeWidthAt(p, partTwoFour(2)), 1e-9);
  }
}

TEST(Freehand, PressingHarderWidensTowardsOnePointSixTimesSize) {
  std::vector<StrokeSample> s = straight(300, 1, 0);
  for (std::size_t i = 0; i < s.size(); ++i) s[i].pressure = static_cast<double>(i) / (s.size() - 1);
  const FreehandOptions o = partTwoFour(2);
  const auto poly = freehandOutline(s, o);
  double maxX = -HUGE_VAL;
  for (const Point& q : poly) maxX = std::max(maxX, q.x);
  const double nearStart = halfWidthNear(poly, 20, 3) * 2;
  const double nearEnd = halfWidthNear(poly, maxX - 20, 3) * 2;
  EXPECT_LT(nearStart, 0.6 * o.size);
  EXPECT_GT(nearEnd, 1.5 * o.size);
  EXPECT_LE(nearEnd, 1.6 * o.size + 1e-9);
}

TEST(Freehand, StreamlineTakesEachPointPartOfTheWay) {
  // Two samples 100 apart at streamline 0.5: the steadied end is 57.5 along,
  // capped round with radius size / 2 (the last sample is not treated as final).
  const StrokeSample s[] = {{0, 0, 0.5}, {100, 0, 0.5}};
  const auto poly = freehandOutline(s, partTwoFour(2));
  double minX = HUGE_VAL, maxX = -HUGE_VAL;
  for (const Point& q : poly) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
  }
  EXPECT_NEAR(maxX, 57.5 + 4.5, 1e-9);
  EXPECT_NEAR(minX, -4.5, 1e-9);  // round start cap, not tapered
}

TEST(Freehand, RoundCapsAndNoTaperGiveTheCapsuleArea) {
  FreehandOptions o = partTwoFour(2);
  o.streamline = 0;  // take every point as it is
  const auto poly = freehandOutline(straight(100, 1, 0.5), o);
  // A 100 x 9 band plus two half discs of radius 4.5 (as 12-segment half polygons).
  const double discPolygon = 24 * 0.5 * 4.5 * 4.5 * std::sin(2 * std::numbers::pi / 24);
  EXPECT_NEAR(area(poly), 100 * 9 + discPolygon, 1e-6);
}

TEST(Freehand, SmoothingSkipsOutlinePointsCloserThanHalfTheSize) {
  FreehandOptions o = partTwoFour(2);  // size 9, smoothing 0.5: 4.5 apart at least
  o.streamline = 0;
  const auto smooth = freehandOutline(straight(90, 0.5, 0.5), o);
  // Each side holds at most 90 / 4.5 + 1 points besides the caps.
  EXPECT_LE(smooth.size(), 2 * (90 / 4.5 + 1) + 2 * 13);
  // Side points (y = +-4.5, away from the caps) are at least 4.5 apart.
  std::vector<double> top;
  for (const Point& q : smooth)
    if (std::fabs(q.y - 4.5) < 1e-9 && q.x > 0 && q.x < 90) top.push_back(q.x);
  std::sort(top.begin(), top.end());
  for (std::size_t i = 1; i < top.size(); ++i) EXPECT_GE(top[i] - top[i - 1], 4.5 - 1e-9);
  o.smoothing = 0;
  EXPECT_GT(freehandOutline(straight(90, 0.5, 0.5), o).size(), 300u);
}

TEST(Freehand, SimulatedPressureMakesFastStrokesThinner) {
  FreehandOptions o = partTwoFour(2);
  o.simulatePressure = true;
  const auto slow = freehandOutline(straight(300, 0.5, 0.5), o);
  const auto fast = freehandOutline(straight(300, 12, 0.5), o);
  EXPECT_GT(halfWidthNear(slow, 150, 10), halfWidthNear(fast, 150, 10) * 1.3);
  // The given pressures play no part when simulating.
  EXPECT_EQ(freehandOutline(straight(300, 12, 0.1), o), fast);
}

TEST(Freehand, ASinglePointIsADot) {
  const StrokeSample s[] = {{10, 20, 0.5}};
  const auto poly = freehandOutline(s, partTwoFour(2));
  ASSERT_GT(poly.size(), 8u);
  for (const Point& q : poly) EXPECT_NEAR(std::hypot(q.x - 10, q.y - 20), 4.5, 1e-9);
}

TEST(Freehand, SharpTurnsAndRepeatsStayClosedAndFinite) {
  std::vector<StrokeSample> s;
  for (int i = 0; i < 50; ++i) s.push_back({static_cast<double>(i % 2 ? 100 : 0), i * 3.0, 0.5});
  s.push_back(s.back());
  s.push_back({std::nan(""), 0, 0.5});
  const auto poly = freehandOutline(s, partTwoFour(2));
  ASSERT_FALSE(poly.empty());
  for (const Point& q : poly) {
    EXPECT_TRUE(std::isfinite(q.x));
    EXPECT_TRUE(std::isfinite(q.y));
  }
}

TEST(Freehand, Deterministic) {
  std::vector<StrokeSample> s;
  for (int i = 0; i < 200; ++i) s.push_back({i * 1.5, 30 * std::sin(i * 0.1), (i % 10) / 10.0});
  std::vector<Point> buffer;
  freehandOutline(s, partTwoFour(3), buffer);
  EXPECT_EQ(buffer, freehandOutline(s, partTwoFour(3)));
}
