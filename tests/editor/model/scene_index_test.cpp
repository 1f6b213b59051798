#include "editor/model/SceneIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "CrowdedScene.h"
#include "UnknownWidths.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/Geometry.h"
#include "editor/model/PaintExtent.h"
#include "support/ElementBuilders.h"
#include "editor/model/TextMetrics.h"

namespace plenk {
namespace {

using scenes::crowdedScene;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Element node(std::string_view id, double x, double y, std::string_view parent = {}) {
  const Element e = test::record(id, "mindNode", {{"x", x}, {"y", y}, {"text", id}});
  return parent.empty() ? e : e.with("mindParent", parent);
}

Element rect(std::string_view id, double x, double y, double w = 10, double h = 10) {
  return test::shape(id, "rectangle", x, y, w, h);
}

// Areas of random places and sizes over the crowded scenes.
std::vector<Bounds> randomAreas(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-500, 2500);
  std::uniform_real_distribution<double> size(0, 400);
  std::vector<Bounds> out;
  for (int k = 0; k < count; ++k) {
    const double x = u(rng);
    const double y = u(rng);
    out.push_back({x, y, x + size(rng), y + size(rng)});
  }
  return out;
}

bool meets(const Bounds& b, const Bounds& q) {
  return b.minX <= q.maxX && q.minX <= b.maxX && b.minY <= q.maxY && q.minY <= b.maxY;
}

TEST(ElementIndex, FindsByIdInTheListItKeeps) {
  const Element a = rect("a", 0, 0);
  const Element b1 = rect("b", 1, 0);
  const Element b2 = rect("b", 2, 0);
  ElementIndex index;
  {
    const ElementList list({a, b1, node("c", 0, 0, "b"), b2, node("d", 0, 0, "b"), node("e", 0, 0)});
    index = ElementIndex(list);
    EXPECT_TRUE(index.isFor(list));
    EXPECT_FALSE(index.isFor(ElementList(list.items())));
  }
  // The list is gone from here; the index still holds it.
  ASSERT_EQ(index.elements().size(), 6u);
  ASSERT_NE(index.find("b"), nullptr);
  EXPECT_TRUE(index.find("b")->sameAs(b1));
  EXPECT_EQ(index.find("zz"), nullptr);
  EXPECT_EQ(index.positionOf("b"), 1u);
  EXPECT_EQ(index.positionOf(""), std::nullopt);
  EXPECT_EQ(std::vector<std::uint32_t>(index.positionsOf("b").begin(), index.positionsOf("b").end()),
            (std::vector<std::uint32_t>{1, 3}));
  EXPECT_EQ(index.positionsOf("a").size(), 1u);
  EXPECT_TRUE(index.positionsOf("zz").empty());
  EXPECT_TRUE(index.hasRepeatedIds());
  EXPECT_EQ(std::vector<std::uint32_t>(index.mindChildrenOf("b").begin(), index.mindChildrenOf("b").end()),
            (std::vector<std::uint32_t>{2, 4}));
  EXPECT_TRUE(index.mindChildrenOf("e").empty());
  EXPECT_EQ(ElementIndex().find(""), nullptr);
}

TEST(ElementIndex, FindsWhatTheListFinds) {
  std::vector<Element> items = crowdedScene(5).items();
  for (int i = 0; i < 3000; ++i) items.push_back(rect("r" + std::to_string(i * 7919 % 2000), i, 0));
  const ElementList list(std::move(items));
  const ElementIndex index(list);
  for (const Element& e : list) {
    ASSERT_EQ(index.find(e.id()), list.find(e.id())) << e.id();
    ASSERT_EQ(&list[index.positionsOf(e.id()).front()], list.find(e.id()));
  }
  for (const char* absent : {"r2000", "e600", "E1", "r", " "}) EXPECT_EQ(index.find(absent), nullptr) << absent;

  // Mind nodes by parent, among many parents, missing ones and boxes that
  // name a parent without following one.
  std::vector<Element> map;
  for (int i = 0; i < 4000; ++i) {
    const std::string parent = i % 13 == 0 ? "" : "n" + std::to_string(i * 7919 % 1500);
    map.push_back(i % 11 == 0 ? rect("n" + std::to_string(i), 0, 0).with(Field::MindParent, Json(parent))
                              : node("n" + std::to_string(i), 0, 0, parent));
  }
  const ElementList mapList(std::move(map));
  const ElementIndex byParent(mapList);
  for (int p = 0; p < 4100; p += 3) {
    const std::string id = "n" + std::to_string(p);
    std::vector<std::uint32_t> expected;
    for (std::uint32_t i = 0; i < mapList.size(); ++i) {
      if (mapList[i].elementType() == ElementType::MindNode && mapList[i].string(Field::MindParent) == id) {
        expected.push_back(i);
      }
    }
    const auto found = byParent.mindChildrenOf(id);
    ASSERT_EQ(std::vector<std::uint32_t>(found.begin(), found.end()), expected) << id;
  }
  EXPECT_TRUE(byParent.mindChildrenOf("").empty());
}

// An index built from the previous one answers as a fresh one, whether it
// can share the previous tables or not.
TEST(ElementIndex, BuiltFromThePreviousAnswersAsAFreshOne) {
  const ElementList before({rect("a", 0, 0), node("m", 0, 0, "a"), rect("b", 0, 0), node("n", 0, 0, "m")});
  const ElementIndex previous(before);
  struct Case {
    const char* name;
    ElementList after;
  };
  const Case cases[] = {
      {"a box moved", ElementList({rect("a", 5, 5), before[1], before[2], before[3]})},
      {"a box renamed", ElementList({rect("z", 0, 0), before[1], before[2], before[3]})},
      {"a node re-parented", ElementList({before[0], before[1], before[2], node("n", 0, 0, "b")})},
      {"a node moved", ElementList({before[0], node("m", 9, 9, "a"), before[2], before[3]})},
      {"swapped", ElementList({before[2], before[1], before[0], before[3]})},
      {"shorter", ElementList({before[0], before[1], before[2]})},
      {"an id repeated", ElementList({before[0], before[1], rect("a", 1, 1), before[3]})},
  };
  for (const Case& c : cases) {
    const ElementIndex reused(c.after, previous);
    const ElementIndex fresh(c.after);
    ASSERT_TRUE(reused.isFor(c.after)) << c.name;
    for (const char* id : {"a", "b", "m", "n", "z", "absent"}) {
      auto all = [&](const ElementIndex& index, auto which) {
        const auto span = (index.*which)(id);
        return std::vector<std::uint32_t>(span.begin(), span.end());
      };
      EXPECT_EQ(reused.find(id), fresh.find(id)) << c.name << " " << id;
      EXPECT_EQ(all(reused, &ElementIndex::positionsOf), all(fresh, &ElementIndex::positionsOf)) << c.name << " " << id;
      EXPECT_EQ(all(reused, &ElementIndex::mindChildrenOf), all(fresh, &ElementIndex::mindChildrenOf))
          << c.name << " " << id;
    }
  }
}

TEST(SpatialGrid, ReturnsWhatMeetsTheAreaAndWhatHasNoBox) {
  const std::vector<std::optional<Bounds>> boxes = {
      Bounds{0, 0, 10, 10},     Bounds{20, 0, 30, 10}, std::nullopt, Bounds{-1e9, -1e9, 1e9, 1e9},
      Bounds{0, kNaN, 10, 10},  Bounds{5, 5, 5, 5},    Bounds{1e12, 0, 1e12 + 1, 1},
  };
  const SpatialGrid grid(boxes);
  struct Case {
    const char* name;
    Bounds area;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {"inside one", {1, 1, 2, 2}, {0, 2, 3, 4}},
      {"touching an edge counts", {10, 0, 20, 1}, {0, 1, 2, 3, 4}},
      {"a point box", {5, 5, 5, 5}, {0, 2, 3, 4, 5}},
      {"far out", {1e12, 0, 1e12, 0}, {2, 4, 6}},
      {"nowhere near", {-1e10, -1e10, -1e10 + 1, -1e10 + 1}, {2, 4}},
      {"everything", kWholeScene, {0, 1, 2, 3, 4, 5, 6}},
      {"turned inside out", {10, 10, 0, 0}, {2, 4}},
      {"not a number", {kNaN, 0, 10, 10}, {2, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(grid.query(c.area), c.expected) << c.name;
  EXPECT_EQ(SpatialGrid().query(kWholeScene), std::vector<std::uint32_t>{});
}

// An entry given in pieces meets an area only where one of its pieces does.
TEST(SpatialGrid, EntriesInPiecesMeetOnlyWhereAPieceDoes) {
  const std::vector<std::optional<Bounds>> boxes = {Bounds{0, 0, 1000, 1000}, Bounds{400, 400, 410, 410}, std::nullopt};
  // Entry 0 is a diagonal from the top-left to the bottom-right corner.
  const std::vector<std::vector<Bounds>> pieces = {
      {Bounds{0, 0, 260, 260}, Bounds{240, 240, 510, 510}, Bounds{490, 490, 760, 760}, Bounds{740, 740, 1000, 1000}},
      {},
      {Bounds{0, 0, 1, 1}}};
  const SpatialGrid grid(boxes, pieces);
  EXPECT_EQ(grid.query({900, 50, 950, 100}), (std::vector<std::uint32_t>{2}));        // the empty corner
  EXPECT_EQ(grid.query({500, 500, 505, 505}), (std::vector<std::uint32_t>{0, 2}));     // on the line
  EXPECT_EQ(grid.query({405, 402, 406, 404}), (std::vector<std::uint32_t>{0, 1, 2}));  // both
  EXPECT_EQ(grid.query(kWholeScene), (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST(SceneIndex, ALongDiagonalArrowMeetsOnlyAreasAlongIt) {
  const Element arrow = createElement("arrow", 0, 0, Style{}).with(
      {{Field::Points, pointsToJson({{0, 0}, {5000, 5000}})}, {Field::Width, Json(5000)}, {Field::Height, Json(5000)}});
  const SceneIndex index(ElementList({arrow}));
  EXPECT_TRUE(index.elementsMeeting({4500, 200, 4600, 300}).empty());
  EXPECT_EQ(index.elementsMeeting({2500, 2500, 2510, 2510}).size(), 1u);
  // Whatever the painter draws of it lies within its pieces.
  EXPECT_EQ(index.elementsMeeting({-40, -40, -30, -30}).size(), 1u);
}

// A line of many short steps is indexed in pieces of runs of steps: areas
// along the wave meet it, the empty areas between its crests do not.
TEST(SceneIndex, ADenseWaveMeetsOnlyAreasAlongIt) {
  std::vector<Point> wave;
  for (int i = 0; i <= 100'000; ++i) wave.push_back({i * 0.5, 10'000 * std::sin(i * 0.5 / 10'000)});
  const Element arrow = createElement("arrow", 0, 0, Style{}).with(
      {{Field::Points, pointsToJson(wave)}, {Field::Width, Json(50'000)}, {Field::Height, Json(20'000)}});
  const SceneIndex index(ElementList({arrow}));
  for (std::size_t i = 0; i < wave.size(); i += 997) {
    const Point p = wave[i];
    EXPECT_EQ(index.elementsMeeting({p.x - 1, p.y - 1, p.x + 1, p.y + 1}).size(), 1u) << i;
  }
  // Below the crest and above the troughs.
  EXPECT_TRUE(index.elementsMeeting({14'000, -2000, 17'000, 0}).empty());
  EXPECT_TRUE(index.elementsMeeting({46'000, 0, 48'000, 2000}).empty());
}

TEST(SceneIndex, APreparedIndexIsHandedOverOnceForItsOwnList) {
  const ElementList list({rect("a", 0, 0), node("m", 100, 0)});
  const ElementList equal(list.items());
  SceneIndex::prepare(list);
  EXPECT_EQ(SceneIndex::takePrepared(equal), nullptr);
  const std::shared_ptr<const SceneIndex> taken = SceneIndex::takePrepared(list);
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(taken->isFor(list));
  EXPECT_EQ(taken->elementsMeeting({0, 0, 5, 5}), SceneIndex(list).elementsMeeting({0, 0, 5, 5}));
  EXPECT_EQ(SceneIndex::takePrepared(list), nullptr);
  // Another list read later replaces one never shown.
  const ElementList later({rect("b", 0, 0)});
  SceneIndex::prepare(list);
  SceneIndex::prepare(later);
  EXPECT_EQ(SceneIndex::takePrepared(list), nullptr);
  EXPECT_NE(SceneIndex::takePrepared(later), nullptr);
}

// elementsMeeting answers exactly what a plain scan of paintExtent answers.
TEST(SceneIndex, MeetsAsThePlainScanDoes) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const ElementList scene = crowdedScene(seed);
    const SceneIndex index(scene);
    ASSERT_TRUE(index.isFor(scene));
    ASSERT_TRUE(index.byId().isFor(scene));
    std::vector<std::optional<Bounds>> extents;
    for (const Element& e : scene) extents.push_back(paintExtent(e, index.byId()));
    auto scan = [&](const Bounds& q) {
      std::vector<std::uint32_t> out;
      const bool valid = q.minX <= q.maxX && q.minY <= q.maxY;
      for (std::uint32_t i = 0; i < extents.size(); ++i) {
        if (!extents[i] || (valid && meets(*extents[i], q))) out.push_back(i);
      }
      return out;
    };
    for (std::uint32_t i = 0; i < extents.size(); ++i) {
      ASSERT_EQ(index.extentAt(i), extents[i]) << i;
    }
    for (const Bounds& q : randomAreas(seed * 31, 2000)) {
      ASSERT_EQ(index.elementsMeeting(q), scan(q)) << q.minX << "," << q.minY;
    }
    for (const Bounds& q : {kWholeScene, Bounds{1e7, -1e7, 1e7 + 1, -1e7 + 1}, Bounds{-1e300, -1e300, 1e300, 1e300},
                            Bounds{3, 3, 3, 3}, Bounds{kNaN, 0, 1, 1}}) {
      EXPECT_EQ(index.elementsMeeting(q), scan(q));
    }
  }
}

// An index built from the previous one holds exactly what a fresh build
// holds, whatever the edit: moves, new and removed records, reorders, mind
// nodes whose parent moved, and a measurer installed in between.
TEST(SceneIndex, BuiltFromThePreviousEqualsAFreshBuild) {
  struct WideMeasurer final : TextMeasurer {
    double lineWidth(std::string_view line, double fontSize, std::string_view, bool) const override {
      return static_cast<double>(line.size()) * fontSize * 2;
    }
  };
  const WideMeasurer wide;
  std::mt19937 rng(11);
  for (int round = 0; round < 40; ++round) {
    const ElementList before = crowdedScene(static_cast<unsigned>(round % 3 + 1));
    const SceneIndex previous(before);
    std::vector<Element> items = before.items();
    for (int k = 0; k < 30; ++k) {
      const std::size_t at = rng() % items.size();
      switch (rng() % 4) {
        case 0:  // a move, of a mind-map parent as often as not
          items[at] = items[at].with({{Field::X, Json(items[at].x() + 50)}, {Field::Text, Json("renamed node")}});
          break;
        case 1:
          items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        case 2:
          std::swap(items[at], items[rng() % items.size()]);
          break;
        default:
          items.push_back(items[at].with(Field::Id, Json("new" + std::to_string(k))));
      }
    }
    const bool remeasure = round % 5 == 4;
    if (remeasure) setTextMeasurer(&wide);
    const ElementList after(std::move(items));
    const SceneIndex fresh(after);
    const SceneIndex reused(after, previous);
    setTextMeasurer(nullptr);
    ASSERT_TRUE(reused.isFor(after));
    for (std::size_t i = 0; i < after.size(); ++i) {
      ASSERT_EQ(reused.extentAt(i), fresh.extentAt(i)) << round << " " << i << " " << after[i].type();
    }
    EXPECT_EQ(reused.elementsMeeting({0, 0, 800, 800}), fresh.elementsMeeting({0, 0, 800, 800})) << round;
  }
}

bool holds(const Bounds& outer, const Bounds& inner) {
  return outer.minX <= inner.minX && outer.minY <= inner.minY && outer.maxX >= inner.maxX && outer.maxY >= inner.maxY;
}

// Several crowded scenes under one list, their ids and parents kept apart.
ElementList hugeCrowdedScene(int copies) {
  std::vector<Element> items;
  for (int c = 0; c < copies; ++c) {
    const std::string prefix = "c" + std::to_string(c) + "-";
    for (const Element& e : crowdedScene(static_cast<unsigned>(c + 1))) {
      Element copy = e.with(Field::X, Json(e.x() + c * 300.0));
      if (!e.id().empty()) copy = copy.with(Field::Id, Json(prefix + std::string(e.id())));
      const std::string_view parent = e.string(Field::MindParent);
      if (!parent.empty()) copy = copy.with(Field::MindParent, Json(prefix + std::string(parent)));
      items.push_back(copy);
    }
  }
  return ElementList(std::move(items));
}

// Indexed by bounds, a scene finds at least what the exact index finds, and
// answers every extent and box exactly; so does an index built from it
// after an edit.
TEST(SceneIndex, ABoundedIndexFindsWhatTheExactOneFindsAndAnswersExactly) {
  const test::UnknownWidthsInstalled installed;
  for (unsigned seed : {1u, 2u, 3u}) {
    const ElementList scene = crowdedScene(seed);
    const SceneIndex exact(scene);
    const SceneIndex bounded(scene, SceneIndex::Sizing::bounded);
    ASSERT_TRUE(bounded.isBounded());
    EXPECT_FALSE(exact.isBounded());
    for (std::size_t i = 0; i < scene.size(); ++i) {
      ASSERT_EQ(bounded.extentAt(i), exact.extentAt(i)) << i;
      ASSERT_EQ(bounded.boundsAt(i), exact.boundsAt(i)) << i;
      if (scene[i].angle() == 0 && isFinite(exact.boundsAt(i))) {
        EXPECT_TRUE(holds(bounded.keptBoundsAt(i), exact.boundsAt(i))) << i;
      }
    }
    for (const Bounds& q : randomAreas(seed * 7, 1000)) {
      const std::vector<std::uint32_t> found = bounded.elementsMeeting(q);
      for (const std::uint32_t i : exact.elementsMeeting(q)) {
        ASSERT_TRUE(std::binary_search(found.begin(), found.end(), i)) << seed << " " << i;
      }
    }
    // An edit of a few records keeps the rest as bounded as they were.
    std::vector<Element> items = scene.items();
    items[5] = items[5].with(Field::X, Json(items[5].x() + 40));
    items.erase(items.begin() + 9);
    const ElementList edited(std::move(items));
    const SceneIndex after(edited, bounded);
    const SceneIndex fresh(edited);
    EXPECT_TRUE(after.isBounded());
    for (std::size_t i = 0; i < edited.size(); ++i) ASSERT_EQ(after.extentAt(i), fresh.extentAt(i)) << i;
  }
}

// A huge list read from a file is indexed by bounds, its scene bounds are
// still exactly sceneBounds, and only the boxes that could reach an edge
// were measured for them; refining measures the rest and hands over the
// exact index while something holds the bounded one.
TEST(SceneIndex, AHugeListIsPreparedByBoundsAndRefined) {
  const test::UnknownWidthsInstalled installed;
  const ElementList crowded = hugeCrowdedScene(8);
  std::vector<Element> chain;
  for (int i = 0; i < 6000; ++i) {
    Element n = node("n" + std::to_string(i), (i % 60) * 120.0, (i / 60) * 60.0, i ? "n" + std::to_string(i - 1) : "");
    chain.push_back(n.with(Field::Text, Json("node " + std::to_string(i))));
  }
  const ElementList grid(std::move(chain));
  for (const ElementList* list : {&crowded, &grid}) {
    installed.measurer.shaped = 0;
    SceneIndex::prepare(*list);
    const int shapedForBounds = installed.measurer.shaped.load();
    std::shared_ptr<const SceneIndex> taken = SceneIndex::takePrepared(*list);
    ASSERT_NE(taken, nullptr);
    ASSERT_TRUE(taken->isBounded());
    const std::optional<Rect> exact = sceneBounds(*list);
    ASSERT_TRUE(taken->preparedSceneBounds());
    ASSERT_EQ(taken->preparedSceneBounds()->has_value(), exact.has_value());
    const Rect got = **taken->preparedSceneBounds();
    EXPECT_EQ(got.x, exact->x);
    EXPECT_EQ(got.y, exact->y);
    EXPECT_EQ(got.width, exact->width);
    EXPECT_EQ(got.height, exact->height);
    if (list == &grid) {
      EXPECT_LT(shapedForBounds, 600) << "only the outer columns need measuring";
    }

    int refinedCalls = 0;
    SceneIndex::setRefinedListener([&] { ++refinedCalls; });
    EXPECT_TRUE(SceneIndex::refinePrepared());
    SceneIndex::setRefinedListener(nullptr);
    EXPECT_EQ(refinedCalls, 1);
    const std::shared_ptr<const SceneIndex> refined = SceneIndex::takePrepared(*list);
    ASSERT_NE(refined, nullptr);
    EXPECT_FALSE(refined->isBounded());
    const SceneIndex fresh(*list);
    for (std::size_t i = 0; i < list->size(); ++i) ASSERT_EQ(refined->extentAt(i), fresh.extentAt(i)) << i;
  }
  // Nothing holds the bounded index any more: refining has nothing to do.
  SceneIndex::prepare(grid);
  SceneIndex::takePrepared(grid).reset();
  EXPECT_FALSE(SceneIndex::refinePrepared());
}

// Text being typed is not painted, and a note clips its text: neither makes
// the damage of a keystroke reach across the screen, however long the text.
TEST(PaintExtent, TypedTextAndNoteTextReachNoFurtherThanTheirBox) {
  const ElementIndex none;
  const std::string longText(400, 'w');
  const Element box = rect("r", 0, 0, 100, 50);
  const Element labelled = box.with(Field::Label, Json(longText));
  EXPECT_EQ(paintExtentWhileEdited(labelled, none), paintExtent(box, none));
  EXPECT_GT(paintExtent(labelled, none)->width(), paintExtent(box, none)->width() + 1000);

  const Element note = rect("n", 0, 0, 180, 110).with(Field::Type, Json("note"));
  EXPECT_EQ(paintExtent(note.with(Field::Text, Json(longText)), none), paintExtent(note, none));
}

// The model's extents agree with the painter's rules in the cases that show them.
TEST(PaintExtent, GrowsWithWhatThePaintReaches) {
  const ElementIndex none;
  const auto plain = paintExtent(rect("r", 0, 0, 100, 50), none);
  ASSERT_TRUE(plain);
  // Sketch reach at roughness 1, width 2: 2 + 2 + (12 + 0.02 * 150) + 2, plus 3.
  EXPECT_DOUBLE_EQ(plain->minX, -24);
  EXPECT_DOUBLE_EQ(plain->maxY, 74);
  const auto turned = paintExtent(rect("r", 0, 0, 100, 50).with(Field::Angle, 1.0), none);
  ASSERT_TRUE(turned);
  EXPECT_LT(turned->minY, plain->minY);
  EXPECT_FALSE(paintExtent(rect("r", 1e308, 0, 1e308, 1), none));
  // A child's extent reaches its parent's box through the ribbon.
  const ElementList mind({node("root", 0, 0), node("kid", 1000, 0, "root")});
  const ElementIndex byId(mind);
  const auto alone = paintExtent(mind[1], none);
  const auto attached = paintExtent(mind[1], byId);
  ASSERT_TRUE(alone && attached);
  EXPECT_GT(alone->minX, 500);
  EXPECT_LT(attached->minX, 0);
}

bool covers(const std::vector<Bounds>& boxes, const Bounds& b) {
  for (const Bounds& d : boxes) {
    if (d.minX <= b.minX && d.minY <= b.minY && d.maxX >= b.maxX && d.maxY >= b.maxY) return true;
  }
  return false;
}

// Damage covers the old and new extents of whatever changed, and the ribbons
// of the children of a mind node that moved, came or went.
TEST(DamagedExtents, CoverChangesAndTheRibbonsOfTheirChildren) {
  const Element root = node("root", 0, 0);
  const Element kid = node("kid", 400, 0, "root");
  const Element grandkid = node("grandkid", 800, 0, "kid");
  const Element far = rect("far", 5000, 5000);
  const ElementList before({root, kid, grandkid, far});
  const ElementIndex b(before);

  // The child moves: its own extents and its child's ribbon, not the root's.
  {
    const ElementList after({root, kid.with({{Field::X, 400}, {Field::Y, 900}}), grandkid, far});
    const ElementIndex a(after);
    const ChangeSet changes = diffElements(before, after);
    const std::vector<Bounds> damage = damagedExtents(before, after, changes);
    EXPECT_TRUE(covers(damage, *paintExtent(kid, b)));
    EXPECT_TRUE(covers(damage, *paintExtent(after[1], a)));
    EXPECT_TRUE(covers(damage, *paintExtent(grandkid, b)));  // ribbon to where the child stood
    EXPECT_TRUE(covers(damage, *paintExtent(grandkid, a)));  // ribbon to where it stands
    EXPECT_FALSE(covers(damage, *paintExtent(far, a)));
    const SceneIndex sb(before);
    const SceneIndex sa(after);
    EXPECT_EQ(damagedExtents(sb, sa, changes), damage);
    EXPECT_EQ(damagedExtents(b, a, changes), damage);
  }
  // The child goes: the grandchild no longer draws a ribbon to it.
  {
    const ElementList after({root, grandkid, far});
    const std::vector<Bounds> damage = damagedExtents(before, after, diffElements(before, after));
    EXPECT_TRUE(covers(damage, *paintExtent(kid, b)));
    EXPECT_TRUE(covers(damage, *paintExtent(grandkid, b)));
  }
  // A parent appears for a node that named it: its ribbon is new.
  {
    const ElementList orphan({root, grandkid});
    const ElementList after({root, grandkid, kid});
    const ElementIndex a(after);
    const std::vector<Bounds> damage = damagedExtents(orphan, after, diffElements(orphan, after));
    EXPECT_TRUE(covers(damage, *paintExtent(grandkid, a)));
  }
  // Nothing changed, nothing to paint; an extent that cannot be told repaints all.
  EXPECT_TRUE(damagedExtents(before, before, {}).empty());
  {
    const ElementList after({root, kid, grandkid, far.with(Field::Width, 1e308).with(Field::X, 1e308)});
    EXPECT_EQ(damagedExtents(before, after, diffElements(before, after)), std::vector<Bounds>{kWholeScene});
  }
  // Every record holding a reported id counts, a repeated one too.
  {
    const Element twin = rect("far", -3000, -3000);
    const ElementList doubled({root, kid, grandkid, far, twin});
    const ElementList after({root, kid, grandkid, far.with(Field::X, 10)});
    const ElementIndex d(doubled);
    const std::vector<Bounds> damage = damagedExtents(doubled, after, diffElements(doubled, after));
    EXPECT_TRUE(covers(damage, *paintExtent(twin, d)));
    EXPECT_TRUE(covers(damage, *paintExtent(far, d)));
  }
}

}  // namespace
}  // namespace plenk
