/*
 * Tests the combine module. elementOutline turns each closed shape into rings of scene points.
 * combineElements applies union, difference, intersection or xor to those rings and rebuilds the
 * result as a path element. pathData writes rings as an absolute "M … L … Z" string, and the
 * operation names are looked up from the menu table. The shape helper gives every operand the same
 * fixed style, which shows that the result keeps the bottom operand's style. Outlines are checked
 * through points, bounds and hitTest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "editor/model/Combine.h"
#include "editor/model/Geometry.h"
#include "support/ElementBuilders.h"

namespace plenk {
namespace {

// Each shape gets id type + "-id", angle 0, a red stroke, a blue fill, solid fill and seed 3. The
// result test checks these values to see which operand's style survived.
Element shape(const std::string& type, double x, double y, double w, double h) {
  return test::shape(type + "-id", type, x, y, w, h,
                     {{"angle", 0}, {"strokeColor", "#e03131"}, {"backgroundColor", "#a5d8ff"},
                      {"fillStyle", "solid"}, {"seed", 3}});
}

// Turns points into a JSON array of [x, y] pairs, the form the points and subpaths fields take.
Json pairs(std::initializer_list<Point> points) {
  JsonArray out;
  for (const Point& p : points) out.push_back(Json::array({p.x, p.y}));
  return Json(std::move(out));
}

// Keys come back in stored order, so a test can check field order as well as presence.
std::vector<std::string> keys(const Element& e) {
  std::vector<std::string> out;
  for (const auto& m : e.json().asObject()) out.push_back(m.key);
  return out;
}

// Reads points[0], so points must not be empty.
Bounds boundsOf(const std::vector<Point>& points) {
  Bounds b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) {
    b.minX = std::min(b.minX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxX = std::max(b.maxX, p.x);
    b.maxY = std::max(b.maxY, p.y);
  }
  return b;
}

TEST(ElementOutline, FollowsEachTypesShape) {
  const Element parallelogram = shape("parallelogram", 0, 0, 100, 10);
  // Each ring closes by repeating its first point, so four corners give five points.
  EXPECT_EQ(elementOutline(parallelogram)->at(0),
            (Ring{{10, 0}, {100, 0}, {90, 10}, {0, 10}, {10, 0}}));

  const Element diamond = shape("diamond", 0, 0, 100, 50);
  // A diamond's corners are the midpoints of its box's edges.
  EXPECT_EQ(elementOutline(diamond)->at(0), (Ring{{50, 0}, {100, 25}, {50, 50}, {0, 25}, {50, 0}}));

  // A box dragged out leftwards has the same outline as one dragged rightwards.
  EXPECT_EQ(elementOutline(shape("rectangle", 100, 50, -100, -50))->at(0),
            (Ring{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}));

  // Ellipse and connector are sampled at 64 steps plus a closing point, giving 65. They start at
  // the rightmost point (100, 25). Step 16, a quarter turn, reaches the bottom (50, 50).
  for (const char* type : {"ellipse", "connector"}) {
    const Ring ring = elementOutline(shape(type, 0, 0, 100, 50))->at(0);
    ASSERT_EQ(ring.size(), 65u) << type;
    EXPECT_EQ(ring[0], (Point{100, 25}));
    EXPECT_NEAR(ring[16].x, 50, 1e-9);
    EXPECT_NEAR(ring[16].y, 50, 1e-9);
  }

  // For a 100 × 40 stadium the ends are half circles of radius 20. The top edge runs from x 20 to
  // 80, index 10 is the far right point, and the whole ring stays inside the box.
  const Ring stadium = elementOutline(shape("stadium", 0, 0, 100, 40))->at(0);
  EXPECT_EQ(stadium[0], (Point{20, 0}));
  EXPECT_EQ(stadium[1], (Point{80, 0}));
  EXPECT_NEAR(stadium[2 + 8].x, 100, 1e-9);  // the middle of the right half circle
  EXPECT_NEAR(stadium[2 + 8].y, 20, 1e-9);
  EXPECT_EQ(stadium[2 + 17], (Point{20, 40}));
  EXPECT_EQ(boundsOf(stadium), (Bounds{0, 0, 100, 40}));
}

TEST(ElementOutline, OnlyClosedAreasCombine) {
  const Json line = Json::object({{"type", "line"}, {"x", 0}, {"y", 0}, {"points", pairs({{0, 0}, {10, 10}})}});
  // Open lines and arrows, unknown types and non-object JSON give no outline.
  EXPECT_FALSE(elementOutline(Element(line)));
  EXPECT_FALSE(elementOutline(Element(line.with("type", "arrow"))));
  EXPECT_FALSE(elementOutline(shape("hexagon", 0, 0, 10, 10)));
  EXPECT_FALSE(elementOutline(Element(Json(42))));

  // A loop drawn by hand without fill combines; the same stroke left open does not.
  const Json loop = Json::object({{"type", "draw"}, {"x", 10}, {"y", 10}, {"backgroundColor", "transparent"},
                                  {"points", pairs({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 5}})}});
  // Points are relative to x and y, so (0, 0) lands at (10, 10). The stroke ends at (0, 5), close
  // to its start, and its ring is closed on the start point. The version ending at (0, 100) has no
  // outline.
  const std::optional<Outline> outline = elementOutline(Element(loop));
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->at(0).front(), (Point{10, 10}));
  EXPECT_EQ(outline->at(0).back(), (Point{10, 10}));
  EXPECT_FALSE(elementOutline(Element(loop.with("points", pairs({{0, 0}, {100, 0}, {100, 100}, {0, 100}})))));
}

TEST(ElementOutline, BoxesUseTheirComputedSize) {
  // An object box is sized by elementBounds, at least 150 wide, even though its stored width is
  // 10.
  Element classBox = shape("object", 0, 0, 10, 10).with(Field::ObjectName, Json("A"));
  const Bounds b = boundsOf(elementOutline(classBox)->at(0));
  EXPECT_EQ(b, elementBounds(classBox));
  EXPECT_GE(b.width(), 150);
}

TEST(ElementOutline, RotationTurnsThePointsAboutTheCentre) {
  // Turning a 100 × 50 box by a quarter turn about its centre (50, 25) makes it 50 wide and 100
  // tall: x 25..75 and y -25..75.
  const Element turned = shape("rectangle", 0, 0, 100, 50).with(Field::Angle, Json(std::numbers::pi / 2));
  const Bounds b = boundsOf(elementOutline(turned)->at(0));
  EXPECT_NEAR(b.minX, 25, 1e-9);
  EXPECT_NEAR(b.maxX, 75, 1e-9);
  EXPECT_NEAR(b.minY, -25, 1e-9);
  EXPECT_NEAR(b.maxY, 75, 1e-9);
}

TEST(CombineElements, UnionOfCornerOverlapIsOneEightCornerRing) {
  const Element a = shape("rectangle", 0, 0, 100, 100);
  const Element b = shape("rectangle", 50, 50, 100, 100);
  // Two 100 squares overlapping at a corner unite into one outline with eight corners, which is
  // nine points once closed. Its bounds are 0..150.
  const std::optional<Element> path = combineElements(std::vector<Element>{a, b}, CombineOperation::Union);
  ASSERT_TRUE(path);
  const auto rings = path->subpaths();
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(rings[0].size(), 9u);
  EXPECT_EQ(rings[0].front(), rings[0].back());
  EXPECT_EQ(elementBounds(*path), (Bounds{0, 0, 150, 150}));
  // The result's x, width and height are taken from the bounds of its rings.
  EXPECT_EQ(path->x(), 0);
  EXPECT_EQ(path->width(), 150);
  EXPECT_EQ(path->height(), 150);
}

TEST(CombineElements, ACutOutEllipseBecomesAHole) {
  const Element box = shape("rectangle", 0, 0, 200, 200);
  const Element hole = shape("ellipse", 50, 50, 100, 100);
  // Difference takes the later operands from the first. The ellipse stays as a separate 65-point
  // inner ring, so its centre is empty and the frame around it is hit.
  const std::optional<Element> path = combineElements(std::vector<Element>{box, hole}, CombineOperation::Difference);
  ASSERT_TRUE(path);
  const auto rings = path->subpaths();
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_EQ(rings[0].size(), 5u);
  EXPECT_EQ(rings[1].size(), 65u);
  EXPECT_FALSE(hitTest(*path, {100, 100}, 0));
  EXPECT_TRUE(hitTest(*path, {10, 10}, 0));
}

TEST(CombineElements, NothingRemainsOfDisjointIntersection) {
  const Element a = shape("rectangle", 0, 0, 10, 10);
  const Element b = shape("ellipse", 100, 100, 10, 10);
  // A disjoint intersection and a single operand both give no element.
  EXPECT_FALSE(combineElements(std::vector<Element>{a, b}, CombineOperation::Intersection));
  EXPECT_FALSE(combineElements(std::vector<Element>{a}, CombineOperation::Union));
}

TEST(CombineElements, SeparatePiecesSurviveAnotherCombination) {
  const Element a = shape("rectangle", 0, 0, 10, 10);
  const Element b = shape("rectangle", 100, 0, 10, 10);
  const std::optional<Element> pair = combineElements(std::vector<Element>{a, b}, CombineOperation::Union);
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->subpaths().size(), 2u);
  const Element c = shape("rectangle", 50, 50, 10, 10);
  // A path result used again as an operand keeps its separate rings: 2 + 1 gives 3.
  const std::optional<Element> three = combineElements(std::vector<Element>{*pair, c}, CombineOperation::Union);
  ASSERT_TRUE(three);
  EXPECT_EQ(three->subpaths().size(), 3u);
  for (Point p : {Point{5, 5}, Point{105, 5}, Point{55, 55}}) EXPECT_TRUE(hitTest(*three, p, 0));
}

TEST(CombineElements, XorKeepsOddCoverage) {
  // Three boxes whose common part [10,20]^2 is covered three times.
  const std::vector<Element> boxes = {shape("rectangle", 0, 0, 20, 20), shape("rectangle", 10, 10, 20, 20),
                                      shape("rectangle", 10, 0, 20, 20)};
  // Xor keeps the points covered an odd number of times.
  const std::optional<Element> path = combineElements(boxes, CombineOperation::Xor);
  ASSERT_TRUE(path);
  EXPECT_TRUE(hitTest(*path, {15, 15}, 0));   // three times
  EXPECT_FALSE(hitTest(*path, {15, 5}, 0));   // twice
  EXPECT_FALSE(hitTest(*path, {25, 15}, 0));  // twice
  EXPECT_TRUE(hitTest(*path, {5, 5}, 0));     // once
}

TEST(CombineElements, AnOperandsOwnHoleStaysAHole) {
  // A frame path (outer square with a hole) united with a box in its hole.
  const Element frame(Json::object({{"id", "f"}, {"type", "path"}, {"x", 0}, {"y", 0}, {"width", 30}, {"height", 30},
                                    {"subpaths", Json::array({pairs({{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}}),
                                                              pairs({{10, 10}, {20, 10}, {20, 20}, {10, 20}})})}}));
  const Element dot = shape("rectangle", 12, 12, 2, 2);
  // The union fills only the dot inside the hole. The rest of the hole stays empty.
  const std::optional<Element> path = combineElements(std::vector<Element>{frame, dot}, CombineOperation::Union);
  ASSERT_TRUE(path);
  EXPECT_TRUE(hitTest(*path, {13, 13}, 0));
  EXPECT_FALSE(hitTest(*path, {17, 17}, 0));
  EXPECT_TRUE(hitTest(*path, {5, 5}, 0));
}

TEST(CombineElements, RotatedShapesCombineAlongTheirTurnedCorners) {
  // The turned box spans y -25..75 and the upright one spans 60..160. The rotation is baked into
  // the points, so the path has angle 0. The 1e-4 tolerance allows for clipping precision.
  const Element turned = shape("rectangle", 0, 0, 100, 50).with(Field::Angle, Json(std::numbers::pi / 2));
  const Element other = shape("rectangle", 40, 60, 10, 100);
  const std::optional<Element> path = combineElements(std::vector<Element>{turned, other}, CombineOperation::Union);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->angle(), 0);
  const Bounds b = elementBounds(*path);
  EXPECT_NEAR(b.minX, 25, 1e-4);
  EXPECT_NEAR(b.maxX, 75, 1e-4);
  EXPECT_NEAR(b.minY, -25, 1e-4);
  EXPECT_NEAR(b.maxY, 160, 1e-4);
}

TEST(CombineElements, TheResultIsTheBottomOperandRebuiltAsAPath) {
  const Element bottom =
      shape("ellipse", 0, 0, 50, 50)
          .with({{Field::Label, Json("kept")},
                 {Field::GroupId, Json("group-123456")},
                 {Field::StartBinding, Json::object({{"elementId", "x"}})},
                 {Field::Points, pairs({{0, 0}})},
                 {Field::Pressures, Json::array({0.5})}});
  const Element top = shape("rectangle", 25, 25, 50, 50).with(Field::StrokeColor, Json("#000000"));
  const std::optional<Element> path = combineElements(std::vector<Element>{bottom, top}, CombineOperation::Union);
  ASSERT_TRUE(path);
  // The bottom operand's keys keep their order, followed by subpaths and then endBinding. Points
  // and pressures are dropped.
  EXPECT_EQ(keys(*path), (std::vector<std::string>{"id", "type", "x", "y", "width", "height", "angle", "strokeColor",
                                                   "backgroundColor", "fillStyle", "seed", "label", "groupId",
                                                   "startBinding", "subpaths", "endBinding"}));
  EXPECT_EQ(path->type(), "path");
  // The result gets a fresh 12-character id, not the bottom's 10-character "ellipse-id".
  EXPECT_EQ(path->id().size(), 12u);
  // Colours come from the bottom operand. The top operand's black stroke is not used.
  EXPECT_EQ(path->string(Field::StrokeColor), "#e03131");
  EXPECT_EQ(path->string(Field::BackgroundColor), "#a5d8ff");
  EXPECT_EQ(path->string(Field::Label), "kept");
  // GroupId and startBinding are kept but set to null rather than removed.
  EXPECT_TRUE(path->get(Field::GroupId).isNull());
  EXPECT_TRUE(path->get(Field::StartBinding).isNull());
  EXPECT_TRUE(path->has(Field::EndBinding));
  EXPECT_FALSE(path->has(Field::Points));
  EXPECT_FALSE(path->has(Field::Pressures));
  EXPECT_EQ(bottom.type(), "ellipse");  // the operands are untouched
}

TEST(CombineElements, WrongFieldTypesReadAsDefaults) {
  const Json junk = Json::object({{"id", 5}, {"type", "rectangle"}, {"x", "far"}, {"y", Json()}, {"width", 40},
                                  {"height", 40}, {"angle", "half"}, {"groupId", 7}, {"subpaths", "no"},
                                  {"points", 3}, {"startBinding", Json::array({1})}, {"seed", "s"}});
  const std::optional<Element> path =
      combineElements(std::vector<Element>{Element(junk), shape("rectangle", 20, 20, 40, 40)}, CombineOperation::Union);
  ASSERT_TRUE(path);
  // X "far" and y null read as 0, so the junk box spans 0..40. Its union with 20..60 spans 0..60.
  EXPECT_EQ(elementBounds(*path), (Bounds{0, 0, 60, 60}));
  EXPECT_TRUE(path->get(Field::GroupId).isNull());

  // Paths whose outlines are not lists of pairs, and sizes too large to clip.
  const Element badPath(junk.with("type", "path").with("subpaths", Json::array({"x", Json::array({1, "y"})})));
  // Subpaths that are not lists of number pairs leave nothing to combine, so the result is empty.
  EXPECT_FALSE(combineElements(std::vector<Element>{badPath, badPath}, CombineOperation::Intersection));
  const Element huge = shape("rectangle", -1e300, -1e300, 1e300, 1e300);
  EXPECT_FALSE(combineElements(std::vector<Element>{huge, shape("ellipse", 1e300, 0, 1e300, 1)},
                               CombineOperation::Union));
}

TEST(PathData, WritesEachRingAbsoluteWithShortestNumbers) {
  const Element path(Json::object(
      {{"type", "path"}, {"x", 0.1}, {"y", -5},
       {"subpaths", Json::array({pairs({{0, 0}, {10, 0}, {10, 2.5}, {0, 0}}), Json::array({}),
                                 pairs({{0.2, 1}, {3, 4}})})}}));
  // Each ring point is offset by x and y, and the empty ring is skipped. The closing point that
  // repeats the first is still written before Z. Adding 0.1 and 0.2 prints as 0.30000000000000004,
  // the shortest text that round-trips the double.
  EXPECT_EQ(pathData(path), "M 0.1 -5 L 10.1 -5 L 10.1 -2.5 L 0.1 -5 Z M 0.30000000000000004 -4 L 3.1 -1 Z");
  // A path without subpaths writes an empty string.
  EXPECT_EQ(pathData(Element(Json::object({{"type", "path"}}))), "");
}

TEST(CombineOperations, AreNamedAsInTheMenu) {
  EXPECT_EQ(combineOperationFromName("xor"), CombineOperation::Xor);
  EXPECT_EQ(combineOperationFromName("difference"), CombineOperation::Difference);
  // Names are matched exactly in lower case, so "Union" finds nothing.
  EXPECT_FALSE(combineOperationFromName("Union"));
  EXPECT_EQ(kCombineOperations[2].label, "Subtract");
}

}  // namespace
}  // namespace plenk
