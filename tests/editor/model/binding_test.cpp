/*
 * Tests how line and arrow ends bind to shapes: where an end sits outside a target's outline,
 * which element a point binds to, how focus fractions are taken and scaled back, and how
 * rerouteBoundLines, rerouteLinesOf with a BoundLineIndex, dragLineEnd and moveLinePoint keep
 * bound ends on their targets. Small builders make shape records, floating and fixed bindings, and
 * lines, and helpers turn stored points into scene positions. Expected points are worked by hand
 * from a gap of 6 beyond each outline. Randomized bound scenes check the partial reroute after a
 * move against the full one, and turned lines are checked where they show.
 */
#include "editor/model/Binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/ElementList.h"
#include "editor/model/Geometry.h"

namespace plenk {
namespace {

// Used to give a box or a position a non-finite value, so the code under test must leave that
// element where it is.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds a shape record with every box field set; the angle defaults to unturned, and the type
// chooses which outline the binding code measures against.
Element shape(std::string_view id, std::string_view type, double x, double y, double w, double h, double angle = 0) {
  return Element(Json::object({{"id", id},
                               {"type", type},
                               {"x", x},
                               {"y", y},
                               {"width", w},
                               {"height", h},
                               {"angle", angle}}));
}

// A floating binding names only its target, so its end is placed along a ray from the target's
// centre rather than at a stored spot.
Json floating(std::string_view id) { return Json::object({{"elementId", id}}); }
// A fixed binding adds fx and fy, fractions of the target box that focusPoint scales to the box's
// current size: fx 0.25 on a box at x 100 and 400 wide gives x 200.
Json fixed(std::string_view id, double fx, double fy) {
  return Json::object({{"elementId", id}, {"fx", fx}, {"fy", fy}});
}

// Builds a line-like record at `at` with points as offsets from it and zero width and height;
// start and end default to null, meaning unbound, and the type defaults to arrow.
Element line(std::string_view id, Point at, std::vector<Point> points, Json start = nullptr, Json end = nullptr,
             std::string_view type = "arrow") {
  return Element(Json::object({{"id", id},
                               {"type", type},
                               {"x", at.x},
                               {"y", at.y},
                               {"width", 0},
                               {"height", 0},
                               {"angle", 0},
                               {"points", pointsToJson(points)},
                               {"startBinding", start},
                               {"endBinding", end}}));
}

// Scene positions of a line's points, each stored offset plus the line's x and y; it ignores the
// angle, so turned lines are checked with shownLinePoints instead.
std::vector<Point> scenePoints(const Element& e) {
  std::vector<Point> out = e.points();
  for (Point& p : out) p = p + Point{e.x(), e.y()};
  return out;
}

// The expected points come from square roots and divisions, so each coordinate is compared within
// 1e-9 rather than exactly.
void expectNear(Point actual, Point expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

TEST(BindingOutline, EndsSitTheGapOutsideEachOutline) {
  // Scales the unit vector along a 100 by 50 diagonal to length 6: moving 100·diag and 50·diag
  // from the corner (100, 50) puts the end 6 beyond the rectangle's corner.
  const double diag = 6 / std::hypot(100.0, 50.0);
  struct Case {
    const char* what;
    Element target;
    // The point the end aims at from the target's centre; when it is the centre itself there is no
    // direction, and the expected end goes straight down to the bottom edge 50 plus 6.
    Point focus;
    // For the flat text box the ray from (0, 10) to (40, 40) has direction (0.8, 0.6) and meets y
    // 20 at x 40/3, since a zero width sets no limit on x; then it moves 6 along that direction.
    // The flat ellipse counts its zero half height as 1, so 1 + 6 gives y 7.
    Point expected;
  };
  const Case cases[] = {
      {"rectangle, to the right", shape("r", "rectangle", 0, 0, 100, 50), {300, 25}, {106, 25}},
      {"rectangle, towards a corner", shape("r", "rectangle", 0, 0, 100, 50), {150, 75},
       {100 + 100 * diag, 50 + 50 * diag}},
      {"rectangle, focus at the centre goes straight down", shape("r", "rectangle", 0, 0, 100, 50), {50, 25},
       {50, 56}},
      {"a turned rectangle counts as unturned", shape("r", "rectangle", 0, 0, 100, 50, 0.7), {50, -40}, {50, -6}},
      {"ellipse, left of its centre", shape("e", "ellipse", 0, 0, 100, 50), {10, 25}, {-6, 25}},
      {"ellipse, above", shape("e", "ellipse", 0, 0, 100, 50), {50, -1}, {50, -6}},
      {"diamond, on its diagonal", shape("d", "diamond", 0, 0, 100, 50), {150, 75},
       {75 + 100 * diag, 37.5 + 50 * diag}},
      {"connector meets the ray at its box", shape("c", "connector", 0, 0, 40, 40), {40, 40},
       {40 + 6 / std::sqrt(2.0), 40 + 6 / std::sqrt(2.0)}},
      {"a flat box gives no limit on its flat axis", shape("t", "text", 0, 0, 0, 20), {40, 40},
       {40.0 / 3 + 6 * 0.8, 20 + 6 * 0.6}},
      {"a flat box seen side-on leaves at once", shape("t", "text", 0, 0, 0, 20), {50, 10}, {6, 10}},
      {"a point-sized box", shape("t", "text", 5, 5, 0, 0), {5, 0}, {5, -1}},
      {"a flat ellipse counts a zero half axis as 1", shape("e", "ellipse", 0, 0, 100, 0), {50, 10}, {50, 7}},
  };
  // A turned rectangle is measured as unturned, so the focus above it gives the plain top edge 0
  // minus 6.
  for (const Case& c : cases) expectNear(outlinePoint(c.target, c.focus), c.expected, c.what);
}

TEST(BindingTarget, TopmostBindableBoxWithinTheMargin) {
  // Later items are higher, so the ellipse over 100..150 lies above the rectangle over 0..200; the
  // line and the draw stroke cover every test point but must never be chosen.
  const ElementList scene({shape("low", "rectangle", 0, 0, 200, 200), shape("high", "ellipse", 100, 100, 50, 50),
                           line("wire", {0, 0}, {{0, 0}, {300, 300}}, nullptr, nullptr, "line"),
                           shape("ink", "draw", 0, 0, 400, 400)});
  struct Case {
    const char* what;
    Point p;
    std::string_view skip;
    std::string_view expected;  // empty: none
  };
  // The rectangle's right edge is x 200, so 205 and 206 find it and 207 does not; x 96 is 4 left
  // of the ellipse's box yet beats the rectangle it is inside, and (101, 101) lies off the
  // ellipse's outline but inside its box.
  const Case cases[] = {
      {"inside the lower box only", {20, 20}, {}, "low"},
      {"inside an ellipse's box corner, off its outline", {101, 101}, {}, "high"},
      {"the upper shape's margin beats the lower shape's inside", {96, 125}, {}, "high"},
      {"5 outside finds", {205, 20}, {}, "low"},
      {"6 outside is on the border", {206, 20}, {}, "low"},
      {"7 outside does not", {207, 20}, {}, {}},
      {"a skipped id is passed over", {120, 120}, "high", "low"},
      {"lines and strokes are never targets", {300, 300}, {}, {}},
  };
  for (const Case& c : cases) {
    const Element* t = findBindTarget(scene, c.p, c.skip);
    // A null result stands for no target and is compared as the empty id.
    EXPECT_EQ(t ? t->id() : std::string_view{}, c.expected) << c.what;
  }
}

TEST(BindingFocus, FractionsClampAndFollowTheBox) {
  const Element box = shape("b", "rectangle", 100, 100, 200, 100);
  // Each fraction is the point's offset from the box origin over the box size: (150 − 100)/200 =
  // 0.25 and (175 − 100)/100 = 0.75.
  const Focus inside = focusFractions(box, {150, 175});
  EXPECT_DOUBLE_EQ(inside.fx, 0.25);
  EXPECT_DOUBLE_EQ(inside.fy, 0.75);
  // Outside the box each fraction is clamped into 0..1: x 0 would give −0.5 and y 1000 would give
  // 9.
  const Focus outside = focusFractions(box, {0, 1000});
  EXPECT_DOUBLE_EQ(outside.fx, 0);
  EXPECT_DOUBLE_EQ(outside.fy, 1);
  // With a zero-size box the test expects 0.5 on the flat x axis, and y 9, above the box, clamps
  // to 0.
  const Focus flat = focusFractions(shape("t", "text", 10, 10, 0, 0), {10.5, 9});
  EXPECT_DOUBLE_EQ(flat.fx, 0.5);
  EXPECT_DOUBLE_EQ(flat.fy, 0);

  // A fixed focus scales with its target; anything short of two finite
  // fractions is a floating binding.
  const Element grown = shape("b", "rectangle", 100, 100, 400, 100);
  // 100 + 0.25 × 400 = 200 and 100 + 0.5 × 100 = 150.
  EXPECT_EQ(focusPoint(grown, fixed("b", 0.25, 0.5)), (Point{200, 150}));
  // No fractions, a fraction given as a string, an infinite fraction, and values that are no
  // objects at all, null included; focusPoint must return nothing for each.
  const Json notFixed[] = {floating("b"), Json::object({{"elementId", "b"}, {"fx", "0.5"}, {"fy", 0.5}}),
                           Json::object({{"elementId", "b"}, {"fx", kInf}, {"fy", 0.5}}), Json("b"), Json(3),
                           Json()};
  for (const Json& b : notFixed) EXPECT_FALSE(focusPoint(grown, b)) << b.asString();
}

TEST(BindingReroute, FloatingEndsRunBetweenTheCentres) {
  const ElementList scene({shape("a", "rectangle", 0, 0, 100, 100), shape("b", "rectangle", 300, 0, 100, 100),
                           line("l", {50, 50}, {{0, 0}, {300, 0}}, floating("a"), floating("b"))});
  // Both ends float, so the line runs from centre (50, 50) to centre (350, 50), each end 6 outside
  // its rectangle: 100 + 6 = 106 and 300 − 6 = 294.
  const ElementList out = rerouteBoundLines(scene);
  const std::vector<Point> pts = scenePoints(out[2]);
  ASSERT_EQ(pts.size(), 2u);
  expectNear(pts[0], {106, 50}, "start");
  expectNear(pts[1], {294, 50}, "end");
  // The first stored offset stays at the origin: placing the start moves the line's x and y
  // instead.
  EXPECT_EQ(out[2].points().front(), (Point{0, 0}));
  // An element the reroute leaves alone comes back as the very record that went in.
  EXPECT_TRUE(out[0].sameAs(scene[0]));

  // In place already: the very same list comes back.
  EXPECT_TRUE(rerouteBoundLines(out).sameAs(out));
}

TEST(BindingReroute, FallbacksAndFixedFoci) {
  const Element a = shape("a", "rectangle", 0, 0, 100, 100);
  const Element b = shape("b", "rectangle", 300, 0, 100, 100);
  struct Case {
    const char* what;
    Element line;
    Point first;
    Point last;
  };
  // With one end free the bound end aims at that end, here straight down to y 106; a fixed focus
  // (0.5, 1) is a's bottom middle, so the start leaves 6 below it; towards a missing target the
  // start aims at the kept end (550, 550) and leaves a's corner along the diagonal.
  const Case cases[] = {
      {"one floating end aims at the free end", line("l", {50, 50}, {{0, 0}, {0, 300}}, floating("a")), {50, 106},
       {50, 350}},
      {"with bends each floating end aims at the other centre",
       line("l", {50, 50}, {{0, 0}, {100, -200}, {300, 0}}, floating("a"), floating("b")), {106, 50}, {294, 50}},
      {"a fixed focus wins over the other centre",
       line("l", {50, 50}, {{0, 0}, {300, 0}}, fixed("a", 0.5, 1), floating("b")), {50, 106}, {294, 50}},
      {"a missing target keeps its end", line("l", {50, 50}, {{0, 0}, {500, 500}}, floating("a"), floating("gone")),
       {100 + 6 / std::sqrt(2.0), 100 + 6 / std::sqrt(2.0)}, {550, 550}},
      {"a malformed binding counts as none",
       line("l", {50, 50}, {{0, 0}, {500, 500}}, Json::array({"b"}), Json::object({{"elementId", 7}})), {50, 50},
       {550, 550}},
  };
  for (const Case& c : cases) {
    // a and b sit before the line, so the line is always at index 2.
    const ElementList out = rerouteBoundLines(ElementList({a, b, c.line}));
    const std::vector<Point> pts = scenePoints(out[2]);
    expectNear(pts.front(), c.first, std::string(c.what) + ": first");
    expectNear(pts.back(), c.last, std::string(c.what) + ": last");
    // The bend's stored offset (100, −200) plus the line's origin (50, 50) is (150, −150);
    // rerouting the ends must not move it.
    if (pts.size() == 3) expectNear(pts[1], {150, -150}, std::string(c.what) + ": bend stays");
  }
}

TEST(BindingReroute, AFixedFocusFollowsAResizedTarget) {
  // Both points start at the origin; the end is fixed a quarter across a's top edge, so it is
  // placed only from the focus and the box.
  const ElementList before({shape("a", "rectangle", 0, 0, 100, 100),
                            line("l", {0, 300}, {{0, 0}, {0, 0}}, nullptr, fixed("a", 0.25, 0))});
  // Only the target grows, to 400 wide; the line record is the one from before, so the end follows
  // the box alone.
  const ElementList after({shape("a", "rectangle", 0, 0, 400, 100), before[1]});
  // The focus sits on the top edge, so the end is the gap beyond it along the ray from the centre.
  const auto beyond = [](Point focus, Point centre) {
    const Point d = focus - centre;
    return focus + d * (6 / std::hypot(d.x, d.y));
  };
  // Before: focus 0.25 × 100 = 25 on the top edge, centre (50, 50). After: 0.25 × 400 = 100,
  // centre (200, 50).
  expectNear(scenePoints(rerouteBoundLines(before)[1]).back(), beyond({25, 0}, {50, 50}), "before");
  expectNear(scenePoints(rerouteBoundLines(after)[1]).back(), beyond({100, 0}, {200, 50}),
             "a quarter across the new box");
}

TEST(BindingReroute, LeavesWhatItCannotPlace) {
  const Element a = shape("a", "rectangle", 0, 0, 100, 100);
  // Lines it cannot place: a single point, an end bound to itself, an end bound to a line, an
  // infinite position, a draw stroke, an arrow with no points, and a record that is no object.
  const Element lines[] = {
      line("one", {0, 0}, {{5, 5}}, floating("a")),
      line("self", {0, 0}, {{0, 0}, {10, 10}}, floating("self")),
      line("other", {0, 0}, {{0, 0}, {10, 10}}, floating("wire")),
      line("far", {kInf, 0}, {{0, 0}, {10, 10}}, floating("a")),
      line("not-a-line", {0, 0}, {{0, 0}, {10, 10}}, floating("a"), nullptr, "draw"),
      Element(Json::object({{"id", "bare"}, {"type", "arrow"}, {"startBinding", floating("a")}})),
      Element(Json::array({1, 2})),
  };
  for (const Element& l : lines) {
    // The wire sits in each scene so that binding to a line, not a shape, is tested.
    const ElementList scene({a, line("wire", {0, 0}, {{0, 0}, {1, 1}}, nullptr, nullptr, "line"), l});
    // sameAs on the whole list means nothing in it was rebuilt.
    EXPECT_TRUE(rerouteBoundLines(scene).sameAs(scene)) << l.id();
  }
  // A target with a broken box leaves the end where it is.
  const ElementList broken({shape("a", "rectangle", 0, 0, kInf, 100),
                            line("l", {50, 50}, {{0, 0}, {0, 300}}, floating("a"))});
  EXPECT_TRUE(rerouteBoundLines(broken).sameAs(broken));
}

TEST(BindingReroute, RepeatedIdsUseTheFirstBindableHolder) {
  // The first element named a is a line and cannot be bound, so the end must go to the rectangle
  // at the origin, not the one at x 500.
  const ElementList scene({line("a", {0, 0}, {{0, 0}, {1, 1}}, nullptr, nullptr, "line"),
                           shape("a", "rectangle", 0, 0, 100, 100), shape("a", "rectangle", 500, 0, 100, 100),
                           line("l", {50, 300}, {{0, 0}, {0, 100}}, floating("a"))});
  // Aimed down at the free end, the start leaves that rectangle's bottom edge: 100 + 6 = 106 at
  // its centre x 50.
  expectNear(scenePoints(rerouteBoundLines(scene)[3]).front(), {50, 106}, "first rectangle named a");
}

TEST(BindingReroute, OnlyLinesOfAMovedTargetChange) {
  std::vector<Element> items;
  for (int i = 0; i < 200; ++i) {
    const std::string box = "box" + std::to_string(i);
    // Box i sits at items[2i] with its line hanging 6 below it at items[2i + 1], already in place.
    items.push_back(shape(box, "rectangle", i * 200.0, 0, 100, 100));
    items.push_back(line("line" + std::to_string(i), {i * 200.0 + 50, 106}, {{0, 0}, {0, 100}}, floating(box)));
  }
  const ElementList settled = rerouteBoundLines(ElementList(items));
  std::vector<Element> moved = settled.items();
  // moved[20] is box10; moving it 50 to the right leaves its line at index 21 out of place.
  moved[20] = moved[20].with(Field::X, 2050.0);
  const ElementList out = rerouteBoundLines(ElementList(moved));
  // Only index 21 may change; the moved box at index 20 comes back as the very record that went
  // in.
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].sameAs(moved[i]), i != 21) << i;
}

// A scene of shapes and lines bound between them every way a file may bind
// them: floating and fixed ends, one end free, both ends on one shape, turned
// lines, a line on a missing target, an id two shapes share, and lines that
// are no lines. Routed once, as a drag finds it after its first step.
ElementList boundScene(unsigned seed) {
  std::mt19937 rng(seed);
  auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  const char* types[] = {"rectangle", "ellipse", "diamond", "note", "text"};
  std::vector<Element> items;
  constexpr int kShapes = 40;
  for (int i = 0; i < kShapes; ++i) {
    items.push_back(shape("s" + std::to_string(i), types[rng() % std::size(types)], u(0, 3000), u(0, 2000), u(20, 200),
                          u(20, 150), rng() % 4 == 0 ? u(-3, 3) : 0));
  }
  // Added after the 40 shapes, so s3 names two shapes and the first bindable holder must win.
  items.push_back(shape("s3", "ellipse", 5000, 5000, 80, 80));  // a repeated id
  // A third of the ends float, a third are fixed at random fractions, and the rest float or, for
  // shape numbers divisible by 5, are left free; k below zero names a target that does not exist.
  const auto end = [&](int k) -> Json {
    const std::string id = k < 0 ? "missing" : "s" + std::to_string(k);
    switch (rng() % 3) {
      case 0: return floating(id);
      case 1: return fixed(id, u(0, 1), u(0, 1));
      default: return k % 5 == 0 ? Json() : floating(id);
    }
  };
  for (int i = 0; i < 120; ++i) {
    const int a = static_cast<int>(rng() % kShapes);
    // Every 17th line binds both ends to one shape; among the rest every 23rd names the missing
    // target at its end.
    const int b = i % 17 == 0 ? a : i % 23 == 0 ? -1 : static_cast<int>(rng() % kShapes);
    std::vector<Point> points{{0, 0}};
    // One to three points after the origin, so some lines have bends.
    for (int k = 0, n = 1 + static_cast<int>(rng() % 3); k < n; ++k) points.push_back({u(-400, 400), u(-400, 400)});
    Element l = line("l" + std::to_string(i), {u(0, 3000), u(0, 2000)}, points, end(a), end(b),
                     i % 2 ? "arrow" : "line");
    if (i % 7 == 0) l = l.with(Field::Angle, u(-3, 3));
    // Every 29th line becomes a draw stroke, which keeps its bindings but is not rerouted as a
    // line.
    if (i % 29 == 0) l = l.with(Field::Type, Json("draw"));
    items.push_back(l);
  }
  // Routing the scene once settles it, so later full reroutes change only what a move disturbed.
  return rerouteBoundLines(ElementList(std::move(items)));
}

// The partial and full reroutes build separate records for the lines they place, so records are
// compared by JSON value rather than by identity.
bool sameRecords(const ElementList& a, const ElementList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i].json() == b[i].json())) return false;
  }
  return true;
}

