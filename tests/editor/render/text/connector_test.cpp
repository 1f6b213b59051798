/*
 * Checks connector rendering at two levels: geometry functions that turn an arrowhead name, stroke
 * width and two points into drawable parts or place a line's labels, and paint calls that draw a
 * whole connector element onto a test canvas whose pixels are then probed. The geometry tests pin
 * exact coordinates, so changing any size ratio in the arrowhead or label code shows up here as a
 * numeric failure. Painted tests build elements from JSON through the harness, and most draw the
 * shape before the labels so that label masks can cover the line.
 */
#include "editor/render/Connectors.h"

#include <cmath>
#include <numbers>
#include <string>

#include "editor/model/Style.h"
#include "editor/model/TextMetrics.h"
#include "editor/render/Arrowheads.h"
#include "PaintHarness.h"

namespace plenk {
namespace {

using testing::Canvas;
using testing::elementFrom;
using testing::PaintTest;
using Kind = HeadPart::Kind;

// Euclidean length, used to check head lengths and widths.
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Compares both coordinates to 1e-9; `what` names the point in the failure message.
void expectNear(Point actual, Point expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

// --- Decoration geometry ---

TEST(ArrowheadGeometry, HeadLengthAndDotRadiusGrowWithTheStroke) {
  struct Case {
    double strokeWidth;
    double headLength;
    double dotRadius;
  };
  // Strokes 1 and 2 share one head size, so the size has a floor; only stroke 4 grows it to 20
  // long with an 8.8 radius.
  for (const Case c : {Case{1, 12, 6}, Case{2, 12, 6}, Case{4, 20, 8.8}}) {
    const Point tip{100, 50};
    const auto arrow = arrowheadParts(tip, {0, 50}, c.strokeWidth, "arrow");
    ASSERT_EQ(arrow.size(), 1u);
    EXPECT_EQ(arrow[0].kind, Kind::Polyline);
    ASSERT_EQ(arrow[0].points.size(), 3u);
    EXPECT_EQ(arrow[0].points[1], tip);
    EXPECT_NEAR(distance(arrow[0].points[0], tip), c.headLength, 1e-9) << c.strokeWidth;
    EXPECT_NEAR(distance(arrow[0].points[2], tip), c.headLength, 1e-9) << c.strokeWidth;
    // Barbs lie behind the tip, symmetric about the line.
    EXPECT_LT(arrow[0].points[0].x, tip.x);
    EXPECT_NEAR(arrow[0].points[0].y - tip.y, tip.y - arrow[0].points[2].y, 1e-9);

    const auto dot = arrowheadParts(tip, {0, 50}, c.strokeWidth, "dot");
    ASSERT_EQ(dot.size(), 1u);
    EXPECT_EQ(dot[0].kind, Kind::Circle);
    EXPECT_EQ(dot[0].points[0], tip);
    EXPECT_NEAR(dot[0].diameter, 2 * c.dotRadius, 1e-9);
    EXPECT_EQ(dot[0].fill, HeadFill::Stroke);
  }
}

TEST(ArrowheadGeometry, ClosedHeadsAndTheirFills) {
  struct Case {
    const char* value;
    std::size_t corners;
    HeadFill fill;
  };
  for (const Case c : {Case{"triangle", 3, HeadFill::Stroke}, Case{"triangle-hollow", 3, HeadFill::White},
                       Case{"diamond", 4, HeadFill::White}, Case{"diamond-filled", 4, HeadFill::Stroke}}) {
    const auto parts = arrowheadParts({0, 0}, {0, -100}, 2, c.value);  // line runs down into the tip
    ASSERT_EQ(parts.size(), 1u) << c.value;
    EXPECT_EQ(parts[0].kind, Kind::Polygon) << c.value;
    EXPECT_EQ(parts[0].points.size(), c.corners) << c.value;
    EXPECT_EQ(parts[0].fill, c.fill) << c.value;
  }
  // The diamond is 2L long along the line and L wide across it.
  const auto diamond = arrowheadParts({0, 0}, {0, -100}, 2, "diamond")[0].points;
  expectNear(diamond[0], {0, 0}, "tip");
  // At stroke 2 the head length L is 12, so the far corner lies 2L = 24 back along the line.
  expectNear(diamond[2], {0, -24}, "far corner");
  EXPECT_NEAR(distance(diamond[1], diamond[3]), 12, 1e-9);
  // The side corners sit halfway down the diamond, L = 12 from the tip.
  EXPECT_NEAR(diamond[1].y, -12, 1e-9);
}

TEST(ArrowheadGeometry, CrowsFootMarks) {
  // Line along +x into the tip at the origin, strokeWidth 2: U = 14.
  struct Case {
    const char* value;
    bool foot;
    double barAt;   // 0: no bar
    double ringAt;  // 0: no ring
  };
  // With U = 14, the bars sit 0.6U (8.4) or 1.15U (16.1) back from the end, and the rings sit
  // 1.15U or 1.55U (21.7) back.
  for (const Case c : {Case{"cf-one", false, 8.4, 0}, Case{"cf-many", true, 0, 0},
                       Case{"cf-zero-one", false, 8.4, 16.1}, Case{"cf-one-many", true, 16.1, 0},
                       Case{"cf-zero-many", true, 0, 21.7}}) {
    const auto parts = arrowheadParts({0, 0}, {-100, 0}, 2, c.value);
    // Parts come in a fixed order of toes, then bar, then ring; `i` is the index the next expected
    // part must have.
    std::size_t i = 0;
    if (c.foot) {
      ASSERT_GE(parts.size(), 3u) << c.value;
      // Toes spread 14 wide at the end point and meet 14 back.
      expectNear(parts[0].points[0], {-14, 0}, c.value);
      // The toes spread U/2 = 7 to each side of the end point, and the third part ends on the
      // point itself.
      expectNear(parts[0].points[1], {0, 7}, c.value);
      expectNear(parts[1].points[1], {0, -7}, c.value);
      expectNear(parts[2].points[1], {0, 0}, c.value);
      i = 3;
    }
    if (c.barAt > 0) {
      ASSERT_GT(parts.size(), i) << c.value;
      EXPECT_EQ(parts[i].kind, Kind::Line);
      // The bar is 0.45U = 6.3 long on each side of the line.
      expectNear(parts[i].points[0], {-c.barAt, 6.3}, c.value);
      expectNear(parts[i].points[1], {-c.barAt, -6.3}, c.value);
      ++i;
    }
    if (c.ringAt > 0) {
      ASSERT_GT(parts.size(), i) << c.value;
      EXPECT_EQ(parts[i].kind, Kind::Circle);
      expectNear(parts[i].points[0], {-c.ringAt, 0}, c.value);
      // The ring's diameter is 0.6U = 8.4, and its white fill hides the line beneath it.
      EXPECT_NEAR(parts[i].diameter, 8.4, 1e-9);
      EXPECT_EQ(parts[i].fill, HeadFill::White);
      ++i;
    }
    // No extra parts beyond those expected for the value.
    EXPECT_EQ(parts.size(), i) << c.value;
  }
  // A wide stroke widens the unit: 6 x strokeWidth.
  EXPECT_NEAR(arrowheadParts({0, 0}, {-100, 0}, 4, "cf-many")[0].points[0].x, -24, 1e-9);
}

TEST(ArrowheadGeometry, UnknownValuesAndNoneDrawNothing) {
  // Matching is exact and case-sensitive, so "Arrow", a bare prefix or an unlisted variant yields
  // no parts.
  for (const char* value : {"none", "", "Arrow", "cf-", "cf-two", "triangle-filled"})
    EXPECT_TRUE(arrowheadParts({0, 0}, {10, 0}, 2, value).empty()) << value;
}

TEST(ArrowheadGeometry, CoincidingPointsPointTowardsPlusX) {
  // With no direction between the points, the head is built as if the line ran along +x, so the
  // back corners lie left of the tip.
  const auto parts = arrowheadParts({50, 50}, {50, 50}, 2, "triangle");
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_LT(parts[0].points[1].x, 50);
  EXPECT_LT(parts[0].points[2].x, 50);
  EXPECT_NEAR(parts[0].points[1].y - 50, 50 - parts[0].points[2].y, 1e-9);
}

TEST(ArrowheadGeometry, MissingDecorationsFollowTheType) {
  // With no arrowhead set, an arrow ends in "arrow" and starts with "none", and a line ends in
  // "none"; an explicit value, even "none", always wins.
  EXPECT_EQ(endArrowheadOf(elementFrom(R"({"type": "arrow"})")), "arrow");
  EXPECT_EQ(endArrowheadOf(elementFrom(R"({"type": "line"})")), "none");
  EXPECT_EQ(startArrowheadOf(elementFrom(R"({"type": "arrow"})")), "none");
  EXPECT_EQ(endArrowheadOf(elementFrom(R"({"type": "arrow", "endArrowhead": "none"})")), "none");
  EXPECT_EQ(endArrowheadOf(elementFrom(R"({"type": "line", "endArrowhead": "dot"})")), "dot");
}

// --- Label geometry ---

TEST(LineLabelGeometry, ParallelLabelsReadUprightBesideTheLine) {
  struct Case {
    Point first;
    Point last;
    double angle;
  };
  const double half = std::numbers::pi / 2;
  // The angle is folded into the upright half-turn so text never reads upside down: left-pointing
  // gives 0, upward gives -pi/2, and (200,200) to (0,0), at -3pi/4, turns to pi/4.
  for (const Case c : {Case{{0, 0}, {200, 0}, 0}, Case{{200, 0}, {0, 0}, 0}, Case{{0, 0}, {0, 200}, half},
                       Case{{0, 200}, {0, 0}, -half}, Case{{200, 200}, {0, 0}, std::numbers::pi / 4}}) {
    // Arguments are: parallel placement, font size 20, one line, text width 80, and the background
    // colour.
    const LineLabelLayout layout = lineLabelLayout(c.first, c.last, true, 20, 1, 80, "#ffffff");
    EXPECT_NEAR(layout.angle, c.angle, 1e-12);
    expectNear(layout.origin, (c.first + c.last) * 0.5, "anchor");
    // One line: centred 0.7 x fontSize on the up side of the turned frame.
    ASSERT_EQ(layout.lineCentres.size(), 1u);
    expectNear(layout.lineCentres[0], {0, -14}, "line centre");
    EXPECT_FALSE(layout.mask);
  }
  // A second line sits one line height lower, the block still beside the line.
  const LineLabelLayout two = lineLabelLayout({0, 0}, {100, 0}, true, 20, 2, 80, "#ffffff");
  // The line height is 1.25 * 20 = 25, so two lines sit 12.5 either side of the single-line centre
  // at -14.
  expectNear(two.lineCentres[0], {0, -14 - 12.5}, "first of two");
  expectNear(two.lineCentres[1], {0, -14 + 12.5}, "second of two");
}

TEST(LineLabelGeometry, OnLineLabelsSitOnTheEndsMidpointWithAMask) {
  // A bent line keeps its label between its ends, wherever the middle point is.
  const LineLabelLayout layout = lineLabelLayout({0, 0}, {240, 0}, false, 20, 2, 60, "#ffffff");
  expectNear(layout.origin, {120, 0}, "anchor");
  EXPECT_EQ(layout.angle, 0);
  expectNear(layout.lineCentres[0], {0, -12.5}, "first line");
  expectNear(layout.lineCentres[1], {0, 12.5}, "second line");
  ASSERT_TRUE(layout.mask);
  // The mask is the 60-unit text width plus 5 on each side (70 wide) and the two 25-unit lines
  // plus 2.5 above and below (55 high).
  EXPECT_EQ(*layout.mask, (Rect{120 - 35, -25 - 2.5, 70, 55}));

  // No mask is made for a transparent, empty or unparsable background.
  EXPECT_FALSE(lineLabelLayout({0, 0}, {240, 0}, false, 20, 1, 60, "transparent").mask);
  EXPECT_FALSE(lineLabelLayout({0, 0}, {240, 0}, false, 20, 1, 60, "").mask);
  EXPECT_FALSE(lineLabelLayout({0, 0}, {240, 0}, false, 20, 1, 60, "not a colour").mask);
}

TEST(LineLabelGeometry, EndLabelsStandInAndBeside) {
  // Horizontal line drawn left to right from (0, 0) to (200, 0).
  EXPECT_EQ(endLabelCentre({0, 0}, {200, 0}), (Point{16, 11}));
  EXPECT_EQ(endLabelCentre({200, 0}, {0, 0}), (Point{184, -11}));
  // Coinciding points: no direction, the label sits on the point.
  EXPECT_EQ(endLabelCentre({5, 5}, {5, 5}), (Point{5, 5}));
}

// --- Painted connectors ---

class ConnectorPaint : public PaintTest {};

TEST_F(ConnectorPaint, DashedBodyKeepsSolidHollowHead) {
  Canvas canvas(300, 100);
  const Element arrow = elementFrom(R"({"type": "arrow", "x": 20, "y": 50, "points": [[0, 0], [240, 0]],
      "strokeColor": "#000000", "strokeWidth": 2, "strokeStyle": "dashed", "roughness": 0, "seed": 3,
      "endArrowhead": "triangle-hollow"})");
  drawConnectorShape(canvas.ctx, arrow);
  // The body has gaps.
  int gaps = 0;
  // Count unpainted pixels along the body, stopping short of the head; a dashed stroke leaves more
  // than 40.
  for (int x = 30; x < 200; ++x) gaps += canvas.inked(x, 50) ? 0 : 1;
  EXPECT_GT(gaps, 40);
  // The head's back edge is one unbroken stroke and its inside is white.
  const auto head = arrowheadParts({260, 50}, {20, 50}, 2, "triangle-hollow")[0].points;
  for (double t = 0.1; t < 0.95; t += 0.05) {
    const Point p = head[1] + (head[2] - head[1]) * t;
    EXPECT_TRUE(canvas.inked(p.x, p.y)) << "back edge at t=" << t;
  }
  // At x = 251, inside the hollow head whose back edge is at 260 - 12 = 248, the fill shows white
  // over the line.
  EXPECT_EQ(canvas.at(251, 50), QColor(Qt::white));
}

TEST_F(ConnectorPaint, FewerThanTwoPointsDrawNothing) {
  // A non-array "points" value is treated like a missing list.
  for (const char* points : {"[]", "[[0, 0]]", "\"junk\""}) {
    Canvas canvas(100, 100);
    const std::string json = std::string(R"({"type": "arrow", "x": 50, "y": 50, "label": "x", "startLabel": "1",
        "endArrowhead": "dot", "points": )") + points + "}";
    const Element arrow = elementFrom(json);
    drawConnectorShape(canvas.ctx, arrow);
    drawConnectorLabels(canvas.ctx, arrow, false);
    EXPECT_FALSE(canvas.anyInk(0, 0, 100, 100)) << points;
  }
}

TEST_F(ConnectorPaint, OnLineLabelMaskFollowsTheBackground) {
  const Element arrow = elementFrom(R"({"type": "line", "x": 0, "y": 50, "points": [[0, 0], [300, 0]],
      "strokeColor": "#000000", "strokeWidth": 2, "roughness": 0, "label": "WWW", "fontSize": 20})");
  // A point on the line inside the mask's padding, left of the text.
  const double textWidth = textMeasurer().lineWidth("WWW", 20, kDefaultFontFamily, false);
  // The probe is 3 units left of the text, inside the mask's 5-unit side padding but still on the
  // line.
  const double probeX = 150 - textWidth / 2 - 3;

