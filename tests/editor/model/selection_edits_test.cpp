/*
 * Tests the selection edits a pointer drives: resizing from a frame's handles, turning about a
 * pivot with optional snapping, and adding, finding and dropping line points. Resize and rotate
 * tests first start a gesture from the frame of the selected records (startResize, startRotate).
 * They then apply it to a whole list with resizeSelection or rotateSelection. Records outside the
 * selection, and edits that change nothing, are expected to come back as the very same objects,
 * checked with sameAs. Line point tests compare local points with where shownLinePoints puts them
 * on screen once a line is turned.
 */
#include "editor/model/SelectionEdits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/ElementList.h"
#include "editor/model/Geometry.h"
#include "editor/model/SelectionFrame.h"

namespace plenk {
namespace {

// Radians per degree; the angle cases are written in degrees times this.
constexpr double kDeg = std::numbers::pi / 180;

// A rectangle with stroke width 2 and font size 20 by default; the resize cases check that the
// font scales and the stroke width does not.
Element box(std::string_view id, double x, double y, double w, double h, double angle = 0, Json fontSize = 20) {
  return Element(Json::object({{"id", id},
                               {"type", "rectangle"},
                               {"x", x},
                               {"y", y},
                               {"width", w},
                               {"height", h},
                               {"angle", angle},
                               {"strokeWidth", 2},
                               {"fontSize", fontSize}}));
}

// A line whose points are offsets from its position; its stored width and height are 0, so its
// frame comes from the points.
Element polyline(std::string_view id, Point at, std::vector<Point> points, double angle = 0) {
  return Element(Json::object({{"id", id},
                               {"type", "line"},
                               {"x", at.x},
                               {"y", at.y},
                               {"width", 0},
                               {"height", 0},
                               {"angle", angle},
                               {"points", pointsToJson(points)}}));
}

// Dereferences the frame unchecked, so every caller passes a selection that has one.
ResizeGesture resizeOf(std::vector<Element> selected, std::string dir) {
  return startResize(*selectionFrame(selected), std::move(dir), selected);
}

// The rectangle is 100 by 50 at the origin with font 20, and the font scales by the mean of the
// two axis scales. With "e" and the pointer at x = -50, the width is pinned at 5, a scale of 0.05,
// while the height keeps scale 1. That gives 20 * 1.05 / 2 = 10.5. With "s" and y = 25, the scales
// are 1 and 0.5, so the font becomes 15.
TEST(SelectionEditResize, EdgesCornersAndTheSmallestFrame) {
  struct Case {
    const char* what;
    std::string dir;
    Point pointer;
    Rect expected;
    double fontSize;
  };
  const Case cases[] = {
      {"e past the left edge pins 5 wide", "e", {-50, 10}, {0, 0, 5, 50}, 20 * (0.05 + 1) / 2},
      {"w past the right edge pins 5 wide", "w", {150, 10}, {95, 0, 5, 50}, 20 * (0.05 + 1) / 2},
      {"n past the bottom pins 5 high", "n", {10, 80}, {0, 45, 100, 5}, 20 * (1 + 0.1) / 2},
      {"se doubles both and the font", "se", {200, 100}, {0, 0, 200, 100}, 40},
      {"e alone doubles the width and takes the mean for the font", "e", {200, 999}, {0, 0, 200, 50}, 30},
      {"nw moves the top-left corner", "nw", {-100, -50}, {-100, -50, 200, 100}, 40},
      {"s ignores the horizontal", "s", {999, 25}, {0, 0, 100, 25}, 15},
  };
  const Element rect = box("r", 0, 0, 100, 50);
  for (const Case& c : cases) {
    // Each case starts again from the unedited rectangle, so no case depends on another.
    const ElementList out = resizeSelection(ElementList({rect}), resizeOf({rect}, c.dir), c.pointer);
    const Element& e = out[0];
    EXPECT_EQ((Rect{e.x(), e.y(), e.width(), e.height()}), c.expected) << c.what;
    EXPECT_DOUBLE_EQ(e.number(Field::FontSize), c.fontSize) << c.what;
    EXPECT_EQ(e.get(Field::StrokeWidth), Json(2)) << c.what;
  }
}

TEST(SelectionEditResize, ScalesGapsPointsAndOutlinesFromTheFixedEdge) {
  const Element left = box("a", 0, 0, 40, 40);
  const Element right = box("b", 60, 0, 40, 40);
  const Element stroke(Json::object({{"id", "s"},
                                     {"type", "draw"},
                                     {"x", 0},
                                     {"y", 10},
                                     {"points", pointsToJson({{0, 0}, {10, 20}})},
                                     {"pressures", Json::array({0.2, 0.9})},
                                     {"fontSize", 0}}));
  const Element shape(Json::object({{"id", "p"},
                                    {"type", "path"},
                                    {"x", 10},
                                    {"y", 0},
                                    {"subpaths", Json::array({pointsToJson({{0, 0}, {10, 0}, {10, 10}})})},
                                    {"fontSize", "big"}}));
  const Element other = box("other", 500, 500, 10, 10);
  const ElementList scene({left, right, stroke, shape, other});
  // The frame spans x from 0 to 100, and "e" keeps the west edge fixed. The pointer at x = 200
  // therefore scales every x by 2 from 0: box b moves from 60 to 120, and the path moves from 10
  // to 20.
  const ElementList out = resizeSelection(scene, resizeOf({left, right, stroke, shape}, "e"), {200, 20});
  EXPECT_DOUBLE_EQ(out[0].width(), 80);
  EXPECT_DOUBLE_EQ(out[1].x(), 120);
  EXPECT_DOUBLE_EQ(out[1].width(), 80);
  EXPECT_EQ(out[2].points(), (std::vector<Point>{{0, 0}, {20, 20}}));
  // Pressures are tied to points, not to size, so they carry over untouched.
  EXPECT_EQ(out[2].get(Field::Pressures), stroke.get(Field::Pressures));
  // A zero or non-number font size is kept as it was, not scaled.
  EXPECT_EQ(out[2].get(Field::FontSize), Json(0));
  EXPECT_DOUBLE_EQ(out[3].x(), 20);
  EXPECT_EQ(out[3].subpaths().front(), (std::vector<Point>{{0, 0}, {20, 0}, {20, 10}}));
  EXPECT_EQ(out[3].get(Field::FontSize), Json("big"));
  EXPECT_TRUE(out[4].sameAs(other));
}

// Once the frame is turned, resizing along its own axis must leave the fixed edge where it was on
// screen.
TEST(SelectionEditResize, ATurnedFrameKeepsTheOppositeEdgeOnScreen) {
  const double angle = 30 * kDeg;
  const Element rect = box("r", 0, 0, 100, 50, angle);
  const ResizeGesture g = resizeOf({rect}, "e");
  // The midpoint of the west edge before the edit, turned about the centre (50, 25).
  const Point westBefore = rotatePoint({0, 25}, {50, 25}, angle);
  // The pointer on the turned axis, 200 along from the west edge.
  const Point pointer = rotatePoint({200, 25}, {50, 25}, angle);
  const Element e = resizeSelection(ElementList({rect}), g, pointer)[0];
  EXPECT_NEAR(e.width(), 200, 1e-9);
  EXPECT_DOUBLE_EQ(e.angle(), angle);
  // After the edit the width is 200, so the centre about which the new west midpoint turns is at x
  // + 100.
  const Point westAfter = rotatePoint({e.x(), e.y() + 25}, {e.x() + 100, e.y() + 25}, angle);
  EXPECT_NEAR(westAfter.x, westBefore.x, 1e-9);
  EXPECT_NEAR(westAfter.y, westBefore.y, 1e-9);
}

TEST(SelectionEditResize, SharesWhatDoesNotChangeAndSurvivesBrokenInput) {
  const Element rect = box("r", 0, 0, 100, 50);
  const ElementList scene({rect, box("o", 300, 0, 10, 10)});
  const ResizeGesture g = resizeOf({rect}, "se");
  // The pointer exactly on the corner changes nothing.
  EXPECT_TRUE(resizeSelection(scene, g, {100, 50}).sameAs(scene));
  // A NaN pointer and an empty gesture must also leave the list as it is rather than spread NaN.
  EXPECT_TRUE(resizeSelection(scene, g, {std::nan(""), 3}).sameAs(scene));
  EXPECT_TRUE(resizeSelection(scene, ResizeGesture{}, {10, 10}).sameAs(scene));

  // A flat frame scales its flat axis by 1 instead of dividing by 0.
  const Element upright = polyline("l", {10, 0}, {{0, 0}, {0, 100}});
  const Element sized = resizeSelection(ElementList({upright}), resizeOf({upright}, "se"), {60, 200})[0];
  EXPECT_EQ(sized.points(), (std::vector<Point>{{0, 0}, {0, 200}}));
  EXPECT_DOUBLE_EQ(sized.x(), 10);

  // Repeated ids: each holder is rebuilt from its own copy.
  const Element twinA = box("t", 0, 0, 10, 10);
  const Element twinB = box("t", 90, 0, 10, 10);
  const ElementList twins = resizeSelection(ElementList({twinA, twinB}), resizeOf({twinA, twinB}, "e"), {200, 0});
  EXPECT_DOUBLE_EQ(twins[0].x(), 0);
  EXPECT_DOUBLE_EQ(twins[1].x(), 180);

  // A record that cannot hold a position is left as it is.
  const Element broken = box("b", std::numeric_limits<double>::infinity(), 0, 10, 10);
  const Element kept = resizeSelection(ElementList({broken}), resizeOf({broken, rect}, "se"), {200, 200})[0];
  EXPECT_EQ(kept.get(Field::X), broken.get(Field::X));
}

// With shift, one element's final angle snaps and several elements' turn snaps. The cases fit a 15
// degree step: 10 + 3 = 13 rounds to 15, giving a delta of 5; a turn of 8 rounds to 15 and a turn
// of 7 rounds to 0.
TEST(SelectionEditRotate, ShiftSnapsTheResultOrTheTurn) {
  struct Case {
    const char* what;
    std::vector<Element> selected;
    double turn;
    double expected;
  };
  const Case cases[] = {
      {"one element at 10 degrees turned by 3 ends at 15", {box("a", 0, 0, 10, 10, 10 * kDeg)}, 3 * kDeg, 5 * kDeg},
      {"two turned by 8 turn by 15", {box("a", 0, 0, 10, 10), box("b", 20, 0, 10, 10)}, 8 * kDeg, 15 * kDeg},
      {"two turned by 7 do not turn", {box("a", 0, 0, 10, 10), box("b", 20, 0, 10, 10)}, 7 * kDeg, 0},
  };
  for (const Case& c : cases) {
    RotateGesture g = startRotate(*selectionFrame(c.selected), {1000, 0}, c.selected);
    // The pointer sits 100 from the pivot at the grab angle plus the turn, so the unsnapped delta
    // equals the turn.
    const Point pointer = rotatePoint({g.pivot.x + 100, g.pivot.y}, g.pivot, g.grabAngle + c.turn);
    EXPECT_NEAR(rotationDelta(g, pointer, true), c.expected, 1e-9) << c.what;
    EXPECT_NEAR(rotationDelta(g, pointer, false), c.turn, 1e-9) << c.what;
  }
}

TEST(SelectionEditRotate, TurnsCentresAboutThePivotAndKeepsPoints) {
  const Element a = box("a", 0, 0, 10, 10, 1.5 * std::numbers::pi);
  const Element l = polyline("l", {90, 0}, {{0, 0}, {10, 10}});
  const Element other = box("o", 0, 100, 5, 5);
  const ElementList scene({a, l, other});
  // Built directly so the pivot (50, 5) and a grab angle of 0 are fixed by the test.
  const RotateGesture g{{50, 5}, 0, false, {a, l}};
  const ElementList out = rotateSelection(scene, g, std::numbers::pi);
  // Box a's centre (5, 5) turned by pi about (50, 5) lands at (95, 5), so its corner is at (90,
  // 0). Its angle, 1.5 pi + pi, wraps to 0.5 pi.
  EXPECT_NEAR(out[0].x(), 90, 1e-9);
  EXPECT_NEAR(out[0].y(), 0, 1e-9);
  EXPECT_NEAR(out[0].angle(), 0.5 * std::numbers::pi, 1e-9);  // normalised into [0, 2 pi)
  // The line's box centre (95, 5) moves to (5, 5); its points stay as they were and only its
  // position changes.
  EXPECT_NEAR(out[1].x(), 0, 1e-9);
  EXPECT_EQ(out[1].points(), l.points());
  EXPECT_TRUE(out[2].sameAs(other));
  // A zero or NaN turn returns the same list.
  EXPECT_TRUE(rotateSelection(scene, g, 0).sameAs(scene));
  EXPECT_TRUE(rotateSelection(scene, g, std::nan("")).sameAs(scene));
}

TEST(SelectionEditLinePoints, PicksPointsAndMidpointsWhereTheyShow) {
  // The points show at (10, 10), (110, 10) and (110, 110).
  const Element l = polyline("l", {10, 10}, {{0, 0}, {100, 0}, {100, 100}});
  // (108, 12) is within 9 of the shown point (110, 10), which has index 1.
  EXPECT_EQ(findLinePoint(l, {108, 12}, 9), std::optional<int>(1));
  EXPECT_FALSE(findLinePoint(l, {60, 30}, 9));
  // The middle of the second segment is (110, 60), within 9 of the pointer; a point inserted there
  // takes index 2.
  const auto mid = findSegmentMidpoint(l, {112, 58}, 9);
  ASSERT_TRUE(mid);
  EXPECT_EQ(mid->insertAt, 2);
  EXPECT_EQ(mid->point, (Point{110, 60}));
  EXPECT_FALSE(findSegmentMidpoint(l, {0, 0}, 9));

  // A turned line shows its points turned about the centre of their box.
  const Element turned = polyline("t", {0, 0}, {{0, 0}, {100, 0}}, std::numbers::pi / 2);
  EXPECT_EQ(findLinePoint(turned, {50, -50}, 1), std::optional<int>(0));
  EXPECT_FALSE(findLinePoint(turned, {0, 0}, 1));
  const auto turnedMid = findSegmentMidpoint(turned, {50, 0}, 1);
  ASSERT_TRUE(turnedMid);
  EXPECT_EQ(turnedMid->point, (Point{50, 0}));
}

// The bends show the cut-off lying between 5 and 10 degrees. End points and indices out of range
// are never redundant. A point 0.0005 from its neighbour counts as redundant whatever its angle.
TEST(SelectionEditLinePoints, RedundantPointsAreDropped) {
  const auto bent = [](double degrees) {
    const double a = degrees * kDeg;
    return polyline("l", {0, 0}, {{0, 0}, {100, 0}, {100 + 100 * std::cos(a), 100 * std::sin(a)}});
  };
  struct Case {
    const char* what;
    Element line;
    int index;
    bool redundant;
  };
  const Case cases[] = {
      {"a 5 degree bend", bent(5), 1, true},
      {"a 10 degree bend", bent(10), 1, false},
      {"a sharp fold back", bent(178), 1, false},
      {"straight on", bent(0), 1, true},
      {"the first point", bent(0), 0, false},
      {"the last point", bent(0), 2, false},
      {"out of range", bent(0), 7, false},
      {"on top of its neighbour", polyline("l", {0, 0}, {{0, 0}, {50, 50}, {50, 50.0005}, {0, 100}}), 2, true},
  };
  for (const Case& c : cases) EXPECT_EQ(isRedundantPoint(c.line, c.index), c.redundant) << c.what;

  // A midpoint inserted by a click lies on its segment and goes again on release.
  const Element l = polyline("l", {3, 7}, {{0, 0}, {33, 71}, {90, 20}});
  // The first segment's midpoint is (16.5, 35.5) locally, shown offset by the line's position (3,
  // 7).
  const auto mid = findSegmentMidpoint(l, {3 + 16.5, 7 + 35.5}, 1);
  ASSERT_TRUE(mid);
  const Element inserted = insertLinePoint(l, mid->insertAt, mid->point);
  ASSERT_EQ(inserted.points().size(), 4u);
  EXPECT_TRUE(isRedundantPoint(inserted, mid->insertAt));
  EXPECT_EQ(removeLinePoint(inserted, mid->insertAt).points(), l.points());
  // Index 3 is past the end of three points, so the same element comes back.
  EXPECT_TRUE(removeLinePoint(l, 3).sameAs(l));
}

TEST(SelectionEditLinePoints, ATurnedLineKeepsItsPointsWhereTheyShow) {
  // The bend at index 1 is the top of the line's box: dropping it moves the
  // centre the line turns about, inserting one at a midpoint does not.
  const auto near = [](Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-9; };
  // Includes a turn beyond 180 degrees, so the turn direction is also exercised.
  for (double angle : {0.0, 30 * kDeg, 200 * kDeg}) {
    SCOPED_TRACE(angle);
    // The point at index 1, with y = -4, is the topmost, so it alone sets the top of the box.
    const Element l = polyline("l", {10, 20}, {{0, 0}, {80, -4}, {160, 0}, {200, 90}}, angle);
    const std::vector<Point> shown = shownLinePoints(l);

    const std::vector<Point> dropped = shownLinePoints(removeLinePoint(l, 1));
    ASSERT_EQ(dropped.size(), 3u);
    EXPECT_TRUE(near(dropped[0], shown[0]) && near(dropped[1], shown[2]) && near(dropped[2], shown[3]));

    const auto mid = findSegmentMidpoint(l, (shown[2] + shown[3]) * 0.5, 1);
    ASSERT_TRUE(mid);
    const std::vector<Point> grown = shownLinePoints(insertLinePoint(l, mid->insertAt, mid->point));
    ASSERT_EQ(grown.size(), 5u);
    EXPECT_TRUE(near(grown[3], (shown[2] + shown[3]) * 0.5));
    // Shown points after the inserted one move up by one index but must keep their screen
    // positions.
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_TRUE(near(grown[i < 3 ? i : i + 1], shown[i])) << i;
  }
}

}  // namespace
}  // namespace plenk