// A move re-places only the lines that follow the moved elements; since
// every other line is in place already, that is the full re-route's answer.
TEST(BindingRerouteAfterMove, MatchesTheFullRerouteForEveryKindOfMove) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const ElementList scene = boundScene(seed);
    // Built once from the settled scene and reused through every step: the moves change only x and
    // y, so order and bindings stay as the index saw them.
    const BoundLineIndex index(scene);
    std::mt19937 rng(seed);
    ElementList current = scene;
    for (int step = 0; step < 60; ++step) {
      // One shape, a few shapes, a line with its ends bound, or a shape and a
      // line together, moved as a drag moves them.
      std::vector<std::string> ids;
      for (int k = 0, n = 1 + static_cast<int>(rng() % 3); k < n; ++k) {
        // About a third of the moved ids name lines and the rest shapes; an id may repeat.
        ids.push_back(rng() % 3 == 0 ? "l" + std::to_string(rng() % 120) : "s" + std::to_string(rng() % 40));
      }
      // Each step shifts every chosen element by the same dx and dy, each in −100..99.
      const double dx = static_cast<double>(rng() % 200) - 100, dy = static_cast<double>(rng() % 200) - 100;
      std::vector<Element> items = current.items();
      for (Element& e : items) {
        if (std::find(ids.begin(), ids.end(), e.id()) != ids.end()) e = e.with({{Field::X, e.x() + dx}, {Field::Y, e.y() + dy}});
      }
      const ElementList moved(items);
      const ElementList expected = rerouteBoundLines(moved);
      const ElementList got = rerouteLinesOf(moved, ids, index);
      ASSERT_TRUE(sameRecords(got, expected)) << "seed " << seed << ", step " << step;
      std::vector<Element> inPlace = moved.items();
      // The overload taking a vector edits it in place and must reach the same records as the one
      // returning a list.
      rerouteLinesOf(inPlace, ids, index);
      ASSERT_TRUE(sameRecords(ElementList(inPlace), expected)) << "in place: seed " << seed << ", step " << step;
      // The next step starts from this step's result, so moves pile up as in a long drag.
      current = got;
    }
  }
}

