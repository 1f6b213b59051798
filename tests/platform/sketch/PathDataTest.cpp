// Reading vector path text: every command, relative forms, implicit repeats,
// compact arc flags and the arc radius rules.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/sketch/PathData.h"

using namespace plenk::sketch;

namespace {

Point cubicAt(Point p0, const PathSegment& s, double t) {
  const double mt = 1 - t, a = mt * mt * mt, b = 3 * mt * mt * t, c = 3 * mt * t * t, d = t * t * t;
  return {a * p0.x + b * s.c1.x + c * s.c2.x + d * s.end.x, a * p0.y + b * s.c1.y + c * s.c2.y + d * s.end.y};
}

}  // namespace

TEST(PathData, MoveLineCloseAndImplicitLines) {
  const auto paths = parsePathData("M10,20 30 40 L50-60 Z m5 5 l10 0 10 10z");
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0].start, (Point{10, 20}));
  ASSERT_EQ(paths[0].segments.size(), 2u);
  EXPECT_EQ(paths[0].segments[0].end, (Point{30, 40}));
  EXPECT_EQ(paths[0].segments[1].end, (Point{50, -60}));
  EXPECT_TRUE(paths[0].closed);
  // After Z the current point is the sub-path's start; m is relative to it.
  EXPECT_EQ(paths[1].start, (Point{15, 25}));
  ASSERT_EQ(paths[1].segments.size(), 2u);
  EXPECT_EQ(paths[1].segments[1].end, (Point{35, 35}));
  EXPECT_TRUE(paths[1].closed);
}

TEST(PathData, HorizontalVerticalAndNumberForms) {
  const auto paths = parsePathData("M0 0H10V-5h+2.5v1e1 L.5.5");
  ASSERT_EQ(paths.size(), 1u);
  const auto& s = paths[0].segments;
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].end, (Point{10, 0}));
  EXPECT_EQ(s[1].end, (Point{10, -5}));
  EXPECT_EQ(s[2].end, (Point{12.5, -5}));
  EXPECT_EQ(s[3].end, (Point{12.5, 5}));
  EXPECT_EQ(s[4].end, (Point{0.5, 0.5}));
}

TEST(PathData, CubicSmoothAndQuadraticCurves) {
  const auto paths = parsePathData("M0 0 C10 0 20 10 20 20 S30 40 40 40 Q50 40 50 50 T60 60 c1 1 2 2 3 3");
  ASSERT_EQ(paths.size(), 1u);
  const auto& s = paths[0].segments;
  ASSERT_EQ(s.size(), 5u);
  EXPECT_TRUE(s[0].cubic);
  EXPECT_EQ(s[1].c1, (Point{20, 30}));  // reflection of (20,10) about (20,20)
  EXPECT_EQ(s[1].end, (Point{40, 40}));
  // Quadratic (40,40) -> ctrl (50,40) -> (50,50) as a cubic.
  EXPECT_NEAR(s[2].c1.x, 40 + 20.0 / 3, 1e-12);
  EXPECT_NEAR(s[2].c1.y, 40, 1e-12);
  EXPECT_NEAR(s[2].c2.x, 50, 1e-12);
  EXPECT_NEAR(s[2].c2.y, 50 - 20.0 / 3, 1e-12);
  // T reflects (50,40) about (50,50) to (50,60).
  EXPECT_NEAR(s[3].c1.x, 50, 1e-12);
  EXPECT_NEAR(s[3].c1.y, 50 + 20.0 / 3, 1e-12);
  EXPECT_EQ(s[4].end, (Point{63, 63}));
}

TEST(PathData, ArcFollowsItsCircle) {
  // A half circle of radius 50 round (50, 0), sweeping through y > 0.
  const auto paths = parsePathData("M0 0 A50 50 0 0 1 100 0");
  ASSERT_EQ(paths.size(), 1u);
  const auto& s = paths[0].segments;
  ASSERT_EQ(s.size(), 2u);
  Point cur = paths[0].start;
  for (const auto& seg : s) {
    for (int i = 0; i <= 10; ++i) {
      const Point p = cubicAt(cur, seg, i / 10.0);
      EXPECT_NEAR(std::hypot(p.x - 50, p.y), 50, 0.02);
      EXPECT_LE(p.y, 1e-9);  // sweep 1 from (0,0) to (100,0) runs through negative y (clockwise on screen is +angle)
    }
    cur = seg.end;
  }
  EXPECT_EQ(s.back().end, (Point{100, 0}));
}

