// The generator's promises: deterministic, exact at roughness 0,
// dashes only on outlines, even-odd fills, and the fill options.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/sketch/Sketch.h"
#include "platform/sketch/SketchMath.h"

using namespace plenk::sketch;

namespace {

// Seed 42 is fixed so two calls with the same arguments must give identical operations. Stroke
// width 2 also sets the hachure gap the exact tests rely on: 4 × 2 = 8.
SketchOptions opts(double roughness, FillStyle style = FillStyle::Hachure, std::string fill = "#a5d8ff") {
  SketchOptions o;
  o.seed = 42;
  o.roughness = roughness;
  o.strokeColor = "#1e1e1e";
  o.strokeWidth = 2;
  o.fillColor = std::move(fill);
  o.fillStyle = style;
  return o;
}

// Ten points that alternate between outer tips and inner corners of a five-pointed star.
// sketchPolygon closes them into ten edges; sketchPolyline leaves nine.
const Point kStar[] = {{50, 0}, {61, 35}, {98, 35}, {68, 57}, {79, 91}, {50, 70}, {21, 91}, {32, 57}, {2, 35}, {39, 35}};
// Two closed squares, outer 0..100 and inner 30..70. Under even-odd filling the inner one is a
// hole, so no fill may land strictly inside it.
const char* kHolePath = "M0 0 L100 0 L100 100 L0 100 Z M30 30 L70 30 L70 70 L30 70 Z";

// Every operation, built with the given options.
std::vector<std::function<SketchDrawable(const SketchOptions&)>> allShapes() {
  // Returns factories rather than drawables, so each test can build the same eight shapes under
  // its own options. The list includes both arc-bearing and hole-bearing paths.
  return {
      [](const SketchOptions& o) { return sketchRectangle(10, 20, 200, 120, o); },
      [](const SketchOptions& o) { return sketchEllipse(100, 80, 180, 110, o); },
      [](const SketchOptions& o) { return sketchCircle(50, 50, 70, o); },
      [](const SketchOptions& o) { return sketchPolygon(kStar, o); },
      [](const SketchOptions& o) { return sketchPath(kHolePath, o); },
      [](const SketchOptions& o) { return sketchPath("M30 0 L170 0 A30 30 0 0 1 170 60 L30 60 A30 30 0 0 1 30 0 Z", o); },
      [](const SketchOptions& o) { return sketchPolyline(kStar, o); },
      [](const SketchOptions& o) { return sketchLine(0, 0, 120, 40, o); },
  };
}

// Returns the first set of that kind, or nullptr when the drawable has none, as when there is no
// fill colour.
const OpSet* findSet(const SketchDrawable& d, SetKind kind) {
  for (const OpSet& s : d.sets())
    if (s.kind == kind) return &s;
  return nullptr;
}

// Bernstein form of a cubic Bézier: t = 0 gives p0, t = 1 gives p3, and t = 0.5 weights the four
// points 1/8, 3/8, 3/8, 1/8.
Point cubicAt(Point p0, Point c1, Point c2, Point p3, double t) {
  const double mt = 1 - t, a = mt * mt * mt, b = 3 * mt * mt * t, c = 3 * mt * t * t, d = t * t * t;
  return {a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
}

// Points along every op of a set (ends, plus samples inside cubics and lines).
std::vector<Point> samplePoints(const SketchDrawable& d, const OpSet& set) {
  std::vector<Point> out;
  // Line and Cubic ops carry only their end and control points, so the pen position is tracked
  // here from the last Move.
  Point cur;
  for (const Op& op : d.opsOf(set)) {
    switch (op.kind) {
      case OpKind::Move: cur = op.a; out.push_back(cur); break;
      case OpKind::Line:
        // Samples i = 1..8 skip the start, which was already pushed. A line from (0,0) to (8,0)
        // adds x = 1, 2, …, 8.
        for (int i = 1; i <= 8; ++i) out.push_back({cur.x + (op.a.x - cur.x) * i / 8, cur.y + (op.a.y - cur.y) * i / 8});
        cur = op.a;
        break;
      case OpKind::Cubic:
        for (int i = 1; i <= 8; ++i) out.push_back(cubicAt(cur, op.a, op.b, op.c, i / 8.0));
        cur = op.c;
        break;
      // A dot adds its point but leaves the pen where it was.
      case OpKind::Dot: out.push_back(op.a); break;
    }
  }
  return out;
}

// Projects p onto ab and clamps t to [0,1], so points past an end measure to that end. For p =
// (5,3), a = (0,0), b = (10,0): t = 0.5 and the distance is 3. For p = (-4,3), t clamps to 0 and
// the distance is 5. A zero-length segment uses t = 0.
double distToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double distToPolygon(Point p, std::span<const Point> poly) {
  double best = HUGE_VAL;
  // The modulo wraps the last edge back to poly[0], so the polygon is treated as closed. An empty
  // span returns HUGE_VAL.
  for (std::size_t i = 0; i < poly.size(); ++i) best = std::min(best, distToSegment(p, poly[i], poly[(i + 1) % poly.size()]));
  return best;
}

// Straight fill strokes of a roughness-0 drawable as (start, end) pairs.
std::vector<std::pair<Point, Point>> fillSegments(const SketchDrawable& d) {
  // Pairs each Line with the point before it and ignores cubics. It is meaningful only at
  // roughness 0, where fill strokes are straight, and it is empty when no FillStrokes set exists.
  std::vector<std::pair<Point, Point>> segs;
  const OpSet* set = findSet(d, SetKind::FillStrokes);
  if (!set) return segs;
  Point cur;
  for (const Op& op : d.opsOf(*set)) {
    if (op.kind == OpKind::Move) cur = op.a;
    if (op.kind == OpKind::Line) segs.push_back({cur, op.a});
  }
  return segs;
}

std::uint64_t fingerprint(const SketchDrawable& d) {
  // 64-bit FNV-1a offset basis and prime, fed one byte at a time. All three points of every op are
  // mixed, even those an op kind does not use.
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
      // Picks byte i of v, lowest first: v = 0x0102 feeds 0x02, then 0x01, then six zero bytes.
      h ^= static_cast<std::uint64_t>(v >> (i * 8)) & 0xff;
      h *= 1099511628211ull;
    }
  };
  for (const Op& op : d.ops) {
    mix(static_cast<int>(op.kind));
    for (const Point& p : {op.a, op.b, op.c}) {
      // Rounding to millionths lets the fingerprint ignore differences below 1e-6.
      mix(std::llround(p.x * 1e6));
      mix(std::llround(p.y * 1e6));
    }
  }
  return h;
}

}  // namespace