TEST(BindingRerouteAfterMove, TouchesOnlyTheLinesThatFollow) {
  const ElementList scene = boundScene(4);
  const BoundLineIndex index(scene);
  // A shape no line names: the very same list.
  std::vector<Element> items = scene.items();
  items.push_back(shape("alone", "rectangle", 0, 0, 10, 10));
  const ElementList lonely(items);
  // The index is rebuilt for the grown list; the plain scene's index would no longer fit it.
  const BoundLineIndex lonelyIndex(lonely);
  EXPECT_TRUE(rerouteLinesOf(lonely, std::vector<std::string>{"alone"}, lonelyIndex).sameAs(lonely));
  // No moved ids: the same list back.
  EXPECT_TRUE(rerouteLinesOf(scene, std::vector<std::string>{}, index).sameAs(scene));
  // A moved shape: its record and its lines' records are new, nothing else.
  items = scene.items();
  const std::size_t at = 5;
  items[at] = items[at].with(Field::X, items[at].x() + 300);
  const ElementList moved(items);
  const ElementList out = rerouteLinesOf(moved, std::vector<std::string>{std::string(items[at].id())}, index);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Every changed record must be a line naming the moved shape at one of its ends; the moved
    // shape itself is passed through unchanged.
    if (out[i].sameAs(moved[i])) continue;
    const std::string_view id = items[at].id();
    EXPECT_TRUE(out[i].get(Field::StartBinding)["elementId"] == Json(id) ||
                out[i].get(Field::EndBinding)["elementId"] == Json(id))
        << out[i].id();
  }
}

