/*
 * Checks the mind map rules through validateMindMap: exactly one central idea, branches linked to
 * it through their mindParent chains, and keywords that are present and at most 20 characters.
 * Nodes come from a helper that takes level and parent as Json, so cases can pass nulls, numbers
 * or self-references, and record is used when a field must be missing. A second test runs a
 * 100000-node chain and ring to show the walk reaches the end.
 */
#include <gtest/gtest.h>

#include "RuleFixtures.h"
#include "editor/kinds/MindMapRules.h"

namespace plenk {
namespace {

using namespace test;

// Passes level and parent through unchanged, so null and non-string parents reach the rules as
// given.
Element node(std::string_view id, Json level, Json parent, std::string_view text) {
  return mindNode(id, level, parent, {{"text", text}});
}

struct Case {
  const char* name;
  std::vector<Element> elements;
  Lines expected;
};

// A record with no level counts as a central idea. A branch is connected only if following its
// parents reaches a centre, so self-parents, cycles, missing parents and parents that are not mind
// nodes all fail, as does everything below them. The connection error comes before the keyword
// warning for the same node.
TEST(MindMapRules, FindingsInRuleOrder) {
  const Element centre = node("c", 0, nullptr, "Plan");
  // The "keywords" case shows that length is counted in characters after trimming: 20 characters
  // pass even when multibyte, while the trimmed 21-character keyword is flagged.
  const Case cases[] = {
      {"no central idea", {record("t", "text")}, {"error: Add a central idea (the map's centre)"}},
      {"a fresh map", {centre, node("b", 1, "c", "goals")}, {}},
      {"two central ideas, one of them without a level",
       {centre, record("c2", "mindNode", {{"text", "Copy"}})},
       {"error: A mind map should have exactly one central idea [c]",
        "error: A mind map should have exactly one central idea [c2]"}},
      {"an empty central idea", {node("c", 0, nullptr, " \n ")},
       {"warning: Give the central idea an image or a keyword [c]"}},
      {"a central idea with a picture needs no keyword",
       {record("c", "mindNode", {{"mindLevel", 0}, {"src", "data:image/png;base64,AAAA"}})},
       {}},
      {"branches that hang from nothing",
       {centre, node("b1", 1, nullptr, "a"), record("b2", "mindNode", {{"mindLevel", 2}, {"text", "b"}}),
        node("b3", 2, "gone", "c"), record("t", "text"), node("b4", 2, "t", "d"), node("b5", 2, 7, "e"),
        node("b6", 3, "b6", "f")},
       {"error: Branch is not connected to the map [b1]", "error: Branch is not connected to the map [b2]",
        "error: Branch is not connected to the map [b3]", "error: Branch is not connected to the map [b4]",
        "error: Branch is not connected to the map [b5]", "error: Branch is not connected to the map [b6]"}},
      {"links in a circle never reach the centre, nor does anything below them",
       {centre, node("x", 1, "y", "a"), node("y", 1, "x", "b"), node("r1", 2, "r3", "c"), node("r2", 2, "r1", "d"),
        node("r3", 2, "r2", "e"), node("under", 3, "r2", "f"), node("fine", 1, "c", "g"), node("deep", 4, "fine", "h")},
       {"error: Branch is not connected to the map [x]", "error: Branch is not connected to the map [y]",
        "error: Branch is not connected to the map [r1]", "error: Branch is not connected to the map [r2]",
        "error: Branch is not connected to the map [r3]", "error: Branch is not connected to the map [under]"}},
      {"everything below a lost branch is cut off with it, listed in list order",
       {node("leaf", 3, "mid", "a"), centre, node("mid", 2, "lost", "b"), node("kept", 1, "c", "c")},
       {"error: Branch is not connected to the map [leaf]", "error: Branch is not connected to the map [mid]"}},
      {"with no central idea no branch is connected",
       {node("a", 1, "b", "k"), node("b", 1, "a", "k")},
       {"error: Add a central idea (the map's centre)", "error: Branch is not connected to the map [a]",
        "error: Branch is not connected to the map [b]"}},
      {"a branch may hang from either of two central ideas",
       {centre, node("c2", 0, nullptr, "Copy"), node("b", 1, "c2", "k")},
       {"error: A mind map should have exactly one central idea [c]",
        "error: A mind map should have exactly one central idea [c2]"}},
      {"a link naming a shared id leads to whichever holder hangs from the map",
       {node("d", 2, "d", "loop"), centre, node("d", 1, "c", "k"), node("e", 3, "d", "k")},
       {}},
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

// Long chains and rings are walked without recursion: a stack frame per
// link would overflow long before the end of these.
TEST(MindMapRules, LongChainsAndRingsAreWalkedToTheEnd) {
  // In the ring, n1's parent is n99999 and every other node's parent is the one before it, so n1
  // to n99999 form a cycle that no centre reaches.
  constexpr int kNodes = 100000;
  std::vector<Element> chain = {node("n0", 0, nullptr, "Plan")};
  std::vector<Element> ring;
  for (int i = 1; i < kNodes; ++i) {
    const std::string id = "n" + std::to_string(i), parent = "n" + std::to_string(i - 1);
    chain.push_back(node(id, i, parent, "k"));
    ring.push_back(node(id, i, "n" + std::to_string(i == 1 ? kNodes - 1 : i - 1), "k"));
  }
  // Each chain node hangs from the one before it back to n0, so all 99999 branches connect and
  // nothing is reported.
  EXPECT_TRUE(validateMindMap(ElementList(chain)).empty());

  ring.push_back(node("c", 0, nullptr, "Plan"));
  const std::vector<ValidationIssue> found = validateMindMap(ElementList(ring));
  // One error per ring node, in list order from n1 to n99999; the centre appended last reports
  // nothing.
  ASSERT_EQ(found.size(), static_cast<std::size_t>(kNodes - 1));
  EXPECT_EQ(line(found.front()), "error: Branch is not connected to the map [n1]");
  EXPECT_EQ(line(found.back()), "error: Branch is not connected to the map [n99999]");
}

}  // namespace
}  // namespace plenk
