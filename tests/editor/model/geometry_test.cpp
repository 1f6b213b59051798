/*
 * Tests the geometry of elements: extents per type, extents after rotation, unions over a scene
 * including the split multi-threaded pass, rotation helpers, angle snapping and normalising, hit
 * testing with a tolerance, selection by rectangle, detection of closed and filled freehand
 * strokes, the low-level primitives, and elements whose every field holds the wrong JSON type. The
 * helpers build elements straight from JSON, so each case sets exactly the fields it names, and
 * loop builds a nearly closed circle whose gap decides whether a stroke counts as closed.
 */
#include "editor/model/Geometry.h"

#include <gtest/gtest.h>

#include <optional>

#include <limits>

#include <cmath>
#include <numbers>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/ElementList.h"
#include "editor/model/Style.h"
#include "editor/model/TextMetrics.h"

namespace plenk {
namespace {

constexpr double kPi = std::numbers::pi;

// Builds an element from raw fields only, with no factory defaults added.
Element record(std::initializer_list<std::pair<std::string_view, Json>> fields) {
  return Element(Json::object(fields));
}

// angle defaults to 0, so every box carries an explicit angle field.
Element box(std::string_view type, double x, double y, double w, double h, double angle = 0) {
  return record({{"type", type}, {"x", x}, {"y", y}, {"width", w}, {"height", h}, {"angle", angle}});
}

// One outline as a JSON point list, used as one entry of a path's subpaths.
Json ring(std::initializer_list<Point> pts) {
  return pointsToJson(std::vector<Point>(pts));
}

// Points are relative to x and y; the default transparent background with hachure fill is what the
// closed-stroke tests treat as unfilled.
Element stroke(std::string_view type, double x, double y, std::vector<Point> pts,
               std::string_view background = "transparent", std::string_view fill = "hachure") {
  return record({{"type", type},
                 {"x", x},
                 {"y", y},
                 {"backgroundColor", background},
                 {"fillStyle", fill},
                 {"points", pointsToJson(pts)}});
}

// A rough circle of the given diameter through `count` points, open by `gap`
// units between its last point and its first.
std::vector<Point> loop(double diameter, double gap) {
  const double r = diameter / 2;
  // A chord of length gap spans 2 asin(gap / diameter) of the circle: diameter 100 and gap 20 give
  // about 0.403 rad; the min caps the ratio at 1, so a gap of a whole diameter or more leaves a
  // half circle.
  const double openAngle = 2 * std::asin(std::min(1.0, gap / diameter));
  std::vector<Point> pts;
  // 33 points from angle 0 to 2 pi minus the opening, centred on (r, r) so the circle fills the
  // box from 0 to diameter; with gap 0 the last point lands on the first.
  for (int i = 0; i <= 32; ++i) {
    const double a = (2 * kPi - openAngle) * i / 32;
    pts.push_back({r + r * std::cos(a), r + r * std::sin(a)});
  }
  return pts;
}

// Each side may differ by at most 1e-9.
void expectBounds(const Bounds& b, Bounds expected, const char* what) {
  EXPECT_NEAR(b.minX, expected.minX, 1e-9) << what;
  EXPECT_NEAR(b.minY, expected.minY, 1e-9) << what;
  EXPECT_NEAR(b.maxX, expected.maxX, 1e-9) << what;
  EXPECT_NEAR(b.maxY, expected.maxY, 1e-9) << what;
}

TEST(ElementBounds, EveryKindOfExtent) {
  struct Case {
    const char* what;
    Element element;
    Bounds expected;
  };
  // Negative sizes give the same box as positive; a line spans x plus its point extremes, (10,10)
  // with points to (50,-20) and (30,40) giving 10..60 by -10..50; a path unites every subpath
  // offset by x and y and ignores width and height, giving 95..110 by 100..130; class, entity and
  // mind node boxes are sized from their content and font size, so the stored 10 by 10 becomes 150
  // by 106.
  const Case cases[] = {
      {"rectangle", box("rectangle", 10, 20, 100, 50), {10, 20, 110, 70}},
      {"dragged leftwards and upwards", box("rectangle", 110, 70, -100, -50), {10, 20, 110, 70}},
      {"note", box("note", 0, 0, 200, 160), {0, 0, 200, 160}},
      {"line from its points", stroke("line", 10, 10, {{0, 0}, {50, -20}, {30, 40}}), {10, -10, 60, 50}},
      {"draw", stroke("draw", 0, 0, {{5, 5}}), {5, 5, 5, 5}},
      {"arrow without points", box("arrow", 3, 4, 10, 10), {3, 4, 13, 14}},
      {"path from every outline",
       record({{"type", "path"},
               {"x", 100},
               {"y", 100},
               {"width", 1},
               {"height", 1},
               {"subpaths", Json::array({ring({{0, 0}, {10, 0}, {10, 10}}), ring({{-5, 20}, {0, 30}})})}}),
       {95, 100, 110, 130}},
      {"class box from its content",
       record({{"type", "object"}, {"x", 5}, {"y", 6}, {"width", 10}, {"height", 10}, {"fontSize", 20}}),
       {5, 6, 155, 112}},
      {"entity box", record({{"type", "entity"}, {"x", 0}, {"y", 0}, {"fontSize", 20}}), {0, 0, 150, 76}},
      {"mind node", record({{"type", "mindNode"}, {"x", 0}, {"y", 0}, {"mindLevel", 2}, {"fontSize", 20}}),
       {0, 0, 60, 33}},
      {"unknown type", box("hexagon", 1, 2, 3, 4), {1, 2, 4, 6}},
  };
  for (const Case& c : cases) expectBounds(elementBounds(c.element), c.expected, c.what);
}

TEST(RotatedBounds, QuarterTurnSwapsTheSidesAboutTheCentre) {
  // A quarter turn about the centre (50, 25) makes the 100 by 50 box 50 wide and 100 tall about
  // that centre; an eighth turn of a 100 square reaches half its diagonal, 50 root 2, each way.
  expectBounds(rotatedBounds(box("rectangle", 0, 0, 100, 50, kPi / 2)), {25, -25, 75, 75}, "quarter turn");
  const double h = 50 * std::sqrt(2.0);
  expectBounds(rotatedBounds(box("rectangle", 0, 0, 100, 100, kPi / 4)), {50 - h, 50 - h, 50 + h, 50 + h},
               "eighth turn");
  expectBounds(rotatedBounds(box("rectangle", 0, 0, 100, 50)), {0, 0, 100, 50}, "unrotated");
}

TEST(SceneBounds, UnitesRotatedBounds) {
  // An empty list has no bounds at all rather than a zero box.
  EXPECT_FALSE(sceneBounds(ElementList()).has_value());
  // The turned box spans x 25..75 and y -25..75 and the line reaches x 210, so the union is 210 -
  // 25 = 185 wide and 100 tall.
  const ElementList list(std::vector<Element>{box("rectangle", 0, 0, 100, 50, kPi / 2),
                                              stroke("line", 200, 0, {{0, 0}, {10, 10}})});
  const auto r = sceneBounds(list);
  ASSERT_TRUE(r.has_value());
  EXPECT_NEAR(r->x, 25, 1e-9);
  EXPECT_NEAR(r->y, -25, 1e-9);
  EXPECT_NEAR(r->width, 185, 1e-9);
  EXPECT_NEAR(r->height, 100, 1e-9);
}

// A large scene's first bounds are taken in parts on several threads: the parts
// must join to what one pass over the elements gives, wherever an element
// with broken numbers stands (first, at a part's start, last) and wherever
// the extremes are.
TEST(SceneBounds, LargeScenesJoinLikeOnePass) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::size_t n = 20000;
  // Boxes 10 wide at x = 10 i plus the one at -5 give a left edge of -5 and a width of 10 (n - 1)
  // + 10 + 5; with the last box broken the far edge comes from box n - 2. A broken element
  // anywhere but first leaves no trace in the result.
  const struct {
    const char* what;
    std::size_t broken;
    std::optional<Rect> expected;
  } cases[] = {
      {"broken first", 0, std::nullopt},
      {"broken where a part may start", n / 2, Rect{-5, 0, 10 * (n - 1) + 15, 20}},
      {"broken last", n - 1, Rect{-5, 0, 10 * (n - 2) + 15, 20}},
  };
  for (const auto& c : cases) {
    std::vector<Element> items;
    // Rebuilt for each case, since the replacements below change the list.
    for (std::size_t i = 0; i < n; ++i) items.push_back(box("rectangle", 10.0 * i, 0, 10, 10));
    items[n / 3] = box("rectangle", -5, 10, 10, 10);  // the leftmost and lowest, inside a part
    items[c.broken] = box("rectangle", nan, nan, 10, 10);
    const std::optional<Rect> r = sceneBoundsOnAllCores(items);
    if (!c.expected) {
      // A first element without numbers leaves nothing finite to fit.
      ASSERT_TRUE(r.has_value()) << c.what;
      EXPECT_TRUE(std::isnan(r->x)) << c.what;
      continue;
    }
    ASSERT_TRUE(r.has_value()) << c.what;
    // Exact equality: parts joined in any split must give the very numbers one pass gives.
    EXPECT_EQ(r->x, c.expected->x) << c.what;
    EXPECT_EQ(r->y, c.expected->y) << c.what;
    EXPECT_EQ(r->width, c.expected->width) << c.what;
    EXPECT_EQ(r->height, c.expected->height) << c.what;
  }
}

TEST(Rotation, PointsCornersAndFrames) {
  // An angle of 0 returns the point unchanged whatever the centre.
  EXPECT_EQ(rotatePoint({3, 4}, {100, 100}, 0), (Point{3, 4}));
  const Point turned = rotatePoint({10, 0}, {0, 0}, kPi / 2);  // clockwise on screen: +x turns to +y
  EXPECT_NEAR(turned.x, 0, 1e-9);
  EXPECT_NEAR(turned.y, 10, 1e-9);
  const Bounds b{0, 0, 100, 50};
  // unrotatePoint undoes a turn about the centre of the given bounds, so a turn by 1.1 rad and
  // back returns the start point.
  const Point back = unrotatePoint(rotatePoint({90, 10}, boundsCenter(b), 1.1), b, 1.1);
  EXPECT_NEAR(back.x, 90, 1e-9);
  EXPECT_NEAR(back.y, 10, 1e-9);

  // Corners run top-left, top-right, bottom-right, bottom-left.
  const auto plain = boundsCorners(b);
  EXPECT_EQ(plain, (std::array<Point, 4>{Point{0, 0}, Point{100, 0}, Point{100, 50}, Point{0, 50}}));
  const auto turnedCorners = boundsCorners(b, kPi);
  EXPECT_NEAR(turnedCorners[0].x, 100, 1e-9);  // top-left lands bottom-right
  EXPECT_NEAR(turnedCorners[0].y, 50, 1e-9);
}

TEST(Angles, SnapAndNormalize) {
  // Steps are pi / 12. 0.1 rad is under half a step (about 0.131) and goes to 0; an exact half
  // goes to step when positive and to 0 when negative, so halves round toward positive; 2.4 steps
  // go to 2 and -2.6 to -3.
  const double step = kPi / 12;
  struct Case {
    double in, snapped;
  };
  const Case snaps[] = {{0.1, 0}, {step * 0.5, step}, {-step * 0.5, 0}, {step * 2.4, step * 2}, {-step * 2.6, -step * 3}};
  for (const Case& c : snaps) EXPECT_NEAR(snapAngle(c.in), c.snapped, 1e-12) << c.in;

  // Results fall in [0, 2 pi): -pi/2 becomes 3 pi/2, 2 pi becomes 0, 5 pi becomes pi; adding 2 pi
  // to -1e-18 would give exactly 2 pi in doubles, so the result must still land below it, and NaN
  // gives 0.
  const Case norms[] = {{-kPi / 2, 3 * kPi / 2}, {2 * kPi, 0}, {5 * kPi, kPi}, {0.5, 0.5}, {-1e-18, 0}};
  for (const Case& c : norms) EXPECT_NEAR(normalizeAngle(c.in), c.snapped, 1e-12) << c.in;
  EXPECT_EQ(normalizeAngle(std::nan("")), 0);
  EXPECT_LT(normalizeAngle(-1e-18), 2 * kPi);
}

TEST(HitTest, ShapesAtTheirEdges) {
  // 100 across with ends 10 apart, which the closed-stroke test below counts as closed.
  const std::vector<Point> filledLoop = loop(100, 10);
  // A square 0..100 with a square hole 25..75: the inner ring cuts the fill out of the outer.
  const Element hole = record({{"type", "path"},
                               {"x", 0},
                               {"y", 0},
                               {"subpaths", Json::array({ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}}),
                                                         ring({{25, 25}, {75, 25}, {75, 75}, {25, 75}})})}});
  // A rectangle's tolerance widens each axis separately: (-6, 56) lies 6 out on both axes, about
  // 8.5 away, and still hits at tolerance 6; a stroke's dot (10,10) is exactly 5 from (13,14), so
  // tolerance 5 hits and 4.9 does not.
  struct Case {
    const char* what;
    Element element;
    Point p;
    double tolerance;
    bool hit;
  };
  // Ellipses and connectors miss their box corners, a zero-height ellipse cannot be hit without
  // tolerance, and a diamond misses its box corner but hits near a vertex. Only a draw stroke with
  // a painted background and fill style counts its inside; a filled line still does not. Paths use
  // their rings with no tolerance, so (-1, 50) misses. An unknown type never hits. A half turn
  // maps a box onto itself, so the turned class box still holds (10,10).
  const Case cases[] = {
      {"ellipse 5 beyond its edge, tolerance 6", box("ellipse", 0, 0, 100, 50), {105, 25}, 6, true},
      {"ellipse 5 beyond its edge, tolerance 4", box("ellipse", 0, 0, 100, 50), {105, 25}, 4, false},
      {"ellipse corner of its box", box("ellipse", 0, 0, 100, 50), {2, 2}, 0, false},
      {"connector is round", box("connector", 0, 0, 40, 40), {3, 3}, 0, false},
      {"flat ellipse without tolerance", box("ellipse", 0, 0, 100, 0), {50, 0}, 0, false},
      {"diamond centre", box("diamond", 0, 0, 100, 100), {50, 50}, 0, true},
      {"diamond box corner", box("diamond", 0, 0, 100, 100), {10, 10}, 0, false},
      {"diamond near a vertex", box("diamond", 0, 0, 100, 100), {50, 2}, 0, true},
      {"rectangle inside the tolerance", box("rectangle", 0, 0, 100, 50), {-6, 56}, 6, true},
      {"rectangle beyond the tolerance", box("rectangle", 0, 0, 100, 50), {-7, 25}, 6, false},
      {"parallelogram is tested as its box", box("parallelogram", 0, 0, 100, 50), {1, 1}, 0, true},
      {"negative size", box("text", 100, 50, -100, -50), {50, 25}, 0, true},
      {"class box in its computed extent",
       record({{"type", "object"}, {"x", 0}, {"y", 0}, {"width", 10}, {"height", 10}, {"fontSize", 20}}),
       {140, 100}, 0, true},
      {"class box left of it", record({{"type", "object"}, {"x", 0}, {"y", 0}}), {-3, 10}, 2, false},
      {"mind node", record({{"type", "mindNode"}, {"x", 0}, {"y", 0}, {"mindLevel", 2}}), {59, 32}, 0, true},
      {"line near a segment", stroke("line", 0, 0, {{0, 0}, {100, 0}, {100, 100}}), {104, 50}, 6, true},
      {"line inside its corner", stroke("line", 0, 0, {{0, 0}, {100, 0}, {100, 100}}), {50, 50}, 6, false},
      {"arrow at an offset", stroke("arrow", 50, 50, {{0, 0}, {10, 0}}), {55, 52}, 3, true},
      {"a dot of a stroke", stroke("draw", 10, 10, {{0, 0}}), {13, 14}, 5, true},
      {"a dot of a stroke, too far", stroke("draw", 10, 10, {{0, 0}}), {13, 14}, 4.9, false},
      {"filled loop inside", stroke("draw", 0, 0, filledLoop, "#ff0000"), {50, 50}, 6, true},
      {"open loop inside", stroke("draw", 0, 0, filledLoop), {50, 50}, 6, false},
      {"loop with fill style none", stroke("draw", 0, 0, filledLoop, "#ff0000", "none"), {50, 50}, 6, false},
      {"a filled line is not a stroke", stroke("line", 0, 0, filledLoop, "#ff0000"), {50, 50}, 6, false},
      {"path outer ring", hole, {10, 10}, 0, true},
      {"path hole", hole, {50, 50}, 6, false},
      {"path ignores tolerance", hole, {-1, 50}, 6, false},
      {"unknown type", box("hexagon", 0, 0, 100, 100), {50, 50}, 6, false},
      // A 100 x 20 bar turned upright about (50, 10) spans y -40..60 at x 40..60.
      {"rotated bar, turned part", box("rectangle", 0, 0, 100, 20, kPi / 2), {50, -35}, 0, true},
      {"rotated bar, unturned part", box("rectangle", 0, 0, 100, 20, kPi / 2), {5, 10}, 0, false},
      {"rotated class box", record({{"type", "object"}, {"x", 0}, {"y", 0}, {"fontSize", 20}, {"angle", kPi}}),
       {10, 10}, 0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(hitTest(c.element, c.p, c.tolerance), c.hit) << c.what;
}

TEST(TopmostHit, LastInListOrderWins) {
  const ElementList list(std::vector<Element>{box("rectangle", 0, 0, 100, 100), box("ellipse", 0, 0, 100, 100),
                                              box("rectangle", 200, 0, 10, 10)});
  // The later ellipse wins at the centre, but at (2,2), outside it, the earlier rectangle is
  // found.
  EXPECT_EQ(topmostHit(list, {50, 50}, 0), std::optional<std::size_t>(1));
  EXPECT_EQ(topmostHit(list, {2, 2}, 0), std::optional<std::size_t>(0));  // outside the ellipse
  EXPECT_EQ(topmostHit(list, {150, 50}, 6), std::nullopt);
  EXPECT_EQ(topmostHit(ElementList(), {0, 0}, 6), std::nullopt);
}

TEST(IntersectsRect, RotatedBoundsAndTouchingEdges) {
  const Element turned = box("diamond", 0, 0, 100, 100, kPi / 4);  // bounds reach about -20.7..120.7
  struct Case {
    const char* what;
    Bounds selection;
    bool caught;
  };
  // The turned bounds reach 50 - 50 root 2, about -20.71, so a selection ending at -19 overlaps
  // them and one ending at -21 does not.
  const Case cases[] = {
      {"grazes the rotated bounds only", {-25, -25, -19, -19}, true},
      {"just outside", {-30, -30, -21, -21}, false},
      {"encloses", {-200, -200, 200, 200}, true},
      {"touches an edge of unrotated bounds", {100, 0, 150, 50}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(intersectsRect(turned, c.selection), c.caught) << c.what;
  // Edges that only touch count as overlap; a gap of 0.5 does not.
  EXPECT_TRUE(intersectsRect(box("rectangle", 0, 0, 10, 10), {10, 10, 20, 20}));
  EXPECT_FALSE(intersectsRect(box("rectangle", 0, 0, 10, 10), {10.5, 0, 20, 20}));
}

TEST(ClosedStroke, GapShapeAndPointCount) {
  struct Case {
    const char* what;
    std::vector<Point> pts;
    bool closed;
  };
  // Whether a gap closes a loop depends on its size against the stroke's: 20 closes a 100 loop but
  // not a 60 one, which 15 closes. Tracing back along a line, having only three points, all points
  // at one place, or a sliver too thin to hold anything are never closed.
  const Case cases[] = {
      {"100 across, ends 20 apart", loop(100, 20), true},
      {"60 across, ends 20 apart", loop(60, 20), false},
      {"60 across, ends 15 apart", loop(60, 15), true},
      {"straight there and back", {{0, 0}, {50, 0}, {100, 1}, {50, 0}, {0, 0}}, false},
      {"three points", {{0, 0}, {50, 50}, {0, 1}}, false},
      {"all in one place", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, false},
      {"a thin sliver", {{0, 0}, {100, 0}, {100, 10}, {90, 1}, {0, 1}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isClosedStroke(stroke("draw", 7, 7, c.pts)), c.closed) << c.what;
  }
  // Only draw strokes can be closed; a fully closed line is not.
  EXPECT_FALSE(isClosedStroke(stroke("line", 0, 0, loop(100, 0))));
}

// A loop's inside takes clicks exactly when the painter fills it: a colour
// that paints and a fill style other than none.
TEST(ClosedStroke, InsideHitsOnlyWhenPainted) {
  struct Case {
    std::string_view background;
    std::string_view fill;
    bool filled;
  };
  // transparent, none and empty colours do not paint, and fill style none blocks even a painted
  // colour.
  const Case cases[] = {
      {"#ffffff", "solid", true}, {"#ffc9c9", "hachure", true}, {"transparent", "solid", false},
      {"none", "solid", false},   {"", "solid", false},         {"#ffffff", "none", false},
  };
  for (const Case& c : cases) {
    const Element e = stroke("draw", 0, 0, loop(100, 0), c.background, c.fill);
    EXPECT_EQ(isFilledStroke(e), c.filled) << c.background << " " << c.fill;
    EXPECT_EQ(hitTest(e, {50, 50}, 6), c.filled) << c.background << " " << c.fill;
    // For these inputs isPaintedColour is exactly a non-empty colour that is neither transparent
    // nor none.
    EXPECT_EQ(isPaintedColour(c.background), !c.background.empty() && c.background != "transparent" &&
                                                 c.background != "none");
  }
  // Without backgroundColor and fillStyle at all a loop is not filled.
  EXPECT_FALSE(isFilledStroke(record({{"type", "draw"}, {"points", pointsToJson(loop(100, 0))}})));
}

TEST(Primitives, SegmentsPolygonsAndBoxes) {
  // A segment of one point measures to that point, 5 by 3-4-5; past the start the distance is to
  // the endpoint, so (-3, 4) is 5 away.
  EXPECT_DOUBLE_EQ(distanceToSegment({3, 4}, {0, 0}, {0, 0}), 5);
  EXPECT_DOUBLE_EQ(distanceToSegment({5, 3}, {0, 0}, {10, 0}), 3);
  EXPECT_DOUBLE_EQ(distanceToSegment({-3, 4}, {0, 0}, {10, 0}), 5);
  const std::vector<Point> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(pointInPolygon({5, 5}, square));
  EXPECT_FALSE(pointInPolygon({15, 5}, square));
  // An empty polygon contains nothing.
  EXPECT_FALSE(pointInPolygon({5, 5}, std::vector<Point>{}));
  EXPECT_DOUBLE_EQ(polygonArea(square), 100);
  // Area is unsigned: the reversed winding still gives 100.
  EXPECT_DOUBLE_EQ(polygonArea(std::vector<Point>(square.rbegin(), square.rend())), 100);
  // Corners given in any drag direction are ordered into min and max.
  EXPECT_EQ(selectionBounds({10, 0}, {0, 20}), (Bounds{0, 0, 10, 20}));
  // The margin is inclusive: -2 lies on it and hits, -2.1 misses.
  EXPECT_TRUE(pointInBounds({-2, 5}, {0, 0, 10, 10}, 2));
  EXPECT_FALSE(pointInBounds({-2.1, 5}, {0, 0, 10, 10}, 2));
  // Relative points are shifted by the element's x and y.
  EXPECT_EQ(absolutePoints(stroke("line", 5, 6, {{0, 0}, {1, 2}})), (std::vector<Point>{{5, 6}, {6, 8}}));
  // Min and max corners become x, y, width and height.
  EXPECT_EQ(toRect(Bounds{1, 2, 4, 8}), (Rect{1, 2, 3, 6}));
}

// A file may put anything in any field. Every element below carries the wrong
// kind of value in every field it has: each must read as the defaults, give
// finite bounds and answer hit tests without failing.
TEST(WrongTypes, EveryTypeWithEveryFieldMistyped) {
  // A string, a bool, an array, an object and null, so each type contributes five elements, one
  // per junk value.
  const Json junk[] = {Json("12"), Json(true), Json::array({1, 2}), Json::object({{"a", 1}}), Json()};
  std::vector<Element> elements;
  for (std::string_view type : kElementTypes) {
    for (const Json& j : junk) {
      // Only type holds its right value; every other field is set to the junk.
      JsonObject members{{"type", Json(type)}};
      for (int f = 0; f < kFieldCount; ++f) {
        const auto field = static_cast<Field>(f);
        if (field == Field::Type) continue;
        members.push_back({std::string(fieldName(field)), j});
      }
      elements.emplace_back(Json(std::move(members)));
    }
  }
  // Lists of the wrong things where lists belong.
  const Json oddList = Json::array({"x", Json::array({"1", Json()}), 5, Json::object({})});
  for (std::string_view type : {"line", "draw", "path", "object", "entity"}) {
    elements.push_back(record({{"type", type},
                               {"points", oddList},
                               {"subpaths", Json::array({oddList, "ring", Json::array({})})},
                               {"pressures", oddList},
                               {"attributes", oddList},
                               {"methods", oddList}}));
  }
  elements.emplace_back(Json(42));          // not even a record
  elements.emplace_back(Json("rectangle"));
  // A type that is not text at all.
  elements.push_back(record({{"type", 7}}));

  for (const Element& e : elements) {
    const Bounds b = rotatedBounds(e);
    // Bounds must be finite and ordered for every element, however broken.
    EXPECT_TRUE(std::isfinite(b.minX) && std::isfinite(b.maxX) && std::isfinite(b.minY) && std::isfinite(b.maxY))
        << e.type();
    EXPECT_LE(b.minX, b.maxX);
    for (Point p : {Point{0, 0}, Point{1, 1}, Point{100, 30}, Point{-5, -5}}) (void)hitTest(e, p, 6);
    (void)intersectsRect(e, {-10, -10, 10, 10});
    (void)isFilledStroke(e);
  }
  // The union over all of them must still exist.
  ASSERT_TRUE(sceneBounds(elements).has_value());

  // Read as defaults: a mistyped rectangle sits at the origin with no size,
  // a mistyped class box is the smallest box at font size 16.
  expectBounds(elementBounds(elements[0]), {0, 0, 0, 0}, "rectangle");
  // Object is at position 12 in kElementTypes and each type holds five junk elements, so index 60
  // is the first mistyped class box.
  const std::size_t objectIndex = 12 * std::size(junk);
  ASSERT_EQ(elements[objectIndex].type(), "object");
  // The box is 150 by 88 at the default font size; at font size 20 the same box is 106 tall.
  expectBounds(elementBounds(elements[objectIndex]), {0, 0, 150, 88}, "object");
  // (100, 80) lies inside that 150 by 88 extent.
  EXPECT_TRUE(hitTest(elements[objectIndex], {100, 80}, 0));
}

}  // namespace
}  // namespace plenk
