/*
 * Checks the entity-relationship rules for both notations by passing element lists to validateEr
 * and comparing the rendered finding lines, in order, with the expected ones. Each test is a table
 * of named cases built from the fixture helpers record and link plus the local entity helper, and
 * the case name is streamed into any failure. The Crow's-foot and Chen tables run the same
 * diagrams under different readings of which shapes are entities, and a last test fixes how
 * notation names map to the enum.
 */
#include <gtest/gtest.h>

#include "RuleFixtures.h"
#include "editor/kinds/ErRules.h"

namespace plenk {
namespace {

using namespace test;

// Takes attributes as Json rather than strings so cases can pass non-string entries or an empty
// array to the key check.
Element entity(std::string_view id, std::string_view name, Json attributes) {
  return record(id, "entity", {{"objectName", name}, {"attributes", attributes}});
}

// One table row: a label shown on failure, the elements to validate, and the exact finding lines
// in the order the rules emit them.
struct Case {
  const char* name;
  std::vector<Element> elements;
  Lines expected;
};

// In crow's-foot, only "entity" records count: "PK id" gives a key while "pk_id", "PKey", "FK
// customer", a number, "  pk:id" or a missing attributes field give none, and an unnamed entity is
// reported as "Entity". The empty-diagram warning is listed after any error.
TEST(ErRules, CrowsFoot) {
  // Has a key, so the relationship-line case yields only line errors; l4 joins it to itself and
  // passes, while note ends, blank ends and the deleted "gone" fail.
  const Element customer = entity("c", "Customer", Json::array({"PK id", "name"}));
  const Case cases[] = {
      {"an empty diagram", {}, {"warning: No entities yet"}},
      {"a new entity", {entity("e", "Entity", Json::array({"PK id"}))}, {}},
      {"keys are read from the marker only",
       {entity("a", "A", Json::array({"pk_id", "PKey"})), entity("b", "", Json::array({})),
        entity("f", "F", Json::array({"FK customer", 3})), entity("g", "G", Json::array({"  pk:id"})),
        record("h", "entity", {{"objectName", "H"}})},
       {"warning: Entity \"A\" has no primary key (PK) [a]", "warning: Entity \"Entity\" has no primary key (PK) [b]",
        "warning: Entity \"F\" has no primary key (PK) [f]", "warning: Entity \"H\" has no primary key (PK) [h]"}},
      {"relationship lines",
       {customer, record("n", "note"), link("line", "l1", "c", "n"), link("line", "l2", "c", ""),
        link("arrow", "l3", "", ""), link("line", "l4", "c", "c"), link("line", "l5", "c", "gone")},
       {"error: Relationship line must connect two entities [l1]",
        "error: Relationship line must connect two entities [l2]",
        "error: Relationship line must connect two entities [l3]",
        "error: Relationship line must connect two entities [l5]"}},
      {"Chen shapes mean nothing here",
       {record("r", "rectangle"), record("o", "ellipse"), link("line", "l", "r", "o")},
       {"error: Relationship line must connect two entities [l]", "warning: No entities yet"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lines(validateEr(ElementList(c.elements), ErNotation::CrowsFoot)), c.expected) << c.name;
  }
}

// In Chen, rectangles are entities and diamonds relationships. A relationship needs two entity
// ends counted per line, so two lines to one entity pass, but a self-line plus one entity line
// gives only one. An unnamed relationship shows as "?", and a blank label falls back to text.
TEST(ErRules, Chen) {
  const Element person = record("p", "rectangle", {{"label", "Person"}});
  // Left unnamed, so findings about its lines cannot pick up a name from it.
  const Element car = record("c", "rectangle");
  const Case cases[] = {
      {"an empty diagram", {}, {"warning: No entities yet"}},
      {"a relationship joined twice to the same entity",
       {person, record("d", "diamond", {{"label", "knows"}}), link("line", "l1", "p", "d"),
        link("line", "l2", "d", "p")},
       {}},
      {"a relationship joined to an entity and an attribute",
       {person, record("d", "diamond"), record("o", "ellipse", {{"label", " name "}}), link("line", "l1", "d", "p"),
        link("line", "l2", "d", "o")},
       {"error: Relationship \"?\" should connect at least two entities [d]"}},
      {"a relationship named by its text, joined to itself and to an entity",
       {car, record("d", "diamond", {{"label", " "}, {"text", "owns"}}), link("line", "l1", "d", "d"),
        link("arrow", "l2", "c", "d")},
       {"error: Relationship \"owns\" should connect at least two entities [d]"}},
      {"attributes attached to anything pass",
       {car, record("o1", "ellipse"), record("o2", "ellipse"), record("o3", "ellipse", {{"text", "colour"}}),
        link("line", "l", "o1", "o2")},
       {"warning: Attribute \"colour\" is not attached to an entity or relationship [o3]"}},
      {"connectors attached at one end or to a deleted element",
       {car, record("o", "ellipse"), link("line", "l1", "c", ""), link("line", "l2", "gone", "o"),
        link("line", "l3", "", "")},
       {"warning: Connector is not attached at both ends [l1]", "warning: Connector is not attached at both ends [l2]",
        "warning: Connector is not attached at both ends [l3]"}},
      {"crow's-foot entities are ignored",
       {entity("e", "E", Json::array({})), record("d", "diamond"), link("line", "l", "e", "d")},
       {"error: Relationship \"?\" should connect at least two entities [d]", "warning: No entities yet"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lines(validateEr(ElementList(c.elements), ErNotation::Chen)), c.expected) << c.name;
  }
}

// Only the exact lowercase "chen" selects Chen; any other string, including "Chen" and the empty
// string, falls back to CrowsFoot.
TEST(ErRules, NotationNames) {
  EXPECT_EQ(erNotationOf("chen"), ErNotation::Chen);
  EXPECT_EQ(erNotationOf("crowsfoot"), ErNotation::CrowsFoot);
  EXPECT_EQ(erNotationOf("Chen"), ErNotation::CrowsFoot);
  EXPECT_EQ(erNotationOf(""), ErNotation::CrowsFoot);
}

}  // namespace
}  // namespace plenk