TEST(BindingRerouteAfterMove, AListTheIndexDoesNotFitIsReroutedInFull) {
  const ElementList scene = boundScene(5);
  const BoundLineIndex index(scene);
  const auto moveFirst = [](std::vector<Element> items) {
    items[0] = items[0].with(Field::X, items[0].x() + 250);
    return items;
  };
  struct Case {
    const char* what;
    std::vector<Element> items;
  };
  std::vector<Element> grown = moveFirst(scene.items());
  grown.push_back(shape("new", "rectangle", 0, 0, 10, 10));
  // A line that follows s0 trades places with the first line.
  std::vector<Element> reordered = moveFirst(scene.items());
  // The search starts at 42, past the 41 shapes (40 plus the repeated s3), so position 41 holds
  // the first line.
  const auto follows = std::find_if(reordered.begin() + 42, reordered.end(), [](const Element& e) {
    return e.get(Field::StartBinding)["elementId"] == Json("s0") || e.get(Field::EndBinding)["elementId"] == Json("s0");
  });
  ASSERT_NE(follows, reordered.end());
  std::swap(reordered[41], *follows);
  std::vector<Element> unbound = moveFirst(scene.items());
  for (Element& e : unbound) {
    // Lines that start on s0 lose both bindings, so the index still lists them though they no
    // longer follow s0.
    if (e.get(Field::StartBinding)["elementId"] == Json("s0")) e = e.with({{Field::StartBinding, Json()}, {Field::EndBinding, Json()}});
  }
  const Case cases[] = {
      {"an element more", grown},
      {"two lines swapped", reordered},
      {"lines unbound from the moved shape", unbound},
      {"an index of no list", moveFirst(scene.items())},
  };
  for (const Case& c : cases) {
    const ElementList list(c.items);
    // A default-built index was made from no list at all, so it fits none of them.
    const BoundLineIndex& used = std::string_view(c.what) == "an index of no list" ? BoundLineIndex() : index;
    // Whatever the index does not fit, the answer must still equal the full reroute.
    EXPECT_TRUE(sameRecords(rerouteLinesOf(list, std::vector<std::string>{"s0"}, used), rerouteBoundLines(list))) << c.what;
  }
}

