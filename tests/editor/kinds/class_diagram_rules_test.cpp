/*
 * Checks the class-diagram rules on small diagrams built from object records and relation lines.
 * validateClassDiagram's findings are compared as printed lines, in the order the rules produce
 * them. memberName is checked for how it extracts a name from a member's text. inheritedOverrides
 * is checked for which method indices of each element share a name with a method of an ancestor.
 */
#include <gtest/gtest.h>

#include "RuleFixtures.h"
#include "editor/kinds/ClassDiagramRules.h"

namespace plenk {
namespace {

using namespace test;

// A method is a JSON object with its text and an abstract flag, which is false unless given.
Json method(std::string_view text, bool abstract = false) {
  return Json::object({{"text", text}, {"abstract", abstract}});
}

// A box is an "object" record whose classKind is "class", "abstract" or "interface". Methods and
// attributes default to empty arrays.
Element box(std::string_view id, std::string_view name, std::string_view kind, Json methods = Json::array({}),
            Json attributes = Json::array({})) {
  return record(id, "object",
                 {{"objectName", name}, {"classKind", kind}, {"attributes", attributes}, {"methods", methods}});
}

// A relation is a "line" link whose relationType gives its meaning. Plain links without a
// relationType are not checked as relationships.
Element relation(std::string_view id, std::string_view relationType, std::string_view from, std::string_view to) {
  return link("line", id, from, to, {{"relationType", relationType}});
}

// A named diagram and the exact findings it should give, one per line, in order.
struct Case {
  const char* name;
  std::vector<Element> elements;
  Lines expected;
};

// Within a case, findings follow rule order. In the empty-name case, the relation error on r1
// comes first, then the cycle, then the abstract method, then each missing implementation.
TEST(ClassDiagramRules, FindingsInRuleOrder) {
  // Shape is an interface with one method, reused as the parent in several cases.
  const Element shape = box("a", "Shape", "interface", Json::array({method("+ area(): double")}));
  const Case cases[] = {
      {"implementation of an abstract class",
       {box("c", "Circle", "class", Json::array({method("+ f()")})),
        box("b", "Base", "abstract", Json::array({method("+ f()", true)})), relation("r", "implementation", "c", "b")},
       {"error: \"Base\" is not an interface - use inheritance instead [r]"}},
      {"inheritance of an abstract class",
       {box("c", "Circle", "class", Json::array({method("+ f()")})),
        box("b", "Base", "abstract", Json::array({method("+ f()", true)})), relation("r", "inheritance", "c", "b")},
       {}},
      {"inheritance of an interface", {box("c", "Circle", "class", Json::array({method("+ area()")})), shape,
                                       relation("r", "inheritance", "c", "a")},
       {"error: Cannot inherit from interface \"Shape\" - use implementation [r]"}},
      {"relationship ends on a note, unbound, deleted; plain lines are not checked",
       {box("c", "Circle", "class"), record("n", "note"), relation("r1", "association", "c", "n"),
        relation("r2", "composition", "c", ""), relation("r3", "aggregation", "gone", "c"), link("line", "l", "c", "n"),
        link("arrow", "l2", "c", "", {{"relationType", ""}})},
       {"error: Relationship is not connected to two objects [r1]",
        "error: Relationship is not connected to two objects [r2]",
        "error: Relationship is not connected to two objects [r3]"}},
      {"a class implementing the interface's method",
       {box("c", "Circle", "class", Json::array({method("+ area(): double")})), shape,
        relation("r", "implementation", "c", "a")},
       {}},
      {"a class declaring the interface's method abstract",
       {box("c", "Circle", "class", Json::array({method("+ area()", true)})), shape,
        relation("r", "implementation", "c", "a")},
       {"error: Concrete class \"Circle\" cannot declare abstract method \"area\" [c]",
        "error: \"Circle\" must implement \"area\" from \"Shape\" [c]"}},
      {"only direct parents are asked for",
       {box("c", "Square", "class"), box("b", "Polygon", "abstract", Json::array({method("+ sides()", true)})),
        shape, relation("r1", "inheritance", "c", "b"), relation("r2", "implementation", "b", "a")},
       {"error: \"Square\" must implement \"sides\" from \"Polygon\" [c]"}},
      {"concrete methods of a class parent need no implementation",
       {box("c", "Square", "class"), box("b", "Rect", "class", Json::array({method("+ draw()")})),
        relation("r", "inheritance", "c", "b")},
       {}},
      {"two classes inheriting from each other",
       {box("x", "X", "class"), box("y", "Y", "class"), relation("r1", "inheritance", "x", "y"),
        relation("r2", "inheritance", "y", "x")},
       {"error: Cyclic inheritance involving \"X\" [x]", "error: Cyclic inheritance involving \"Y\" [y]"}},
      {"a class inheriting from itself, and one hanging below a cycle",
       {box("x", "X", "class"), box("t", "Tail", "class"), box("p", "P", "class"), box("q", "Q", "class"),
        relation("r1", "inheritance", "x", "x"), relation("r2", "inheritance", "t", "p"),
        relation("r3", "inheritance", "p", "q"), relation("r4", "inheritance", "q", "p")},
       {"error: Cyclic inheritance involving \"X\" [x]", "error: Cyclic inheritance involving \"P\" [p]",
        "error: Cyclic inheritance involving \"Q\" [q]"}},
      {"an interface with an attribute, an abstract class without abstract methods",
       {box("i", "Named", "interface", Json::array({}), Json::array({"+ name: String"})),
        box("b", "Base", "abstract", Json::array({method("+ run()")}))},
       {"warning: Interface \"Named\" should not declare attributes [i]",
        "warning: Abstract class \"Base\" has no abstract methods [b]"}},
      {"an empty name reads as Class everywhere",
       {box("c", "", "class", Json::array({method("+ a()", true)})),
        box("i", "", "interface", Json::array({method("+ b()")})), relation("r1", "implementation", "c", "c"),
        relation("r2", "implementation", "c", "i")},
       {"error: \"Class\" is not an interface - use inheritance instead [r1]",
        "error: Cyclic inheritance involving \"Class\" [c]",
        "error: Concrete class \"Class\" cannot declare abstract method \"a\" [c]",
        "error: \"Class\" must implement \"a\" from \"Class\" [c]",
        "error: \"Class\" must implement \"b\" from \"Class\" [c]"}},
      {"a missing kind is a plain class",
       {record("c", "object", {{"objectName", "C"}, {"methods", Json::array({method("x()", true), 7})}})},
       {"error: Concrete class \"C\" cannot declare abstract method \"x\" [c]"}},
  };
  // Each case compares the full list of lines, so a finding that is extra, missing or out of order
  // fails with the case's name.
  for (const Case& c : cases) EXPECT_EQ(lines(validateClassDiagram(ElementList(c.elements))), c.expected) << c.name;
}

// Leading visibility marks (+ # - ~) and whitespace are skipped, even when mixed as in "-~ +#x".
// The name runs up to the first "(", trimmed. Text with no "(" is kept whole, so "- count: int"
// gives "count: int". Text that starts with "(" gives an empty name.
TEST(ClassDiagramRules, MemberNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"+ getName(): String", "getName"}, {"#  run", "run"}, {"-~ +#x", "x"},   {"area", "area"},
      {"", ""},                           {"  (a, b)", ""},  {"+ a b (c)", "a b"}, {"- count: int", "count: int"},
      {"~\tsize()  ", "size"},
  };
  for (const auto& [text, name] : cases) EXPECT_EQ(memberName(text), name) << text;
}

