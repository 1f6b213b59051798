/*
 * Tests mind map tree queries, node placement and the store actions that add branches. The queries
 * follow mindParent links over lists that mix shapes, dangling parents, cycles and self-parents.
 * The placement tests fix the geometry of new nodes: a central idea centred on the given point,
 * main branches 240 from it at golden-angle steps starting straight up, and sub-branches 170
 * beyond their parent with sideways offsets alternating in steps of 52. The action tests go
 * through a SceneStore and check that each branch added is one history step that selects the new
 * node and opens its editor.
 */
#include "editor/model/MindMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/ElementList.h"
#include "editor/model/Geometry.h"
#include "editor/model/MindMapActions.h"
#include "editor/model/SceneStore.h"
#include "support/ElementBuilders.h"

namespace plenk {
namespace {

using Ids = std::vector<std::string>;

// Level and parent are Json so that a case can pass null, a dangling id or its own id; the branch
// colour is null unless given.
Element node(std::string_view id, Json level, Json parent, Json colour = nullptr) {
  return test::record(id, "mindNode",
                      {{"x", 0}, {"y", 0}, {"text", "word"}, {"mindLevel", level}, {"mindParent", parent},
                       {"branchColor", colour}});
}

Element rect(std::string_view id) { return test::record(id, "rectangle"); }

Point centreOf(const Element& e) { return boundsCenter(elementBounds(e)); }

TEST(MindMapTree, QueriesFollowTheParentLinks) {
  // "c" has a null level and comes before "c2" at level 0, so the expectation below shows that a
  // null level counts as the central idea and the earlier candidate wins; "c0" is a shape that is
  // skipped.
  const ElementList map({rect("c0"), node("c", Json(), nullptr), node("a", 1, "c"), node("b", 1, "c"),
                         node("a1", 2, "a"), node("a11", 3, "a1"), node("x", 2, "gone"),
                         // A cycle of links below level 1 and a self-parent.
                         node("p", 2, "q"), node("q", 3, "p"), node("s", 2, "s"), node("c2", 0, nullptr)});
  EXPECT_EQ(findCentralIdea(map)->id(), "c");
  EXPECT_FALSE(findCentralIdea(ElementList({rect("r"), node("a", 1, "c")})));
  EXPECT_EQ(mindChildren(map, "c"), (Ids{"a", "b"}));
  EXPECT_EQ(mindChildren(map, ""), Ids{});
  // The order a, b, a1, a11 is level by level, not depth first, which would give a, a1, a11, b.
  EXPECT_EQ(mindDescendants(map, "c"), (Ids{"a", "b", "a1", "a11"}));
  // In the p/q cycle, p is not listed again below q; in the same way, the self-parent s lists
  // nothing.
  EXPECT_EQ(mindDescendants(map, "p"), Ids{"q"});
  EXPECT_EQ(mindDescendants(map, "s"), Ids{});

  struct Case {
    std::string_view id;
    std::optional<std::string> expected;
  };
  // a11 climbs through a1 to a, and a level-1 node is its own answer; the central idea, dangling,
  // cyclic, self-parented, non-mind and unknown ids give none.
  const Case cases[] = {
      {"a11", "a"}, {"a", "a"}, {"c", std::nullopt}, {"x", std::nullopt},
      {"p", std::nullopt}, {"s", std::nullopt}, {"c0", std::nullopt}, {"nobody", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(levelOneAncestor(map, c.id), c.expected) << c.id;
}

TEST(MindMapTree, MainBranchesTakeThePaletteInTurn) {
  std::vector<Element> nodes{node("c", 0, nullptr)};
  std::vector<std::string> colours;
  for (int i = 0; i < 9; ++i) {
    // The colour is asked before each new main branch is added, and the level-2 nodes added
    // alongside must not advance it; the ninth colour wraps back to the first.
    colours.push_back(nextBranchColor(ElementList(nodes)));
    nodes.push_back(node("m" + std::to_string(i), 1, "c"));
    nodes.push_back(node("s" + std::to_string(i), 2, "m0"));  // deeper levels do not count
  }
  EXPECT_EQ(colours[0], "#e03131");
  EXPECT_EQ(colours[1], "#1971c2");
  EXPECT_EQ(colours[2], "#2f9e44");
  EXPECT_EQ(colours[8], "#e03131");
}

TEST(MindMapCreate, CentralIdeaIsCentredWithItsFieldsInFileOrder) {
  Style style;
  style.fontSize = 28;
  style.fontFamily = "\"Lexend\", \"Segoe UI\", sans-serif";
  const Element c = createCentralIdea(100, -40, style);
  std::vector<std::string> keys;
  // The order of the keys is the order in which they are written to the file.
  for (const JsonMember& m : c.json().asObject()) keys.push_back(m.key);
  EXPECT_EQ(keys, (Ids{"id", "type", "x", "y", "width", "height", "angle", "strokeColor", "backgroundColor",
                       "fillStyle", "strokeWidth", "strokeStyle", "roughness", "opacity", "seed", "fontFamily",
                       "fontSize", "text", "mindLevel", "mindParent", "branchColor"}));
  EXPECT_EQ(c.id().size(), 12u);
  EXPECT_EQ(c.string(Field::Text), "Central Idea");
  EXPECT_EQ(c.string(Field::BackgroundColor), "#fff3bf");
  EXPECT_EQ(c.string(Field::StrokeColor), "#1e1e24");
  EXPECT_EQ(c.number(Field::FontSize), 28);
  EXPECT_EQ(c.string(Field::FontFamily), style.fontFamily);
  EXPECT_EQ(c.get(Field::MindLevel), Json(0));
  EXPECT_TRUE(c.get(Field::MindParent).isNull());
  EXPECT_TRUE(c.get(Field::BranchColor).isNull());
  EXPECT_EQ(c.width(), 0);
  const Point centre = centreOf(c);
  EXPECT_NEAR(centre.x, 100, 1e-9);
  EXPECT_NEAR(centre.y, -40, 1e-9);
}

TEST(MindMapCreate, MainBranchesSpreadByTheGoldenAngle) {
  const Style style;
  std::vector<Element> nodes{createCentralIdea(0, 0, style)};
  for (int k = 0; k < 3; ++k) {
    const Element child = createChildNode(nodes.front(), ElementList(nodes), style);
    // 2.399963 rad is the golden angle; starting at −π/2, k = 0 lands at (0, −240), directly above
    // the centre.
    const double a = k * 2.399963 - std::numbers::pi / 2;
    const Point c = centreOf(child);
    EXPECT_NEAR(c.x, 240 * std::cos(a), 1e-9) << k;
    EXPECT_NEAR(c.y, 240 * std::sin(a), 1e-9) << k;
    EXPECT_EQ(child.get(Field::MindLevel), Json(1));
    EXPECT_EQ(child.get(Field::MindParent), Json(nodes.front().id()));
    EXPECT_EQ(child.string(Field::BranchColor), branchPalette()[static_cast<std::size_t>(k)]);
    EXPECT_EQ(child.string(Field::Text), "");
    EXPECT_EQ(child.string(Field::BackgroundColor), "transparent");
    nodes.push_back(child);
  }
}

TEST(MindMapCreate, SubBranchesFanOutBeyondTheirParent) {
  const Style style;
  const Element central = createCentralIdea(0, 0, style);
  const Element branch = createChildNode(central, ElementList({central}), style).with(Field::Text, "plans");
  std::vector<Element> nodes{central, branch};
  const Point p = centreOf(branch);
  // d is the unit direction from the central idea to the branch.
  const Point d = p * (1 / std::hypot(p.x, p.y));  // from the central idea's centre at the origin
  const double sideways[] = {-52, 52, -104, 104, -156};
  for (double expected : sideways) {
    const Element child = createChildNode(branch, ElementList(nodes), style);
    const Point off = centreOf(child) - p;
    // Each child lies 170 out along d; sideways, the n-th existing child gives −52, +52, −104,
    // +104, −156.
    EXPECT_NEAR(off.x * d.x + off.y * d.y, 170, 1e-9) << expected;
    EXPECT_NEAR(-off.x * d.y + off.y * d.x, expected, 1e-9);
    EXPECT_EQ(child.get(Field::MindLevel), Json(2));
    EXPECT_EQ(child.string(Field::BranchColor), branch.string(Field::BranchColor));
    nodes.push_back(child);
  }
}

TEST(MindMapCreate, OddMapsStillPlaceTheirNodes) {
  const Style style;
  // A parent at the central idea's centre: no direction, so the child lands on it.
  const Element central = createCentralIdea(0, 0, style);
  const Element probe = node("t", 1, central.id(), "#abcdef");
  const Point offset = centreOf(probe);
  // Subtracting the probe's own centre offset moves its centre onto the origin, where the central
  // idea's centre lies.
  const Element onTop = probe.with({{Field::X, -offset.x}, {Field::Y, -offset.y}});
  const Element child = createChildNode(onTop, ElementList({central, onTop}), style);
  EXPECT_NEAR(centreOf(child).x, 0, 1e-9);
  EXPECT_NEAR(centreOf(child).y, 0, 1e-9);
  EXPECT_EQ(child.string(Field::BranchColor), "#abcdef");

  // No central idea: branches spread round their parent like main branches,
  // and a parent without a colour takes the next one.
  const Element orphan = node("o", 2, "gone");
  // With no central idea, the orphan is treated as a main branch's source: the first child goes
  // 240 straight up, at level 2 + 1, and, since the orphan has no colour, takes the first palette
  // colour.
  const Element lone = createChildNode(orphan, ElementList({orphan}), style);
  const Point o = centreOf(orphan);
  EXPECT_NEAR(centreOf(lone).x, o.x, 1e-9);
  EXPECT_NEAR(centreOf(lone).y, o.y - 240, 1e-9);
  EXPECT_EQ(lone.get(Field::MindLevel), Json(3));
  EXPECT_EQ(lone.string(Field::BranchColor), "#e03131");
}

TEST(MindMapActions, ChildAndSiblingBranchesTakeAStepAndOpenTheEditor) {
  SceneStore store;
  const Element central = createCentralIdea(0, 0, store.state().style);
  store.setElements(ElementList({central, rect("r")}));

  addChildBranch(store, central.id());
  const SceneState& s = store.state();
  ASSERT_EQ(s.elements.size(), 3u);
  // The new branch is appended after the rectangle, at the end of the list.
  const Element child = s.elements[2];
  EXPECT_EQ(child.get(Field::MindParent), Json(central.id()));
  EXPECT_EQ(s.past.size(), 1u);
  EXPECT_EQ(s.selectedIds, Ids{std::string(child.id())});
  EXPECT_EQ(s.editingId, std::optional<std::string>(child.id()));

  // A sibling of the level-1 child gets the child's parent, the central idea.
  addSiblingBranch(store, child.id());
  ASSERT_EQ(store.state().elements.size(), 4u);
  EXPECT_EQ(store.state().elements[3].get(Field::MindParent), Json(central.id()));
  EXPECT_EQ(store.state().past.size(), 2u);

  // Nothing for the central idea's sibling, a shape or an unknown id.
  const ElementList before = store.state().elements;
  addSiblingBranch(store, central.id());
  addChildBranch(store, "r");
  addSiblingBranch(store, "r");
  addChildBranch(store, "nobody");
  EXPECT_TRUE(store.state().elements.sameAs(before));
  EXPECT_EQ(store.state().past.size(), 2u);
}

}  // namespace
}  // namespace plenk