TEST(BindingDrag, BindsWithAFixedFocusOrFreesTheEnd) {
  const ElementList scene({shape("e", "ellipse", 200, 0, 100, 50), line("l", {0, 0}, {{0, 0}, {100, 0}})});
  // The pointer (210, 25) lies inside the ellipse over 200..300 and 0..50, giving fractions
  // (10/100, 25/50) = (0.1, 0.5); the end leaves the outline at x 200 towards the pointer and
  // moves 6 further, to 194.
  const LineEndDrag in = dragLineEnd(scene, "l", 1, {210, 25});
  EXPECT_EQ(in.highlightId, std::optional<std::string>("e"));
  const Element& bound = in.elements[1];
  EXPECT_EQ(bound.get(Field::EndBinding), fixed("e", 0.1, 0.5));
  expectNear(scenePoints(bound).back(), {194, 25}, "6 outside the ellipse towards the pointer");
  EXPECT_TRUE(in.elements[0].sameAs(scene[0]));

  // Dragged far from any shape, the end loses its binding and sits exactly at the pointer.
  const LineEndDrag out = dragLineEnd(in.elements, "l", 1, {150, 200});
  EXPECT_FALSE(out.highlightId);
  EXPECT_TRUE(out.elements[1].get(Field::EndBinding).isNull());
  expectNear(scenePoints(out.elements[1]).back(), {150, 200}, "follows the pointer");

  // The start end, and a line that is not there.
  const LineEndDrag start = dragLineEnd(scene, "l", 0, {250, 55});
  EXPECT_EQ(start.elements[1].get(Field::StartBinding)["elementId"], Json("e"));
  EXPECT_TRUE(dragLineEnd(scene, "gone", 0, {250, 25}).elements.sameAs(scene));
  // An id that names a shape, not a line, also leaves the list untouched.
  EXPECT_TRUE(dragLineEnd(scene, "e", 0, {250, 25}).elements.sameAs(scene));
}