// Each element id maps to the indices of its methods whose names also appear in an ancestor,
// through any number of levels.
TEST(ClassDiagramRules, InheritedOverrides) {
  using Marks = std::unordered_map<std::string, std::set<int>>;
  struct OverrideCase {
    const char* name;
    std::vector<Element> elements;
    Marks expected;
  };
  // In the first case, C's draw(g) at index 1 shares the name draw with P's draw(), so c maps to
  // {1}. size() at index 0 has no match.
  const OverrideCase cases[] = {
      {"names alone are compared",
       {box("c", "C", "class", Json::array({method("+ size()"), method("- draw(g)")})),
        box("p", "P", "class", Json::array({method("+ draw()")})), relation("r", "inheritance", "c", "p")},
       {{"c", {1}}}},
      {"grandparents count, through an element that is no class",
       {box("c", "C", "class", Json::array({method("run()"), method("stop()")})), record("n", "note"),
        box("g", "G", "interface", Json::array({method("run()", true)})), relation("r1", "inheritance", "c", "n"),
        relation("r2", "implementation", "n", "g")},
       {{"c", {0}}}},
      {"nothing in common, no parents, or a cycle",
       {box("c", "C", "class", Json::array({method("a()")})), box("p", "P", "class", Json::array({method("b()")})),
        box("x", "X", "class", Json::array({method("a()")})), relation("r1", "inheritance", "c", "p"),
        relation("r2", "inheritance", "x", "x")},
       {}},
      {"a cycle marks each side's shared methods",
       {box("x", "X", "class", Json::array({method("f()"), method("g()")})),
        box("y", "Y", "class", Json::array({method("f()")})), relation("r1", "inheritance", "x", "y"),
        relation("r2", "inheritance", "y", "x")},
       {{"x", {0}}, {"y", {0}}}},
  };
  // Elements with no marked methods are absent from the map, so a case with nothing to mark
  // expects an empty map.
  for (const OverrideCase& c : cases) EXPECT_EQ(inheritedOverrides(ElementList(c.elements)), c.expected) << c.name;
}

}  // namespace
}  // namespace plenk