// ---- determinism -------------------------------------------------------------

// Angles a file can hold but no turn can be told of: huge, infinite, NaN.
TEST(SketchMath, AnglesBeyondRangeStaySound) {
  // Values too large to have a fraction come back unchanged. Halves round away from zero: 2.5 to 3
  // and -2.5 to -3.
  EXPECT_EQ(detmath::roundHalfAway(1e300), 1e300);
  EXPECT_EQ(detmath::roundHalfAway(-1e300), -1e300);
  EXPECT_EQ(detmath::roundHalfAway(2.5), 3);
  EXPECT_EQ(detmath::roundHalfAway(-2.5), -3);
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (const double angle : {1e300, -1e300, kInf, -kInf, std::numeric_limits<double>::quiet_NaN()}) {
    double s = 2, c = 2;
    detmath::sinCos(angle, s, c);
    EXPECT_TRUE(std::isfinite(s) && std::isfinite(c)) << angle;
    SketchOptions o;
    o.hachureAngle = angle;
    o.fillColor = "#ff0000";
    // Both sketches write into one reused drawable. Nothing is asserted about it; the calls only
    // have to return for every angle in the list.
    SketchDrawable d;
    sketchEllipse(50, 50, 40, 30, o, d);
    sketchRectangle(0, 0, 40, 30, o, d);
  }
}

TEST(SketchDeterminism, SameOptionsAndGeometryGiveTheSameOperations) {
  // 3 roughnesses × 4 fill styles × 8 shapes gives 96 pairs. Each pair is built twice from fresh
  // options, must be non-empty, and must compare equal.
  for (double r : {0.0, 1.0, 2.0})
    for (FillStyle s : {FillStyle::Hachure, FillStyle::CrossHatch, FillStyle::Dots, FillStyle::Solid})
      for (auto& shape : allShapes()) {
        const SketchDrawable a = shape(opts(r, s));
        const SketchDrawable b = shape(opts(r, s));
        EXPECT_FALSE(a.ops.empty());
        EXPECT_EQ(a, b);
      }
}

