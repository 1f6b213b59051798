/*
 * Checks the flowchart rules through validateFlowchart and node naming through flowchartNodeName.
 * Cases join stadium terminals, rectangles, diamonds, parallelograms, connectors and notes with
 * arrows or plain lines, and expect findings in rule order. The order is loose-arrow errors,
 * missing Start or End, per-node arrow counts, and then warnings for nodes unreachable from a
 * Start or unable to reach an End. A last test shows that malformed bindings and non-record
 * elements are read as unbound rather than failing.
 */
#include <gtest/gtest.h>

#include "editor/kinds/FlowchartRules.h"
#include "RuleFixtures.h"

namespace plenk {
namespace {

using namespace test;

struct Case {
  const char* name;
  std::vector<Element> elements;
  Lines expected;  // in the order the rules produce them
};

// A stadium with only outgoing arrows is a Start and one with only incoming arrows is an End.
// Processes and I/O need an incoming arrow and exactly one outgoing arrow, decisions need exactly
// two branches, and connectors allow at most four arrows in all. Lines and notes add no counts.
TEST(FlowchartRules, FindingsInRuleOrder) {
  const Element start = record("s", "stadium");
  const Element end = record("e", "stadium");
  // All three are unnamed, so findings use the default names "Terminal" and "Process".
  const Element process = record("p", "rectangle");
  // In the deleted-node case, a1 points to "gone" and adds nothing to s's count, so s with a2 has
  // one outgoing arrow and only a1 is reported. In the loop case, q has two outgoing arrows (a3 to
  // itself and a4) and is flagged, but it still reaches e. In the last case, p's only outgoing
  // arrow returns to p, so its counts pass but it cannot reach an End.
  const Case cases[] = {
      {"nothing at all", {}, {}},
      {"loose arrows without nodes",
       {arrow("a1", "", ""), record("n", "note"), arrow("a2", "n", "")},
       {"error: Arrow is not connected to two nodes [a1]", "error: Arrow is not connected to two nodes [a2]"}},
      {"one unconnected terminal",
       {start},
       {"error: Missing a Start terminal (no incoming, at least one outgoing)",
        "error: Missing an End terminal (no outgoing, at least one incoming)",
        "error: Terminal \"Terminal\" is not connected [s]"}},
      {"start, process and end in a row", {start, process, end, arrow("a1", "s", "p"), arrow("a2", "p", "e")}, {}},
      {"the second connection drawn as a line",
       {start, process, end, arrow("a1", "s", "p"), link("line", "l", "p", "e")},
       {"error: Missing an End terminal (no outgoing, at least one incoming)",
        "error: Process \"Process\" must have exactly 1 outgoing arrow (has 0) [p]",
        "error: Terminal \"Terminal\" is not connected [e]", "warning: \"Terminal\" is not reachable from Start [e]"}},
      {"an arrow ending on a note adds no counts",
       {start, record("n", "note"), arrow("a1", "s", "n")},
       {"error: Arrow is not connected to two nodes [a1]",
        "error: Missing a Start terminal (no incoming, at least one outgoing)",
        "error: Missing an End terminal (no outgoing, at least one incoming)",
        "error: Terminal \"Terminal\" is not connected [s]"}},
      {"an arrow bound to a deleted node",
       {start, end, arrow("a1", "s", "gone"), arrow("a2", "s", "e")},
       {"error: Arrow is not connected to two nodes [a1]"}},
      {"decision with three branches, unlabelled and labelled",
       {start, record("d", "diamond"), record("d2", "diamond", {{"label", " Ok? "}}), end, arrow("a0", "s", "d"),
        arrow("a1", "d", "e"), arrow("a2", "d", "e"), arrow("a3", "d", "d2"), arrow("a4", "d2", "e")},
       {"error: Decision \"Decision\" must have exactly 2 branches (has 3) [d]",
        "error: Decision \"Ok?\" must have exactly 2 branches (has 1) [d2]"}},
      {"terminal with one incoming and two outgoing",
       {start, record("t", "stadium"), end, arrow("a1", "s", "t"), arrow("a2", "t", "e"), arrow("a3", "t", "e")},
       {"warning: Terminal \"Terminal\" has both incoming and outgoing (not a pure Start/End) [t]",
        "error: Terminal \"Terminal\" cannot have more than 1 outgoing arrow [t]"}},
      {"connector with three in and two out",
       {start, record("c", "connector"), end, arrow("a1", "s", "c"), arrow("a2", "s", "c"), arrow("a3", "s", "c"),
        arrow("a4", "c", "e"), arrow("a5", "c", "e")},
       {"error: Terminal \"Terminal\" cannot have more than 1 outgoing arrow [s]",
        "error: Connector \"Connector\" can have at most 4 connections total (has 5) [c]"}},
      {"connector, process and I/O without arrows",
       {start, end, arrow("a1", "s", "e"), record("c", "connector"), record("io", "parallelogram"), process},
       {"error: Connector \"Connector\" has no incoming arrow [c]",
        "error: Connector \"Connector\" has no outgoing arrow [c]", "error: I/O \"I/O\" has no incoming arrow [io]",
        "error: I/O \"I/O\" must have exactly 1 outgoing arrow (has 0) [io]",
        "error: Process \"Process\" has no incoming arrow [p]",
        "error: Process \"Process\" must have exactly 1 outgoing arrow (has 0) [p]",
        "warning: \"Connector\" is not reachable from Start [c]", "warning: \"I/O\" is not reachable from Start [io]",
        "warning: \"Process\" is not reachable from Start [p]", "warning: \"Connector\" cannot reach an End [c]",
        "warning: \"I/O\" cannot reach an End [io]", "warning: \"Process\" cannot reach an End [p]"}},
      {"two starts both lead the walk",
       {record("s1", "stadium"), record("s2", "stadium"), record("p1", "rectangle"), record("p2", "rectangle"),
        end, arrow("a1", "s1", "p1"), arrow("a2", "s2", "p2"), arrow("a3", "p1", "e"), arrow("a4", "p2", "e")},
       {"warning: There are 2 Start terminals; a flowchart usually has one"}},
      {"a loop that leaves the flow",
       {start, process, record("q", "rectangle", {{"text", "Retry"}}), end, arrow("a1", "s", "p"),
        arrow("a2", "p", "q"), arrow("a3", "q", "q"), arrow("a4", "q", "e")},
       {"error: Process \"Retry\" must have exactly 1 outgoing arrow (has 2) [q]"}},
      {"a process nothing leads back from",
       {start, record("d", "diamond"), process, end, arrow("a1", "s", "d"), arrow("a2", "d", "e"),
        arrow("a3", "d", "p"), arrow("a4", "p", "p")},
       {"warning: \"Process\" cannot reach an End [p]"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines(validateFlowchart(ElementList(c.elements))), c.expected) << c.name;
}

// A trimmed label wins over text, a blank label falls back to trimmed text, and if both are blank
// or the label is not a string the shape's default name is used; a note is named "Node".
TEST(FlowchartRules, NodeNames) {
  struct NameCase {
    Element node;
    const char* name;
  };
  const NameCase cases[] = {
      {record("a", "rectangle", {{"label", "  Load  "}, {"text", "ignored"}}), "Load"},
      {record("a", "rectangle", {{"label", "   "}, {"text", " Save\n"}}), "Save"},
      {record("a", "parallelogram", {{"label", " "}, {"text", " "}}), "I/O"},
      {record("a", "stadium", {{"label", 5}}), "Terminal"},
      {record("a", "connector"), "Connector"},
      {record("a", "note"), "Node"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(flowchartNodeName(c.node), c.name);
}

// A binding given as a bare string, an array, or an object with a numeric elementId counts as
// unbound; the string element is skipped; and a3 alone links s to e, so the terminals raise
// nothing.
TEST(FlowchartRules, MalformedRecordsAreReadAsUnboundOrUnnamed) {
  const ElementList elements({record("s", "stadium"), record("e", "stadium"),
                              record("a1", "arrow", {{"startBinding", "s"}, {"endBinding", Json::array({1})}}),
                              record("a2", "arrow", {{"startBinding", Json::object({{"elementId", 3}})}}),
                              Element(Json("not a record")), arrow("a3", "s", "e")});
  EXPECT_EQ(lines(validateFlowchart(elements)),
            (Lines{"error: Arrow is not connected to two nodes [a1]", "error: Arrow is not connected to two nodes [a2]"}));
}

}  // namespace
}  // namespace plenk
