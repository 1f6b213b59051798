// What a change repaints in a kept picture of the scene: everything the
// change touches, and nothing of the scene that stayed as it was.

#include "editor/model/SceneDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "support/ElementBuilders.h"
#include "editor/model/Binding.h"
#include "editor/model/PaintExtent.h"
#include "editor/model/SceneIndex.h"

namespace plenk {
namespace {

using test::record;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
const DeviceRect kWhole{0, 0, kWidth, kHeight};

Element box(std::string id, double x, double y, double w = 60, double h = 40, std::string type = "rectangle") {
  return record(std::move(id), std::move(type), {{"x", x}, {"y", y}, {"width", w}, {"height", h}});
}

Element arrow(std::string id, Point from, Point to, Json start = nullptr, Json end = nullptr) {
  return record(std::move(id), "arrow",
                {{"x", from.x},
                 {"y", from.y},
                 {"points", pointsToJson({{0, 0}, {to.x - from.x, to.y - from.y}})},
                 {"startBinding", std::move(start)},
                 {"endBinding", std::move(end)}});
}

Json boundTo(std::string_view id) { return Json::object({{"elementId", id}}); }

// One state of the scene as a picture showed it.
struct Shown {
  std::shared_ptr<const SceneIndex> index;
  std::string background = "#ffffff";
  std::string editingId;
  MethodOverrides overrides;

  explicit Shown(const ElementList& elements) : index(std::make_shared<const SceneIndex>(elements)) {}
  // The next state, its index built from this one's, as the canvas builds it.
  Shown next(const ElementList& elements) const {
    Shown s = *this;
    s.index = std::make_shared<const SceneIndex>(elements, *index);
    return s;
  }
  PaintedScene painted() const { return {index.get(), background, editingId, &overrides}; }
};

PictureView view(double zoom = 1, double dpr = 1, Point at = {0, 0}) {
  return {Camera{at.x, at.y, zoom}, dpr, static_cast<int>(kWidth * dpr), static_cast<int>(kHeight * dpr)};
}

std::vector<DeviceRect> damage(const Shown& before, const Shown& after, const PictureView& v = view()) {
  return sceneDamage(before.painted(), after.painted(), v);
}

// The world box as device pixels, grown as damage grows it (not cut to the picture).
DeviceRect pixelsOf(const Bounds& b, const PictureView& v) {
  const double s = v.camera.zoom * v.dpr;
  const int l = static_cast<int>(std::floor((b.minX - v.camera.x) * s)) - kDamageMargin;
  const int t = static_cast<int>(std::floor((b.minY - v.camera.y) * s)) - kDamageMargin;
  const int r = static_cast<int>(std::ceil((b.maxX - v.camera.x) * s)) + kDamageMargin;
  const int bottom = static_cast<int>(std::ceil((b.maxY - v.camera.y) * s)) + kDamageMargin;
  return {l, t, r - l, bottom - t};
}

bool within(const DeviceRect& inner, const DeviceRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool covered(int x, int y, const std::vector<DeviceRect>& rects) {
  return std::any_of(rects.begin(), rects.end(), [&](const DeviceRect& r) {
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
  });
}

// The share of the picture's pixels the rectangles cover.
double shareCovered(const std::vector<DeviceRect>& rects, const PictureView& v = view()) {
  std::vector<char> hit(static_cast<std::size_t>(v.width) * static_cast<std::size_t>(v.height), 0);
  for (const DeviceRect& r : rects) {
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, v.height); ++y) {
      for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, v.width); ++x)
        hit[static_cast<std::size_t>(y) * static_cast<std::size_t>(v.width) + static_cast<std::size_t>(x)] = 1;
    }
  }
  return static_cast<double>(std::count(hit.begin(), hit.end(), 1)) / static_cast<double>(hit.size());
}