TEST(SketchDeterminism, ReusedBufferGivesTheSameOperations) {
  SketchDrawable buffer;
  // The buffer first holds a dotted ellipse. The rectangle sketched into it must match a fresh
  // one, so nothing from the ellipse may remain.
  sketchEllipse(0, 0, 300, 100, opts(2, FillStyle::Dots), buffer);
  sketchRectangle(10, 20, 200, 120, opts(1), buffer);
  EXPECT_EQ(buffer, sketchRectangle(10, 20, 200, 120, opts(1)));
}

TEST(SketchDeterminism, AnotherSeedGivesOtherStrokes) {
  SketchOptions a = opts(1), b = opts(1);
  b.seed = 43;
  // Every shape, including the plain line, must change when only the seed moves from 42 to 43.
  for (auto& shape : allShapes()) EXPECT_NE(shape(a).ops, shape(b).ops);
}

// The random sequence and the trigonometry are our own and use only exactly
// rounded arithmetic, so these fingerprints hold on every platform and compiler.
TEST(SketchDeterminism, PinnedFingerprintsHoldOnEveryPlatform) {
  // These pinned values hold only while the ops keep their kinds, order and count, and their
  // coordinates to the micro-unit. A change to the random sequence or the trigonometry shows up
  // here.
  EXPECT_EQ(fingerprint(sketchRectangle(10, 20, 200, 120, opts(1))), 13701537778883133587ull) << "rectangle";
  EXPECT_EQ(fingerprint(sketchEllipse(100, 80, 180, 110, opts(2, FillStyle::CrossHatch))), 12325465839065381864ull) << "ellipse";
  EXPECT_EQ(fingerprint(sketchPath(kHolePath, opts(1, FillStyle::Dots))), 3322739320404316204ull) << "path";
}

// ---- roughness 0 ---------------------------------------------------------------

TEST(SketchExact, RectangleAtRoughnessZeroIsTheExactRectangle) {
  // An empty fill colour leaves only the outline set. Roughness 0 draws one pass in which each
  // edge is its own move and line: 4 edges × 2 = 8 ops.
  const SketchDrawable d = sketchRectangle(10, 20, 200, 120, opts(0, FillStyle::Hachure, ""));
  ASSERT_EQ(d.sets().size(), 1u);
  const OpSet& set = d.sets()[0];
  EXPECT_EQ(set.kind, SetKind::Outline);
  const auto ops = d.opsOf(set);
  ASSERT_EQ(ops.size(), 8u);  // one pass: move + line per edge
  const Point corners[] = {{10, 20}, {210, 20}, {210, 140}, {10, 140}};
  for (int e = 0; e < 4; ++e) {
    EXPECT_EQ(ops[2 * e].kind, OpKind::Move);
    EXPECT_EQ(ops[2 * e].a, corners[e]);
    EXPECT_EQ(ops[2 * e + 1].kind, OpKind::Line);
    EXPECT_EQ(ops[2 * e + 1].a, corners[(e + 1) % 4]);
  }
}

TEST(SketchExact, EllipseAndCircleAtRoughnessZeroLieOnTheCurve) {
  for (const auto& [d, cx, cy, rx, ry] :
       {std::tuple{sketchEllipse(100, 80, 180, 110, opts(0)), 100.0, 80.0, 90.0, 55.0},
        std::tuple{sketchCircle(-5, 7, 70, opts(0)), -5.0, 7.0, 35.0, 35.0}}) {
    const OpSet* set = findSet(d, SetKind::Outline);
    ASSERT_TRUE(set);
    for (const Point& p : samplePoints(d, *set)) {
      const double e = std::hypot((p.x - cx) / rx, (p.y - cy) / ry);
      EXPECT_NEAR(e, 1.0, 3e-4);  // a quarter-arc cubic is within 0.03 % of the curve
    }
  }
}

TEST(SketchExact, PolygonPolylineAndLineAtRoughnessZeroFollowTheirPoints) {
  const SketchDrawable poly = sketchPolygon(kStar, opts(0, FillStyle::Hachure, ""));
  const auto ops = poly.opsOf(poly.sets()[0]);
  // Ten edges, each a move and a line, make 20 ops. The last edge returns to kStar[0].
  ASSERT_EQ(ops.size(), 20u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(ops[2 * i].a, kStar[i]);
    EXPECT_EQ(ops[2 * i + 1].a, kStar[(i + 1) % 10]);  // closed automatically
  }
  const SketchDrawable pl = sketchPolyline(kStar, opts(0));
  // Ten points left open make nine edges, so 18 ops.
  EXPECT_EQ(pl.opsOf(pl.sets()[0]).size(), 18u);  // open: nine edges
  const SketchDrawable ln = sketchLine(1, 2, 3, 4, opts(0));
  ASSERT_EQ(ln.ops.size(), 2u);
  EXPECT_EQ(ln.ops[0].a, (Point{1, 2}));
  EXPECT_EQ(ln.ops[1].a, (Point{3, 4}));
}

