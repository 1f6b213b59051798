#include <gtest/gtest.h>

#include "RuleFixtures.h"
#include "editor/kinds/MindMapRules.h"

namespace plenk {
namespace {

using namespace test;

Element node(std::string_view id, Json level, Json parent, std::string_view text) {
  return element("mindNode", id, {{"mindLevel", level}, {"mindParent", parent}, {"text", text}});
}

struct Case {
  const char* name;
  std::vector<Element> elements;
  Lines expected;
};

TEST(MindMapRules, FindingsInRuleOrder) {
  const Element centre = node("c", 0, nullptr, "Plan");
  const Case cases[] = {
      {"no central idea", {element("text", "t")}, {"error: Add a central idea (the map's centre)"}},
      {"a fresh map", {centre, node("b", 1, "c", "goals")}, {}},
      {"two central ideas, one of them without a level",
       {centre, element("mindNode", "c2", {{"text", "Copy"}})},
       {"error: A mind map should have exactly one central idea [c]",
        "error: A mind map should have exactly one central idea [c2]"}},
      {"an empty central idea", {node("c", 0, nullptr, " \n ")},
       {"warning: Give the central idea an image or a keyword [c]"}},
      {"a central idea with a picture needs no keyword",
       {element("mindNode", "c", {{"mindLevel", 0}, {"src", "data:image/png;base64,AAAA"}})},
       {}},
      {"branches that hang from nothing",
       {centre, node("b1", 1, nullptr, "a"), element("mindNode", "b2", {{"mindLevel", 2}, {"text", "b"}}),
        node("b3", 2, "gone", "c"), element("text", "t"), node("b4", 2, "t", "d"), node("b5", 2, 7, "e"),
        node("b6", 3, "b6", "f")},
       {"error: Branch is not connected to the map [b1]", "error: Branch is not connected to the map [b2]",
        "error: Branch is not connected to the map [b3]", "error: Branch is not connected to the map [b4]",
        "error: Branch is not connected to the map [b5]"}},
      {"keywords",
       {centre, node("k1", 1, "c", "  "), node("k2", 1, "c", "exactly twenty chars"),
        node("k3", 1, "c", " twenty-one characters "), node("k4", 2, "k1", "ééééééééééééééééééé€"),
        node("k5", 2, "gone", "")},
       {"warning: Branch has no keyword [k1]",
        "warning: Keyword \"twenty-one characters\" is longer than 20 characters [k3]",
        "error: Branch is not connected to the map [k5]", "warning: Branch has no keyword [k5]"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines(validateMindMap(ElementList(c.elements))), c.expected) << c.name;
}

}  // namespace
}  // namespace plenk