  Canvas white(300, 100);
  drawConnectorShape(white.ctx, arrow);
  drawConnectorLabels(white.ctx, arrow, false);
  EXPECT_EQ(white.at(probeX, 50), QColor(Qt::white));
  EXPECT_EQ(white.at(probeX, 50 - 16).alpha(), 0) << "mask is only 2.5 above the text";

  Canvas clear(300, 100);
  clear.request.background = "transparent";
  drawConnectorShape(clear.ctx, arrow);
  drawConnectorLabels(clear.ctx, arrow, false);
  // With a transparent background there is no mask, so the line shows through at the probe.
  EXPECT_EQ(clear.at(probeX, 50), QColor(Qt::black));
}

TEST_F(ConnectorPaint, EditingHidesOnlyTheCentreLabel) {
  const Element line = elementFrom(R"({"type": "line", "x": 0, "y": 100, "points": [[0, 0], [300, 0]],
      "label": "centre", "startLabel": "1..*", "endLabel": "0..1", "fontSize": 20})");
  for (const bool edited : {false, true}) {
    Canvas canvas(300, 200);
    canvas.request.background = "transparent";
    drawConnectorLabels(canvas.ctx, line, edited);
    // The centre label lies around (150, 100); only it depends on `edited`.
    EXPECT_EQ(canvas.anyInk(110, 85, 190, 115), !edited);
    // End labels: 16 in and 11 below the start, 16 in and 11 above the end.
    EXPECT_TRUE(canvas.anyInk(6, 104, 26, 118));
    EXPECT_TRUE(canvas.anyInk(274, 82, 294, 96));
    // No label is drawn above the line beyond the end labels' 11-unit offset.
    EXPECT_FALSE(canvas.anyInk(0, 0, 300, 70));
  }
}

TEST_F(ConnectorPaint, WhiteFillsStayWhiteOnAnyBackground) {
  Canvas canvas(300, 100);
  canvas.request.background = "#101010";
  const Element line = elementFrom(R"({"type": "line", "x": 20, "y": 50, "points": [[0, 0], [240, 0]],
      "strokeColor": "#e03131", "strokeWidth": 2, "roughness": 0, "startArrowhead": "diamond",
      "endArrowhead": "cf-zero-many"})");
  drawConnectorShape(canvas.ctx, line);
  // The middle of the diamond and of the ring (centred 21.7 back from the end)
  // lie on the line, yet show white: the fills cover the body.
  EXPECT_EQ(canvas.at(20 + 12, 50), QColor(Qt::white));
  EXPECT_EQ(canvas.at(260 - 21.7, 50), QColor(Qt::white));
}

}  // namespace
}  // namespace plenk