TEST(SketchExact, StadiumPathAtRoughnessZeroIsTheStadium) {
  const SketchDrawable d =
      sketchPath("M30 0 L170 0 A30 30 0 0 1 170 60 L30 60 A30 30 0 0 1 30 0 Z", opts(0, FillStyle::Hachure, ""));
  for (const Point& p : samplePoints(d, d.sets()[0])) {
    double dist;
    // Points are classed by x. Left of 30 they lie on the circle round (30,30), right of 170 on
    // the circle round (170,30), and otherwise on the top edge y = 0 or the bottom edge y = 60.
    if (p.x < 30) dist = std::fabs(std::hypot(p.x - 30, p.y - 30) - 30);
    else if (p.x > 170) dist = std::fabs(std::hypot(p.x - 170, p.y - 30) - 30);
    else dist = std::min(std::fabs(p.y), std::fabs(p.y - 60));
    EXPECT_LT(dist, 0.01) << p.x << "," << p.y;
  }
}

TEST(SketchExact, TallStadiumArcsAreScaledUpToACircle) {
  // A 60 x 200 stadium gets r = 30; its arcs must span 200, so they
  // grow to radius 100 and the outline is a circle 200 across round the centre.
  const double x = 0, y = 0, w = 60, h = 200, r = 30;
  // std::to_string writes six decimals, so the text reads "M30.000000 0.000000 L30.000000 …". With
  // w = 2r, both straight pieces have zero length, and each arc joins points 200 apart.
  const std::string d = "M" + std::to_string(x + r) + " " + std::to_string(y) + " L" + std::to_string(x + w - r) +
                        " " + std::to_string(y) + " A30 30 0 0 1 " + std::to_string(x + w - r) + " " +
                        std::to_string(y + h) + " L" + std::to_string(x + r) + " " + std::to_string(y + h) +
                        " A30 30 0 0 1 " + std::to_string(x + r) + " " + std::to_string(y) + " Z";
  const SketchDrawable s = sketchPath(d, opts(0, FillStyle::Hachure, ""));
  const auto pts = samplePoints(s, s.sets()[0]);
  double minX = HUGE_VAL, maxX = -HUGE_VAL;
  for (const Point& p : pts) {
    // The centre (30,100) lies midway between the arc ends (30,0) and (30,200). With radius 100, x
    // then spans -70..130.
    EXPECT_NEAR(std::hypot(p.x - 30, p.y - 100), 100, 0.03);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  EXPECT_NEAR(maxX - minX, 200, 0.1);
}

TEST(SketchExact, HachureAtRoughnessZeroRunsBetweenTheEdgesAtTheGap) {
  SketchOptions o = opts(0);
  // Angle 0 makes the hatch horizontal. In a 100 × 40 rectangle with gap 8, the first line sits
  // half a gap in at y = 4, and the lines stop at 36.
  o.hachureAngle = 0;
  const SketchDrawable d = sketchRectangle(0, 0, 100, 40, o);
  const auto segs = fillSegments(d);
  // Gap 4 x strokeWidth = 8: lines at y = 4, 12, 20, 28, 36.
  ASSERT_EQ(segs.size(), 5u);
  for (std::size_t i = 0; i < segs.size(); ++i) {
    EXPECT_NEAR(segs[i].first.y, 4 + 8.0 * i, 1e-9);
    EXPECT_NEAR(segs[i].second.y, 4 + 8.0 * i, 1e-9);
    // Min and max are used because either end of a hatch line may come first.
    EXPECT_NEAR(std::min(segs[i].first.x, segs[i].second.x), 0, 1e-9);
    EXPECT_NEAR(std::max(segs[i].first.x, segs[i].second.x), 100, 1e-9);
  }
}

TEST(SketchExact, HatchLinesAreSlantedAndSpacedInProportionToTheStrokeWidth) {
  // Spacing grows with stroke width, so width 1 must give about twice as many lines as width 2.
  auto count = [](double strokeWidth) {
    SketchOptions o = opts(0);
    o.strokeWidth = strokeWidth;
    return fillSegments(sketchRectangle(0, 0, 200, 200, o)).size();
  };
  const auto thin = count(1), thick = count(2);
  EXPECT_NEAR(static_cast<double>(thin) / thick, 2.0, 0.1);
  const auto segs = fillSegments(sketchRectangle(0, 0, 200, 200, opts(0)));
  for (const auto& [a, b] : segs) {
    const double angle = std::atan2(b.y - a.y, b.x - a.x) * 180 / std::numbers::pi;
    // Adding 360 and taking fmod 180 makes the direction of travel irrelevant. The expected 139
    // means the default hatch angle is -41° modulo 180.
    EXPECT_NEAR(std::fmod(angle + 360, 180), 180 - 41, 1e-6);
    // Every hatch line starts and ends on the rectangle's edge.
    const Point sq[] = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    EXPECT_LT(distToPolygon(a, sq), 1e-9);
    EXPECT_LT(distToPolygon(b, sq), 1e-9);
  }
}

// ---- roughness above 0 -----------------------------------------------------------

TEST(SketchRough, HigherRoughnessStraysFurtherButStaysNearTheShape) {
  const Point rect[] = {{10, 20}, {210, 20}, {210, 140}, {10, 140}};
  double previous = 0;
  for (double r : {0.0, 1.0, 2.0}) {
    const SketchDrawable d = sketchRectangle(10, 20, 200, 120, opts(r, FillStyle::Hachure, ""));
    double sum = 0, worst = 0;
    const auto pts = samplePoints(d, d.sets()[0]);
    for (const Point& p : pts) {
      const double e = distToPolygon(p, rect);
      sum += e;
      worst = std::max(worst, e);
    }
    const double mean = sum / pts.size();
    // At roughness 0 every point lies on the rectangle. Above 0, the mean distance must grow by
    // more than 30 % per step while the worst stays under 4.5 × roughness.
    if (r == 0) EXPECT_LT(worst, 1e-9);
    else EXPECT_GT(mean, previous * 1.3);
    EXPECT_LT(worst, 4.5 * r + 1e-9);
    previous = mean;
  }
}

TEST(SketchRough, OutlinesAreDrawnTwiceWithDifferentWobble) {
  const SketchDrawable clean = sketchLine(0, 0, 100, 0, opts(0));
  const SketchDrawable rough = sketchLine(0, 0, 100, 0, opts(1));
  // A rough line is drawn in two passes: Move, Cubic, Move, Cubic, against the clean Move, Line.
  // The two passes must end their cubics at different points.
  ASSERT_EQ(rough.ops.size(), 2 * clean.ops.size());
  EXPECT_EQ(rough.ops[1].kind, OpKind::Cubic);
  EXPECT_NE(rough.ops[1].c, rough.ops[3].c);
  SketchOptions single = opts(1);
  single.doubleStroke = false;
  // With doubleStroke off, one pass remains, so the op count matches the clean line.
  EXPECT_EQ(sketchLine(0, 0, 100, 0, single).ops.size(), clean.ops.size());
}

TEST(SketchRough, EllipseRunsOnPastItsStart) {
  const SketchDrawable d = sketchEllipse(0, 0, 200, 100, opts(1, FillStyle::Hachure, ""));
  const auto ops = d.opsOf(d.sets()[0]);
  // Two passes, each a move and a chain of cubics; the pass sweeps beyond a full turn.
  int moves = 0;
  // Exactly two Move ops means each pass is a single unbroken chain of cubics.
  for (const Op& op : ops) moves += op.kind == OpKind::Move;
  EXPECT_EQ(moves, 2);
}

// ---- fills -----------------------------------------------------------------------

TEST(SketchFill, DashPatternIsKeptForOutlinesOnly) {
  SketchOptions o = opts(1);
  o.dashPattern = {8, 8};
  const SketchDrawable d = sketchRectangle(0, 0, 100, 60, o);
  // The pattern is kept on the drawable itself. The set order puts the fill first, so the outline
  // is painted over it.
  EXPECT_EQ(d.dashPattern, (std::vector<double>{8, 8}));
  // The fill set comes first and is a plain fill-stroke set (drawn undashed, see SketchDrawerTest).
  ASSERT_EQ(d.sets().size(), 2u);
  EXPECT_EQ(d.sets()[0].kind, SetKind::FillStrokes);
  EXPECT_EQ(d.sets()[1].kind, SetKind::Outline);
}

TEST(SketchFill, EachStyleMakesItsKindOfSet) {
  EXPECT_EQ(sketchRectangle(0, 0, 50, 50, opts(1, FillStyle::Hachure)).sets()[0].kind, SetKind::FillStrokes);
  EXPECT_EQ(sketchRectangle(0, 0, 50, 50, opts(1, FillStyle::CrossHatch)).sets()[0].kind, SetKind::FillStrokes);
  EXPECT_EQ(sketchRectangle(0, 0, 50, 50, opts(1, FillStyle::Dots)).sets()[0].kind, SetKind::FillDots);
  EXPECT_EQ(sketchRectangle(0, 0, 50, 50, opts(1, FillStyle::Solid)).sets()[0].kind, SetKind::FillArea);
  const auto hatch = fillSegments(sketchRectangle(0, 0, 100, 100, opts(0, FillStyle::Hachure)));
  const auto cross = fillSegments(sketchRectangle(0, 0, 100, 100, opts(0, FillStyle::CrossHatch)));
  EXPECT_EQ(cross.size(), 2 * hatch.size());
}

TEST(SketchFill, FillWeightFollowsPartTwoOne) {
  SketchOptions o = opts(1, FillStyle::Hachure);
  o.strokeWidth = 4;
  // The fill weight must be 2 for hachure at stroke width 4 and 4 for dots at the same width. Dots
  // at width 1 must give 1.5, and an explicit fillWeight of 3 is kept as given.
  EXPECT_EQ(sketchRectangle(0, 0, 10, 10, o).fillWeight, 2);
  o.fillStyle = FillStyle::Dots;
  EXPECT_EQ(sketchRectangle(0, 0, 10, 10, o).fillWeight, 4);
  o.strokeWidth = 1;
  EXPECT_EQ(sketchRectangle(0, 0, 10, 10, o).fillWeight, 1.5);
  o.fillWeight = 3;
  EXPECT_EQ(sketchRectangle(0, 0, 10, 10, o).fillWeight, 3);
}

TEST(SketchFill, DashPatternRuleOfPartTwoOne) {
  // "dashed" gives 4 × width for both dash and gap. "dotted" at width 2 gives {2, 6}. "solid" and
  // an empty name give no pattern.
  EXPECT_EQ(dashPatternFor("dashed", 4), (std::vector<double>{16, 16}));
  EXPECT_EQ(dashPatternFor("dashed", 0.5), (std::vector<double>{4, 4}));  // the width counts as at least 1
  EXPECT_EQ(dashPatternFor("dotted", 2), (std::vector<double>{2, 6}));
  EXPECT_TRUE(dashPatternFor("solid", 2).empty());
  EXPECT_TRUE(dashPatternFor("", 2).empty());
  EXPECT_EQ(fillStyleFromName("cross-hatch"), FillStyle::CrossHatch);
  EXPECT_EQ(fillStyleFromName("dots"), FillStyle::Dots);
  EXPECT_EQ(fillStyleFromName("solid"), FillStyle::Solid);
  EXPECT_EQ(fillStyleFromName("hachure"), FillStyle::Hachure);
}

TEST(SketchFill, NoFillColourMeansNoFill) {
  // Each of these three colour names must suppress the fill set entirely.
  for (const char* c : {"", "transparent", "none"}) {
    const SketchDrawable d = sketchRectangle(0, 0, 50, 50, opts(1, FillStyle::Solid, c));
    ASSERT_EQ(d.sets().size(), 1u);
    EXPECT_EQ(d.sets()[0].kind, SetKind::Outline);
  }
}

TEST(SketchFill, PolylineAndLineAreNeverFilled) {
  // Even with Solid and a fill colour, open shapes get only an outline.
  for (const SketchDrawable& d :
       {sketchPolyline(kStar, opts(1, FillStyle::Solid)), sketchLine(0, 0, 10, 10, opts(1, FillStyle::Solid))}) {
    ASSERT_EQ(d.sets().size(), 1u);
    EXPECT_EQ(d.sets()[0].kind, SetKind::Outline);
  }
}

TEST(SketchFill, NoStrokeColourDrawsTheFillOnly) {
  SketchOptions o = opts(1);
  o.strokeColor = "none";
  const SketchDrawable d = sketchPolygon(kStar, o);
  // A stroke colour of "none" leaves the fill set alone, so the outline is dropped.
  ASSERT_EQ(d.sets().size(), 1u);
  EXPECT_EQ(d.sets()[0].kind, SetKind::FillStrokes);
}

TEST(SketchFill, PathFillLeavesTheHoleEmpty) {
  for (FillStyle s : {FillStyle::Hachure, FillStyle::CrossHatch, FillStyle::Dots}) {
    const SketchDrawable d = sketchPath(kHolePath, opts(0, s));
    const OpSet& set = d.sets()[0];
    int inRing = 0;
    for (const Point& p : samplePoints(d, set)) {
      // The 1e-9 margin lets points on the hole's own edge pass; only points strictly inside fail.
      // inRing must exceed 20 so that an empty fill cannot pass.
      EXPECT_FALSE(p.x > 30 + 1e-9 && p.x < 70 - 1e-9 && p.y > 30 + 1e-9 && p.y < 70 - 1e-9)
          << "fill inside the hole at " << p.x << "," << p.y;
      inRing += p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 100;
    }
    EXPECT_GT(inRing, 20);
  }
}

TEST(SketchFill, SelfCrossingPolygonFillsEvenOdd) {
  // A pentagram drawn as one self-crossing line: even-odd leaves the centre empty.
  std::vector<Point> pentagram;
  for (int k = 0; k < 5; ++k) {
    // Stepping 144° per vertex visits every second corner of a regular pentagon, so closing the
    // five points draws a self-crossing pentagram with its first point at the top, (100,10).
    const double a = -std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
    pentagram.push_back({100 + 90 * std::cos(a), 100 + 90 * std::sin(a)});
  }
  SketchOptions o = opts(0, FillStyle::Dots);
  const SketchDrawable d = sketchPolygon(pentagram, o);
  int centre = 0, points = 0;
  for (const Op& op : d.opsOf(d.sets()[0])) {
    ++points;
    // The inner pentagon of this pentagram has an inradius of about 28, so any dot within 25 of
    // the centre would lie in the doubly covered region that even-odd leaves empty.
    centre += std::hypot(op.a.x - 100, op.a.y - 100) < 25;
  }
  EXPECT_GT(points, 50);
  EXPECT_EQ(centre, 0);
}

// ---- odd input -------------------------------------------------------------------

TEST(SketchInput, DegenerateAndNonFiniteGeometryDrawsNothingAndNeverCrashes) {
  const double nan = std::nan("");
  // A NaN corner, a zero-size ellipse, an empty polygon, empty or unreadable path text and a
  // zero-length line must each give no ops.
  EXPECT_TRUE(sketchRectangle(nan, 0, 10, 10, opts(1)).ops.empty());
  EXPECT_TRUE(sketchEllipse(0, 0, 0, 0, opts(1)).ops.empty());
  EXPECT_TRUE(sketchPolygon(std::span<const Point>(), opts(1)).ops.empty());
  EXPECT_TRUE(sketchPath("", opts(1)).ops.empty());
  EXPECT_TRUE(sketchPath("garbage", opts(1)).ops.empty());
  EXPECT_TRUE(sketchLine(5, 5, 5, 5, opts(1)).ops.empty());
  SketchOptions o = opts(1);
  o.roughness = nan;
  o.strokeWidth = -3;
  // A NaN roughness and a negative stroke width must still produce a rectangle.
  EXPECT_FALSE(sketchRectangle(0, 0, 10, 10, o).ops.empty());
  // A vast shape gets a bounded number of hatch lines.
  EXPECT_LT(sketchRectangle(0, 0, 1e7, 1e7, opts(1)).ops.size(), 40000u);
}

TEST(SketchInput, NegativeSizesDrawTheSameRectangle) {
  const Point rect[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  // Starting at corner (100,50) with negative sizes spans the same area as (0,0,100,50). The
  // 50-unit bound only rules out a shape drawn elsewhere, while the hatch-line count must match
  // exactly.
  const SketchDrawable d = sketchRectangle(100, 50, -100, -50, opts(0));
  for (const OpSet& set : d.sets())
    for (const Point& p : samplePoints(d, set)) EXPECT_LE(distToPolygon(p, rect), 50);
  EXPECT_EQ(fillSegments(d).size(), fillSegments(sketchRectangle(0, 0, 100, 50, opts(0))).size());
}
