#include <gtest/gtest.h>

#include "RuleFixtures.h"
#include "editor/kinds/ClassDiagramRules.h"
#include "editor/kinds/Findings.h"
#include "editor/model/SceneStore.h"

namespace plenk {
namespace {

using namespace test;

TEST(Findings, EachKindRunsItsOwnRulesErrorsFirst) {
  const ElementList unconnectedProcess({element("rectangle", "p")});
  EXPECT_EQ(lines(validateDiagram("flowchart", "crowsfoot", unconnectedProcess)),
            (Lines{"error: Missing a Start terminal (no incoming, at least one outgoing)",
                   "error: Missing an End terminal (no outgoing, at least one incoming)",
                   "error: Process \"Process\" has no incoming arrow [p]",
                   "error: Process \"Process\" must have exactly 1 outgoing arrow (has 0) [p]"}));

  // A warning found before an error is listed after it.
  const ElementList map({element("mindNode", "c", {{"text", ""}}),
                         element("mindNode", "b", {{"mindLevel", 1}, {"mindParent", "x"}, {"text", "k"}})});
  EXPECT_EQ(lines(validateDiagram("mindmap", "", map)),
            (Lines{"error: Branch is not connected to the map [b]",
                   "warning: Give the central idea an image or a keyword [c]"}));

  const ElementList chenOnly({element("rectangle", "r"), element("diamond", "d")});
  EXPECT_EQ(lines(validateDiagram("er", "chen", chenOnly)),
            (Lines{"error: Relationship \"?\" should connect at least two entities [d]"}));
  EXPECT_EQ(lines(validateDiagram("er", "crowsfoot", chenOnly)), (Lines{"warning: No entities yet"}));
  EXPECT_EQ(lines(validateDiagram("object", "", ElementList({element("object", "a", {{"classKind", "abstract"}})}))),
            (Lines{"warning: Abstract class \"Class\" has no abstract methods [a]"}));

  for (const char* kind : {"freestyle", "", "Flowchart"}) {
    EXPECT_FALSE(kindHasRules(kind));
    EXPECT_TRUE(validateDiagram(kind, "", unconnectedProcess).empty()) << kind;
  }
  for (const char* kind : {"flowchart", "object", "er", "mindmap"}) EXPECT_TRUE(kindHasRules(kind));
}

TEST(Findings, SceneFindingsFollowTheScenesKindAndNotation) {
  SceneState scene;
  scene.elements = ElementList(
      {element("object", "c", {{"methods", Json::array({Json::object({{"text", "+ draw()"}})})}}),
       element("object", "p", {{"methods", Json::array({Json::object({{"text", "draw(g)"}})})}}),
       link("line", "r", "c", "p", {{"relationType", "inheritance"}}), element("rectangle", "box")});
  EXPECT_TRUE(findingsFor(scene).findings.empty());
  EXPECT_TRUE(findingsFor(scene).overrides.empty());

  scene.diagramType = Json("object");
  const SceneFindings classes = findingsFor(scene);
  EXPECT_TRUE(classes.findings.empty());
  EXPECT_EQ(classes.overrides, (std::unordered_map<std::string, std::set<int>>{{"c", {0}}}));

  scene.diagramType = Json("er");
  scene.erNotation = Json("chen");
  EXPECT_TRUE(findingsFor(scene).findings.empty());
  scene.erNotation = Json(3);
  EXPECT_EQ(lines(findingsFor(scene).findings),
            (Lines{"error: Relationship line must connect two entities [r]", "warning: No entities yet"}));
  EXPECT_TRUE(findingsFor(scene).overrides.empty());
}

TEST(Findings, ErrorIdsNameEachErroneousElementOnce) {
  const std::vector<ValidationIssue> findings = {
      {Severity::Error, "a", std::nullopt}, {Severity::Error, "b", "x"}, {Severity::Warning, "c", "y"},
      {Severity::Error, "d", "z"},          {Severity::Error, "e", "x"},
  };
  EXPECT_EQ(errorIdsOf(findings), (std::vector<std::string>{"x", "z"}));
}

TEST(Findings, OddRecordsAreReadWithDefaults) {
  // Whatever a file holds, every kind's rules read it without failing.
  const ElementList odd({
      Element(Json("not a record")),
      Element(Json::array({1, 2})),
      element("object", "", {{"methods", "none"}, {"attributes", 3}, {"classKind", Json::array({})}}),
      element("object", "o", {{"methods", Json::array({nullptr, 1, Json::object({{"text", 5}, {"abstract", "yes"}})})}}),
      element("entity", "e", {{"attributes", Json::object({{"PK", "id"}})}, {"objectName", 7}}),
      element("mindNode", "m", {{"mindLevel", "top"}, {"mindParent", Json::array({})}, {"text", 1}}),
      element("mindNode", "n", {{"mindLevel", -1}, {"mindParent", "m"}, {"src", 0}}),
      element("line", "l", {{"startBinding", Json::object({{"elementId", ""}})}, {"relationType", 4}}),
      element("arrow", "a", {{"startBinding", Json::object({{"elementId", "a"}})}, {"endBinding", "o"},
                             {"relationType", "inheritance"}}),
      element("diamond", "d", {{"label", Json::object({})}}),
      element("ellipse", "d"),
      link("line", "l2", "d", "d"),
      link("arrow", "r", "o", "o", {{"relationType", "implementation"}}),
  });
  for (const char* kind : {"flowchart", "object", "mindmap"}) EXPECT_FALSE(validateDiagram(kind, "", odd).empty());
  EXPECT_FALSE(validateDiagram("er", "crowsfoot", odd).empty());
  EXPECT_FALSE(validateDiagram("er", "chen", odd).empty());
  EXPECT_TRUE(inheritedOverrides(odd).empty());
  // A level that is no number reads as the centre's.
  EXPECT_EQ(lines(validateDiagram("mindmap", "", odd)),
            (Lines{"warning: Give the central idea an image or a keyword [m]", "warning: Branch has no keyword [n]"}));
}

}  // namespace
}  // namespace plenk
