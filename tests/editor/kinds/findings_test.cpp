/*
 * Tests the entry points that choose a diagram kind's rules and gather their findings:
 * validateDiagram from kind and notation strings, findingsFor over a SceneState, errorIdsOf, and
 * inheritedOverrides. It checks that errors come before warnings, that unknown kind names run no
 * rules, and that a duplicated id is reported once. Findings that could belong to either holder of
 * such an id drop the id. Malformed records are read with defaults instead of failing. Cases are
 * built with the record, link and arrow fixtures and compared as rendered lines.
 */
#include <gtest/gtest.h>

#include "RuleFixtures.h"
#include "editor/kinds/ClassDiagramRules.h"
#include "editor/kinds/Findings.h"
#include "editor/model/SceneStore.h"

namespace plenk {
namespace {

using namespace test;

// A lone rectangle as a flowchart gives four errors: two for missing terminals and two for the
// process's arrow counts.
TEST(Findings, EachKindRunsItsOwnRulesErrorsFirst) {
  const ElementList unconnectedProcess({record("p", "rectangle")});
  EXPECT_EQ(lines(validateDiagram("flowchart", "crowsfoot", unconnectedProcess)),
            (Lines{"error: Missing a Start terminal (no incoming, at least one outgoing)",
                   "error: Missing an End terminal (no outgoing, at least one incoming)",
                   "error: Process \"Process\" has no incoming arrow [p]",
                   "error: Process \"Process\" must have exactly 1 outgoing arrow (has 0) [p]"}));

  // A warning found before an error is listed after it.
  const ElementList map({record("c", "mindNode", {{"text", ""}}),
                         record("b", "mindNode", {{"mindLevel", 1}, {"mindParent", "x"}, {"text", "k"}})});
  // The centre has no level and empty text, so it warns; b's parent "x" does not exist, so it
  // errors, and that error is listed first.
  EXPECT_EQ(lines(validateDiagram("mindmap", "", map)),
            (Lines{"error: Branch is not connected to the map [b]",
                   "warning: Give the central idea an image or a keyword [c]"}));

  // Under Chen the diamond is a relationship with no entity ends; under crow's foot neither shape
  // is an entity, so only the empty-diagram warning remains.
  const ElementList chenOnly({record("r", "rectangle"), record("d", "diamond")});
  EXPECT_EQ(lines(validateDiagram("er", "chen", chenOnly)),
            (Lines{"error: Relationship \"?\" should connect at least two entities [d]"}));
  EXPECT_EQ(lines(validateDiagram("er", "crowsfoot", chenOnly)), (Lines{"warning: No entities yet"}));
  // An object marked abstract with no methods warns, using the default name "Class".
  EXPECT_EQ(lines(validateDiagram("object", "", ElementList({record("a", "object", {{"classKind", "abstract"}})}))),
            (Lines{"warning: Abstract class \"Class\" has no abstract methods [a]"}));

  // Kind names must match exactly: "freestyle", "" and "Flowchart" have no rules, so even the
  // process that the flowchart rules flag yields nothing.
  for (const char* kind : {"freestyle", "", "Flowchart"}) {
    EXPECT_FALSE(kindHasRules(diagramKindOf(kind)));
    EXPECT_TRUE(validateDiagram(kind, "", unconnectedProcess).empty()) << kind;
  }
  for (const char* kind : {"flowchart", "object", "er", "mindmap"}) EXPECT_TRUE(kindHasRules(diagramKindOf(kind)));
}

// findingsFor reads the kind and notation from the scene's diagramType and erNotation fields. With
// no diagramType, there are no findings and no override marks.
TEST(Findings, SceneFindingsFollowTheScenesKindAndNotation) {
  SceneState scene;
  scene.elements = ElementList(
      {record("c", "object", {{"methods", Json::array({Json::object({{"text", "+ draw()"}})})}}),
       record("p", "object", {{"methods", Json::array({Json::object({{"text", "draw(g)"}})})}}),
       link("line", "r", "c", "p", {{"relationType", "inheritance"}}), record("box", "rectangle")});
  EXPECT_TRUE(findingsFor(scene).findings.empty());
  EXPECT_TRUE(findingsFor(scene).overrides.empty());

  scene.diagramType = Json("object");
  const SceneFindings classes = findingsFor(scene);
  EXPECT_TRUE(classes.findings.empty());
  // Overrides map a class id to indices into its methods list; here c's method 0, "+ draw()", is
  // marked against the parent's "draw(g)".
  EXPECT_EQ(classes.overrides, (std::unordered_map<std::string, std::set<int>>{{"c", {0}}}));

  scene.diagramType = Json("er");
  scene.erNotation = Json("chen");
  EXPECT_TRUE(findingsFor(scene).findings.empty());
  // A non-string notation reads as crow's foot, where the inheritance line between two objects is
  // not a line between entities, and the rectangle is not an entity either.
  scene.erNotation = Json(3);
  EXPECT_EQ(lines(findingsFor(scene).findings),
            (Lines{"error: Relationship line must connect two entities [r]", "warning: No entities yet"}));
  EXPECT_TRUE(findingsFor(scene).overrides.empty());
}

// Keeps the element id of each Error finding that has one, in first-seen order and once each. The
// id-less "a" and the warning "c" drop out, and "e" repeats "x", leaving {"x", "z"}.
TEST(Findings, ErrorIdsNameEachErroneousElementOnce) {
  const std::vector<ValidationIssue> findings = {
      {Severity::Error, "a", std::nullopt}, {Severity::Error, "b", "x"}, {Severity::Warning, "c", "y"},
      {Severity::Error, "d", "z"},          {Severity::Error, "e", "x"},
  };
  EXPECT_EQ(errorIdsOf(findings), (std::vector<std::string>{"x", "z"}));
}

// A shared id gives one "Duplicate element id" error before the kind's own findings. Other
// findings about either holder of that id lose their [id] tag, while elements with unique ids keep
// theirs.
TEST(Findings, SharedIdsAreReportedOnceAndNoFindingNamesTheWrongHolder) {
  struct Case {
    const char* name;
    const char* kind;
    std::vector<Element> elements;
    Lines expected;
  };
  // In the mind map case, b and t each appear more than once, yet each is reported once, ordered
  // by where their second holders stand; o keeps its tag.
  const Case cases[] = {
      {"a process and a start sharing an id: the process's faults name no element",
       "flowchart",
       {record("s", "stadium"), record("s", "rectangle"), record("e", "stadium"), arrow("a", "s", "e")},
       {"error: Duplicate element id \"s\" [s]", "error: Process \"Process\" has no incoming arrow",
        "error: Process \"Process\" must have exactly 1 outgoing arrow (has 0)",
        "warning: \"Process\" is not reachable from Start", "warning: \"Process\" cannot reach an End"}},
      {"each shared id once, in the order the second holders come; other elements keep their names",
       "mindmap",
       {record("c", "mindNode", {{"text", "Plan"}}), record("b", "text"), record("t", "text"),
        record("b", "mindNode", {{"mindLevel", 1}, {"mindParent", "gone"}, {"text", "k"}}), record("t", "line"),
        record("o", "mindNode", {{"mindLevel", 1}, {"mindParent", "nowhere"}, {"text", "k"}}), record("b", "text")},
       {"error: Duplicate element id \"b\" [b]", "error: Duplicate element id \"t\" [t]",
        "error: Branch is not connected to the map", "error: Branch is not connected to the map [o]"}},
      {"a drawing without rules has no findings at all", "freestyle",
       {record("p", "rectangle"), record("p", "rectangle")}, {}},
      {"elements without an id are not duplicates", "flowchart", {record("", "text"), record("", "text")}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lines(validateDiagram(c.kind, "crowsfoot", ElementList(c.elements))), c.expected) << c.name;
  }

  // Override marks on a class box whose id is shared could land on either holder.
  SceneState scene;
  scene.diagramType = Json("object");
  const Element child = record("c", "object", {{"methods", Json::array({Json::object({{"text", "+ draw()"}})})}});
  const Element parent = record("p", "object", {{"methods", Json::array({Json::object({{"text", "draw()"}})})}});
  const Element inherits = link("line", "r", "c", "p", {{"relationType", "inheritance"}});
  scene.elements = ElementList({child, parent, inherits});
  EXPECT_EQ(findingsFor(scene).overrides.size(), 1u);
  scene.elements = ElementList({child, parent, inherits, record("c", "text")});
  EXPECT_TRUE(findingsFor(scene).overrides.empty());
}

// Strings, arrays, wrongly typed fields, self-bound arrows and a repeated "d" are mixed so each
// kind's readers meet every malformed shape.
TEST(Findings, OddRecordsAreReadWithDefaults) {
  // Whatever a file holds, every kind's rules read it without failing.
  const ElementList odd({
      Element(Json("not a record")),
      Element(Json::array({1, 2})),
      record("", "object", {{"methods", "none"}, {"attributes", 3}, {"classKind", Json::array({})}}),
      record("o", "object", {{"methods", Json::array({nullptr, 1, Json::object({{"text", 5}, {"abstract", "yes"}})})}}),
      record("e", "entity", {{"attributes", Json::object({{"PK", "id"}})}, {"objectName", 7}}),
      record("m", "mindNode", {{"mindLevel", "top"}, {"mindParent", Json::array({})}, {"text", 1}}),
      record("n", "mindNode", {{"mindLevel", -1}, {"mindParent", "m"}, {"src", 0}}),
      record("l", "line", {{"startBinding", Json::object({{"elementId", ""}})}, {"relationType", 4}}),
      record("a", "arrow", {{"startBinding", Json::object({{"elementId", "a"}})}, {"endBinding", "o"},
                             {"relationType", "inheritance"}}),
      record("d", "diamond", {{"label", Json::object({})}}),
      record("d", "ellipse"),
      link("line", "l2", "d", "d"),
      link("arrow", "r", "o", "o", {{"relationType", "implementation"}}),
  });
  // Each kind still reports something; the duplicated "d" alone guarantees at least one finding.
  for (const char* kind : {"flowchart", "object", "mindmap"}) EXPECT_FALSE(validateDiagram(kind, "", odd).empty());
  EXPECT_FALSE(validateDiagram("er", "crowsfoot", odd).empty());
  EXPECT_FALSE(validateDiagram("er", "chen", odd).empty());
  // The malformed inheritance and implementation links produce no override marks.
  EXPECT_TRUE(inheritedOverrides(odd).empty());
  // A level that is no number reads as the centre's.
  EXPECT_EQ(lines(validateDiagram("mindmap", "", odd)),
            (Lines{"error: Duplicate element id \"d\" [d]", "warning: Give the central idea an image or a keyword [m]",
                   "warning: Branch has no keyword [n]"}));
}

}  // namespace
}  // namespace plenk