TEST(BindingMovePoint, MovesOnlyPointsThatExist) {
  const Element l = line("l", {10, 20}, {{0, 0}, {5, 5}, {10, 0}});
  // The pointer (30, 30) less the line's position (10, 20) is the stored offset (20, 10).
  EXPECT_EQ(moveLinePoint(l, 1, {30, 30}).points()[1], (Point{20, 10}));
  // Indexes −1 and 3 fall outside the three points.
  for (int index : {-1, 3}) EXPECT_TRUE(moveLinePoint(l, index, {30, 30}).sameAs(l)) << index;
}

// Turned lines: points are stored in the line's own frame and shown turned
// about the centre of their box, so every edit is checked where it shows.
constexpr double kTurns[] = {0, std::numbers::pi / 6, 2.2, -std::numbers::pi / 2};

// Compares the shown points of two versions of a line, skipping the one that was moved on purpose.
void expectShownStill(const Element& before, const Element& after, std::size_t skip, const std::string& what) {
  const std::vector<Point> was = shownLinePoints(before);
  const std::vector<Point> now = shownLinePoints(after);
  ASSERT_EQ(was.size(), now.size()) << what;
  for (std::size_t i = 0; i < was.size(); ++i) {
    if (i != skip) expectNear(now[i], was[i], what + ": point " + std::to_string(i) + " stays");
  }
}