// The painted extents, before and after, of the ids each side holds.
std::vector<DeviceRect> extentsOf(const Shown& before, const Shown& after, const std::vector<std::string>& ids,
                                  const PictureView& v) {
  std::vector<DeviceRect> out;
  for (const Shown* side : {&before, &after}) {
    for (const std::string& id : ids) {
      const auto pos = side->index->byId().positionOf(id);
      if (!pos) continue;
      const std::optional<Bounds>& extent = side->index->extentAt(*pos);
      if (extent) out.push_back(pixelsOf(*extent, v));
    }
  }
  return out;
}

// Every damaged pixel lies in one of the allowed rectangles.
void expectDamageWithin(const std::vector<DeviceRect>& rects, const std::vector<DeviceRect>& allowed,
                        const PictureView& v, const std::string& what) {
  for (const DeviceRect& r : rects) {
    EXPECT_TRUE(within(r, {0, 0, v.width, v.height})) << what;
    EXPECT_TRUE(std::any_of(allowed.begin(), allowed.end(), [&](const DeviceRect& a) { return within(r, a); }))
        << what << ": a rectangle at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
}

// Every pixel of the extents within the picture is damaged.
void expectDamageCovers(const std::vector<DeviceRect>& rects, const std::vector<DeviceRect>& extents,
                        const PictureView& v, const std::string& what) {
  for (const DeviceRect& a : extents) {
    for (int y = std::max(a.y, 0); y < std::min(a.y + a.height, v.height); y += 3) {
      for (int x = std::max(a.x, 0); x < std::min(a.x + a.width, v.width); x += 3) {
        ASSERT_TRUE(covered(x, y, rects)) << what << ": pixel " << x << "," << y << " left stale";
      }
    }
  }
}

// The damage is the extents of the ids, before and after: all of them and
// nothing else.
void expectDamageIsExactly(const Shown& before, const Shown& after, const std::vector<std::string>& ids,
                           const std::string& what, const PictureView& v = view()) {
  const std::vector<DeviceRect> rects = damage(before, after, v);
  const std::vector<DeviceRect> extents = extentsOf(before, after, ids, v);
  expectDamageWithin(rects, extents, v, what);
  expectDamageCovers(rects, extents, v, what);
}

const ElementList kScene({box("a", 100, 100), box("b", 300, 200, 80, 80, "ellipse"), box("c", 500, 50),
                          arrow("l", {160, 120}, {300, 240}, boundTo("a"), boundTo("b"))});

ElementList changed(const ElementList& elements, std::size_t at, const Element& to) {
  std::vector<Element> items = elements.items();
  items[at] = to;
  return ElementList(std::move(items));
}

TEST(SceneDamage, AnEditDamagesWhatItTouchesAndNothingElse) {
  const Shown before(kScene);
  struct Case {
    const char* what;
    ElementList after;
    std::vector<std::string> ids;
  };
  std::vector<Element> added = kScene.items();
  added.push_back(box("d", 600, 400));
  std::vector<Element> removed = kScene.items();
  removed.erase(removed.begin() + 2);
  std::vector<Element> raised = kScene.items();
  std::rotate(raised.begin(), raised.begin() + 1, raised.begin() + 3);
  const Case cases[] = {
      {"a shape moved", changed(kScene, 0, kScene[0].with({{Field::X, 130}, {Field::Y, 90}})), {"a"}},
      {"a shape recoloured", changed(kScene, 2, kScene[2].with(Field::StrokeColor, Json("#e03131"))), {"c"}},
      {"a line re-placed", changed(kScene, 3, kScene[3].with(Field::X, 170)), {"l"}},
      {"a shape added", ElementList(added), {"d"}},
      {"a shape deleted", ElementList(removed), {"c"}},
      {"a shape raised", ElementList(raised), {"a"}},
      {"an edit partly outside the picture", changed(kScene, 2, kScene[2].with(Field::X, 3180)), {"c"}},
      {"an edit out of sight", changed(kScene, 2, kScene[2].with(Field::X, 9000)), {"c"}},
  };
  // Zoomed out far enough that no connector is long enough on screen to be
  // cut into pieces (see the next tests).
  for (const Case& c : cases) expectDamageIsExactly(before, before.next(c.after), c.ids, c.what, view(0.25));
}

TEST(SceneDamage, WholePictureOrNothing) {
  const Shown before(kScene);
  EXPECT_TRUE(damage(before, before).empty()) << "the same scene";
  EXPECT_TRUE(damage(before, before.next(ElementList(kScene.items()))).empty()) << "the same records";

  Shown recoloured = before;
  recoloured.background = "#ffeedd";
  EXPECT_EQ(damage(before, recoloured), std::vector<DeviceRect>{kWhole}) << "another background";

  PaintedScene unknown = before.painted();
  unknown.index = nullptr;
  EXPECT_EQ(sceneDamage(unknown, before.painted(), view()), std::vector<DeviceRect>{kWhole}) << "unknown picture";

  const double inf = std::numeric_limits<double>::infinity();
  const Shown broken = before.next(changed(kScene, 2, kScene[2].with(Field::Width, inf)));
  EXPECT_EQ(damage(before, broken), std::vector<DeviceRect>{kWhole}) << "no finite extent";

  // At twice the pixels, the same damage twice as large.
  const Shown moved = before.next(changed(kScene, 2, kScene[2].with(Field::X, 520)));
  expectDamageIsExactly(before, moved, {"c"}, "dpr 2", view(1, 2));
  expectDamageIsExactly(before, moved, {"c"}, "zoomed and panned", view(1.7, 1.5, {80, 40}));
}

TEST(SceneDamage, EditingAndOverrideMarksDamageTheirElement) {
  std::vector<Element> items = kScene.items();
  items.push_back(record("n", "note", {{"x", 400}, {"y", 300}, {"width", 150}, {"height", 100}, {"text", "a"}}));
  items.push_back(record("k", "object", {{"x", 50}, {"y", 400}, {"text", "Shape"}, {"methods", Json::array({"area()"})}}));
  const ElementList scene(items);
  const Shown before(scene);

  Shown editing = before;
  editing.editingId = "n";
  expectDamageIsExactly(before, editing, {"n"}, "editing starts");
  expectDamageIsExactly(editing, before, {"n"}, "editing ends");

  // Typing into the note: the text is not painted while it is edited, so
  // the damage stays what the note paints without it.
  const Shown typed = editing.next(changed(scene, 4, scene[4].with(Field::Text, Json(std::string(400, 'w')))));
  const auto whileEdited = paintExtentWhileEdited(scene[4], before.index->byId());
  ASSERT_TRUE(whileEdited);
  for (const DeviceRect& r : damage(editing, typed)) EXPECT_TRUE(within(r, pixelsOf(*whileEdited, view())));

  Shown marked = before;
  marked.overrides["k"] = {0};
  expectDamageIsExactly(before, marked, {"k"}, "an override marked");
  expectDamageIsExactly(marked, before, {"k"}, "an override gone");
  Shown remarked = marked;
  remarked.overrides["k"] = {0, 1};
  expectDamageIsExactly(marked, remarked, {"k"}, "another row marked");
}

// A long diagonal damages the pixels along it, not its whole box.
TEST(SceneDamage, ALongConnectorDamagesPiecesAlongItsLine) {
  const ElementList scene({arrow("d", {0, 0}, {790, 590}), box("a", 600, 20)});
  const Shown before(scene);
  const Shown after = before.next(changed(scene, 0, scene[0].with(Field::Y, 8)));
  const std::vector<DeviceRect> rects = damage(before, after);
  ASSERT_GT(rects.size(), 2u);
  EXPECT_LT(shareCovered(rects), 0.8);
  for (const Point p : {Point{10, 10}, Point{400, 305}, Point{780, 590}}) {
    EXPECT_TRUE(covered(static_cast<int>(p.x), static_cast<int>(p.y), rects)) << p.x << "," << p.y;
  }
  for (const Point p : {Point{700, 60}, Point{60, 540}}) {
    EXPECT_FALSE(covered(static_cast<int>(p.x), static_cast<int>(p.y), rects)) << "far off the line";
  }

  // Short, or at a zoom where it is short on screen, it damages its box.
  EXPECT_EQ(damage(before, after, view(0.1)).size(), 2u);
}

// Dragging a shape in a scene crossed by long connectors damages the shape
// and the lines that follow it, old and new places, and none of the lines
// that merely cross the view.
TEST(SceneDamage, ADragOnACrossedSceneDamagesOnlyTheMovedPieces) {
  // Shown at a quarter of its size, as a large diagram is.
  const PictureView v = view(0.25);
  std::vector<Element> items;
  for (int i = 0; i < 40; ++i) {
    const double y = i * 60.0;
    items.push_back(arrow("x" + std::to_string(i), {0, y}, {3200, 2400 - y}));
  }
  const Point centre{1640, 1200};
  items.push_back(box("t", centre.x - 120, centre.y - 80, 240, 160));
  std::vector<std::string> moved{"t"};
  for (int i = 0; i < 10; ++i) {
    const std::string from = "s" + std::to_string(i);
    const double a = i * 0.628;
    const Point at{centre.x + 500 * std::cos(a), centre.y + 500 * std::sin(a)};
    items.push_back(box(from, at.x - 40, at.y - 30, 80, 60));
    moved.push_back("f" + std::to_string(i));
    items.push_back(arrow(moved.back(), at, centre, boundTo(from), boundTo("t")));
  }
  const ElementList scene = rerouteBoundLines(ElementList(items));
  const BoundLineIndex lines(scene);
  Shown shown(scene);
  ElementList current = scene;
  for (int step = 1; step <= 4; ++step) {
    std::vector<Element> next = current.items();
    const std::size_t t = 40;
    next[t] = next[t].with({{Field::X, centre.x - 120 + 28 * step}, {Field::Y, centre.y - 80 - 20 * step}});
    rerouteLinesOf(next, std::vector<std::string>{"t"}, lines);
    const Shown after = shown.next(ElementList(next));
    const std::string what = "step " + std::to_string(step);
    const std::vector<DeviceRect> rects = damage(shown, after, v);
    expectDamageWithin(rects, extentsOf(shown, after, moved, v), v, what);
    expectDamageCovers(rects, extentsOf(shown, after, {"t"}, v), v, what);
    // The crossing lines reach every corner; none of them is damaged there.
    for (const Point p : {Point{20, 20}, Point{780, 20}, Point{20, 580}, Point{780, 580}}) {
      EXPECT_FALSE(covered(static_cast<int>(p.x), static_cast<int>(p.y), rects)) << what;
    }
    EXPECT_LT(shareCovered(rects, v), 0.5) << what;
    shown = after;
    current = ElementList(std::move(next));
  }
}

TEST(SceneDamage, AnotherSceneIsOneThatSharesNeitherEnd) {
  const ElementList edited = changed(kScene, 1, kScene[1].with(Field::X, 0));
  std::vector<Element> grown = kScene.items();
  grown.push_back(box("z", 0, 0));
  const ElementList loaded(std::vector<Element>{box("a", 100, 100), box("q", 0, 0)});
  EXPECT_FALSE(isAnotherScene(kScene, kScene));
  EXPECT_FALSE(isAnotherScene(kScene, edited));
  EXPECT_FALSE(isAnotherScene(kScene, ElementList(grown)));
  EXPECT_TRUE(isAnotherScene(kScene, loaded));
  EXPECT_TRUE(isAnotherScene(ElementList(), kScene));
  EXPECT_TRUE(isAnotherScene(kScene, ElementList()));
  EXPECT_FALSE(isAnotherScene(ElementList(), ElementList()));
}

}  // namespace
}  // namespace plenk