TEST(PathData, CompactArcFlagsAndLargeArc) {
  // "a25 25 0 1 0 50 0" written with flags run together.
  const auto paths = parsePathData("M0 0a25 25 0 1050 0");
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_FALSE(paths[0].segments.empty());
  EXPECT_EQ(paths[0].segments.back().end, (Point{50, 0}));
}

TEST(PathData, TooSmallRadiiGrowByOneFactorUntilTheyReach) {
  std::vector<PathSegment> out;
  appendArc({0, 0}, 10, 5, 0, false, true, {0, 200}, out);
  // Ellipse 10 x 5 scaled by 20 (the y span needs ry = 100): rx = 200, ry = 100,
  // centred between the end points.
  Point cur{0, 0};
  for (const auto& seg : out) {
    for (int i = 0; i <= 8; ++i) {
      const Point p = cubicAt(cur, seg, i / 8.0);
      EXPECT_NEAR(std::hypot(p.x / 200, (p.y - 100) / 100), 1, 3e-4);
    }
    cur = seg.end;
  }
  EXPECT_EQ(out.back().end, (Point{0, 200}));
}

TEST(PathData, ZeroRadiusIsALineAndAnArcToItsStartIsNothing) {
  std::vector<PathSegment> out;
  appendArc({0, 0}, 0, 5, 0, false, true, {10, 10}, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FALSE(out[0].cubic);
  out.clear();
  appendArc({3, 3}, 5, 5, 0, false, true, {3, 3}, out);
  EXPECT_TRUE(out.empty());
}

TEST(PathData, ArcsWithExtremeNumbersNeitherCrashNorLoseTheirEnd) {
  const auto finite = [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  // A rotation of many whole turns is the rotation that is left over.
  std::vector<PathSegment> turned, plain;
  appendArc({0, 0}, 25, 10, 30 + 360.0 * 1e15, false, true, {50, -25}, turned);
  appendArc({0, 0}, 25, 10, 30 + 360.0 * 1e15 - 360.0 * 1e15, false, true, {50, -25}, plain);
  ASSERT_EQ(turned.size(), plain.size());
  for (std::size_t i = 0; i < turned.size(); ++i) {
    EXPECT_TRUE(finite(turned[i].c1) && finite(turned[i].c2));
    EXPECT_NEAR(turned[i].end.x, plain[i].end.x, 1e-9);
    EXPECT_NEAR(turned[i].end.y, plain[i].end.y, 1e-9);
  }
  // Texts whose numbers overflow the trigonometry or the coordinates: the
  // arc still ends where the text says.
  const std::pair<std::string, Point> cases[] = {
      {"M0 0 A25 25 -" + std::string(60, '2') + " 1 1 50 -25", {50, -25}},
      {"M0 0 A25 25 1e308 1 1 50 -25", {50, -25}},
      {"M1e308 0 l1e308 0 A5 5 0 0 1 10 10", {10, 10}},
      {"M0 0 A1e300 1e300 0 0 1 10 10", {10, 10}},
      {"M0 0 A1e-300 1e-300 0 0 1 1e300 1e300", {1e300, 1e300}},
  };
  for (const auto& [text, end] : cases) {
    const auto paths = parsePathData(text);
    ASSERT_EQ(paths.size(), 1u) << text;
    ASSERT_FALSE(paths[0].segments.empty()) << text;
    EXPECT_EQ(paths[0].segments.back().end, end) << text;
  }
}

TEST(PathData, MalformedTextKeepsWhatCameBefore) {
  const auto paths = parsePathData("M0 0 L10 10 L20 X 30 30");
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].segments.size(), 1u);
  EXPECT_TRUE(parsePathData("").empty());
  EXPECT_TRUE(parsePathData("  ,, ").empty());
  EXPECT_EQ(parsePathData("L 5 5").size(), 1u);  // a drawing command without a move starts at 0,0
}