TEST(BindingTurnedLine, AMovedPointShowsAtThePointerAndTheOthersStay) {
  struct Case {
    const char* what;
    int index;
    Point to;
  };
  // Out past the box, so the centre the line turns about moves, and within it.
  const Case cases[] = {
      {"the first point far out", 0, {-150, 400}},
      {"a bend out past the box", 1, {260, -90}},
      {"a bend inside the box", 1, {120, 130}},
      {"the last point", 2, {20, 20}},
  };
  // Each angle, zero included, with every case; a point moved out past the box moves the centre
  // the line turns about, yet the others must show where they did.
  for (double angle : kTurns) {
    const Element l = line("l", {40, 60}, {{0, 0}, {100, -50}, {200, 40}}).with(Field::Angle, angle);
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + " at angle " + std::to_string(angle);
      const Element moved = moveLinePoint(l, c.index, c.to);
      expectNear(shownLinePoints(moved)[c.index], c.to, what);
      expectShownStill(l, moved, c.index, what);
      // Moving a point never changes the angle.
      EXPECT_EQ(moved.angle(), angle) << what;
    }
  }
  // Unturned, only the point's offset changes.
  const Element plain = line("l", {40, 60}, {{0, 0}, {100, -50}, {200, 40}});
  EXPECT_EQ(moveLinePoint(plain, 1, {260, -90}).get(Field::X), Json(40));
}

TEST(BindingTurnedLine, BoundEndsLandOnTheirTargetsWhereTheLineShows) {
  const Element a = shape("a", "rectangle", 0, 0, 100, 100);
  const Element b = shape("b", "ellipse", 400, 150, 120, 80);
  struct Case {
    const char* what;
    Json start;
    Json end;
  };
  const Case cases[] = {
      {"floating ends", floating("a"), floating("b")},
      {"fixed foci", fixed("a", 0.9, 0.2), fixed("b", 0.1, 0.7)},
      {"only the start bound", floating("a"), nullptr},
  };
  for (double angle : kTurns) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + " at angle " + std::to_string(angle);
      const Element l = line("l", {30, 250}, {{0, 0}, {180, -60}, {420, 10}}, c.start, c.end).with(Field::Angle, angle);
      // Each case starts from the unshifted targets; the loop below then carries the settled scene
      // into the next shift.
      ElementList scene({a, b, l});
      // As drawn, then with each target moved: the ends follow every time.
      for (Point shift : {Point{0, 0}, Point{-70, 300}, Point{250, -40}}) {
        std::vector<Element> items = scene.items();
        items[1] = items[1].with({{Field::X, b.x() + shift.x}, {Field::Y, b.y() + shift.y}});
        const ElementList before(items);
        const ElementList out = rerouteBoundLines(before);
        const Element& target = out[1];
        const std::vector<Point> was = shownLinePoints(before[2]);
        const std::vector<Point> now = shownLinePoints(out[2]);
        // With both ends floating the start aims at b's centre, 60 and 40 into its 120 by 80 box;
        // with the end free it aims at the bend that shows next; fixed (0.9, 0.2) on a's 100 box
        // is (90, 20).
        const Point startFocus = c.start == floating("a") ? (c.end.isNull() ? was[1] : Point{target.x() + 60, target.y() + 40})
                                                          : Point{90, 20};
        expectNear(now.front(), outlinePoint(a, startFocus), what + ": start on its target");
        if (!c.end.isNull()) {
          // A floating end aims at a's centre (50, 50); fixed (0.1, 0.7) on b's 120 by 80 box is
          // 12 across and 56 down.
          const Point endFocus = c.end == floating("b") ? Point{50, 50} : Point{target.x() + 12, target.y() + 56};
          expectNear(now.back(), outlinePoint(target, endFocus), what + ": end on its target");
        } else {
          expectNear(now.back(), was.back(), what + ": the free end stays");
        }
        expectNear(now[1], was[1], what + ": the bend stays");
        // As with unturned lines, placing the start moves the line's x and y, not its first
        // offset.
        EXPECT_EQ(out[2].points().front(), (Point{0, 0})) << what;
        EXPECT_EQ(out[2].angle(), angle) << what;
        // Settled: a second re-route changes nothing.
        EXPECT_TRUE(rerouteBoundLines(out).sameAs(out)) << what;
        scene = out;
      }
    }
  }
}

TEST(BindingTurnedLine, AFreedEndFollowsThePointerWhereItShows) {
  const ElementList scene({shape("e", "ellipse", 200, 0, 100, 50),
                           line("l", {0, 100}, {{0, 0}, {60, 30}, {100, 0}}).with(Field::Angle, 0.7)});
  // The end of a turned line is freed and moved; its position is checked as shown, where the
  // pointer is.
  const LineEndDrag out = dragLineEnd(scene, "l", 2, {150, 200});
  EXPECT_FALSE(out.highlightId);
  expectNear(shownLinePoints(out.elements[1]).back(), {150, 200}, "under the pointer");
  expectShownStill(scene[1], out.elements[1], 2, "the rest of the line");

  // Dragged back over the ellipse from the freed state, the end binds again and lands 6 outside
  // towards the pointer, with the other points still showing where they first did.
  const LineEndDrag in = dragLineEnd(out.elements, "l", 2, {210, 25});
  EXPECT_EQ(in.highlightId, std::optional<std::string>("e"));
  expectNear(shownLinePoints(in.elements[1]).back(), {194, 25}, "6 outside the ellipse towards the pointer");
  expectShownStill(scene[1], in.elements[1], 2, "the rest of the bound line");
}

}  // namespace
}  // namespace plenk
