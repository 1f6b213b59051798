/*
 * Checks that the state the rules keep between runs never changes what they report. For each kind
 * and notation, it validates a list, applies one edit, validates the edited list, and compares the
 * result with a fresh run on copied records. The edits change fields and ids, insert, delete,
 * reorder, duplicate and clear, and they build on one another through a running before list. A
 * second test repeats this for inheritedOverrides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "RuleFixtures.h"
#include "editor/kinds/ClassDiagramRules.h"
#include "editor/kinds/Findings.h"

// The rules keep what they read from each record between runs. Whatever the
// edit, a run after it must find exactly what a run from scratch finds: one
// over new records of the same content, after a run over no elements at all
// has let go of everything kept.

namespace plenk {
namespace {

using namespace test;

// Builds one entry of an object's methods array with its text and abstract flag.
Json method(std::string_view text, bool abstract = false) {
  return Json::object({{"text", text}, {"abstract", abstract}});
}

// One list with something for every kind's rules, mistakes included, after
// enough texts that moving an element to the front or back shifts more
// records than an edit in place may replace.
std::vector<Element> mixedDiagram() {
  std::vector<Element> items;
  // Ids t0 to t79; these come before every shape, so reordering edits shift many records.
  for (int i = 0; i < 80; ++i) items.push_back(record("t" + std::to_string(i), "text"));
  // Holds deliberate faults: an unnamed decision with a loop back to p, an ellipse joined by a
  // line, a class cycle through r2 and r3, an entity without a key, an over-long keyword and a
  // branch whose parent is gone.
  std::vector<Element> shapes = {
      record("s", "stadium", {{"label", "Begin"}}),
      record("p", "rectangle", {{"label", "Work"}}),
      record("d", "diamond"),
      record("e", "stadium"),
      arrow("a1", "s", "p"),
      arrow("a2", "p", "d"),
      arrow("a3", "d", "e"),
      arrow("a4", "d", "p"),
      record("o", "ellipse", {{"label", "colour"}}),
      link("line", "l1", "p", "o"),
      record("i", "object", {{"objectName", "Shape"}, {"classKind", "interface"},
                              {"methods", Json::array({method("+ area()")})}}),
      record("c", "object", {{"objectName", "Circle"}, {"classKind", "class"},
                              {"methods", Json::array({method("+ area()"), method("+ grow()", true)})}}),
      record("b", "object", {{"objectName", "Base"}, {"classKind", "abstract"}}),
      link("line", "r1", "c", "i", {{"relationType", "implementation"}}),
      link("line", "r2", "b", "c", {{"relationType", "inheritance"}}),
      link("arrow", "r3", "c", "b", {{"relationType", "inheritance"}}),
      record("t", "entity", {{"objectName", "Table"}, {"attributes", Json::array({"id"})}}),
      record("u", "entity", {{"objectName", "User"}, {"attributes", Json::array({"PK id"})}}),
      link("line", "l2", "t", "u"),
      record("m", "mindNode", {{"mindLevel", 0}, {"text", "Plan"}}),
      record("m1", "mindNode", {{"mindLevel", 1}, {"mindParent", "m"}, {"text", "goals"}}),
      record("m2", "mindNode", {{"mindLevel", 2}, {"mindParent", "m1"}, {"text", "a keyword far too long to read"}}),
      record("m3", "mindNode", {{"mindLevel", 2}, {"mindParent", "gone"}, {"text", ""}}),
  };
  items.insert(items.end(), shapes.begin(), shapes.end());
  return items;
}

using Items = std::vector<Element>;

// Returns the index of the first element with that id, or items.size() when none has it.
std::size_t at(const Items& items, std::string_view id) {
  return static_cast<std::size_t>(
      std::find_if(items.begin(), items.end(), [&](const Element& e) { return e.id() == id; }) - items.begin());
}

// Replaces the first holder of the id with the copy that with() returns, so the list gets a new
// record and not an altered one.
void setField(Items& items, std::string_view id, std::string_view field, Json value) {
  Element& e = items[at(items, id)];
  e = e.with(field, std::move(value));
}

struct Edit {
  const char* name;
  std::function<void(Items&)> apply;
};

// Order matters: each edit meets the list left by the ones before it, so for example "give a shape
// a taken id" runs after e has already become e2.
const Edit kEdits[] = {
    {"move a shape", [](Items& v) { setField(v, "p", "x", 40); }},
    {"rename a node", [](Items& v) { setField(v, "p", "label", "Rework"); }},
    {"retype a keyword", [](Items& v) { setField(v, "m2", "text", "short"); }},
    {"rename a class", [](Items& v) { setField(v, "i", "objectName", "Figure"); }},
    {"rename a method", [](Items& v) { setField(v, "c", "methods", Json::array({method("+ size()")})); }},
    {"key an attribute", [](Items& v) { setField(v, "t", "attributes", Json::array({"PK id"})); }},
    {"unbind an arrow", [](Items& v) { setField(v, "a3", "endBinding", nullptr); }},
    {"unbind a relationship", [](Items& v) { setField(v, "r3", "startBinding", nullptr); }},
    {"change a bound shape's id", [](Items& v) { setField(v, "e", "id", "e2"); }},
    {"give a shape a taken id", [](Items& v) { setField(v, "o", "id", "d"); }},
    {"turn a node into a note", [](Items& v) { setField(v, "d", "type", "note"); }},
    {"delete from the middle", [](Items& v) { v.erase(v.begin() + static_cast<long>(at(v, "d"))); }},
    {"insert at the front", [](Items& v) { v.insert(v.begin(), record("n", "stadium", {{"label", "New"}})); }},
    {"bring to front", [](Items& v) {
       // Appends a copy of t3 after erasing c, so one edit both removes a record and creates a
       // second holder of t3's id.
       const Element e = v[at(v, "t3")];
       v.erase(v.begin() + static_cast<long>(at(v, "c")));
       v.push_back(e);
     }},
    {"send to back", [](Items& v) {
       const Element e = v[at(v, "s")];
       v.erase(v.begin() + static_cast<long>(at(v, "s")));
       v.insert(v.begin(), e);
     }},
    {"reverse", [](Items& v) { std::reverse(v.begin(), v.end()); }},
    {"the same record twice", [](Items& v) { v.push_back(v[at(v, "s")]); }},
    {"delete two, insert one", [](Items& v) {
       // Removes the records at indices 2 and 3, then inserts a new arrow at index 5 of the
       // shortened list.
       v.erase(v.begin() + 2, v.begin() + 4);
       v.insert(v.begin() + 5, arrow("a9", "s", "e"));
     }},
    {"empty", [](Items& v) { v.clear(); }},
};

// Runs the rules on an empty list first, then on records rebuilt from each element's json. The
// second run therefore shares no record with earlier runs and starts from an emptied state; its
// result is returned.
template <class F>
auto fromScratch(const std::vector<Element>& items, F rules) {
  rules(ElementList());
  std::vector<Element> copy;
  for (const Element& e : items) copy.emplace_back(e.json());
  return rules(ElementList(std::move(copy)));
}

TEST(IncrementalRules, FindingsAfterEveryEditMatchAFreshRun) {
  const std::pair<const char*, const char*> kinds[] = {
      {"flowchart", ""}, {"object", ""}, {"er", "crowsfoot"}, {"er", "chen"}, {"mindmap", ""}};
  for (const auto& [kind, notation] : kinds) {
    // Each edit applies on top of the ones before, so later ones meet shifted lists.
    Items before = mixedDiagram();
    for (const Edit& edit : kEdits) {
      Items after = before;
      edit.apply(after);
      const ElementList previous(before), edited(after);
      // The result is discarded; this run only leaves the kept state that the edited run then
      // starts from.
      validateDiagram(kind, notation, previous);
      const std::vector<ValidationIssue> found = validateDiagram(kind, notation, edited);
      const auto expected =
          fromScratch(after, [&](const ElementList& list) { return validateDiagram(kind, notation, list); });
      EXPECT_EQ(lines(found), lines(expected)) << kind << " " << notation << ": " << edit.name;
      before = after;
    }
  }
}

TEST(IncrementalRules, OverridesAfterEveryEditMatchAFreshRun) {
  Items before = mixedDiagram();
  for (const Edit& edit : kEdits) {
    Items after = before;
    edit.apply(after);
    const ElementList previous(before), edited(after);
    inheritedOverrides(previous);
    // Also runs the class rules over the previous list, so the override run starts after both have
    // read it.
    validateClassDiagram(previous);
    const auto marks = inheritedOverrides(edited);
    EXPECT_EQ(marks, fromScratch(after, inheritedOverrides)) << edit.name;
    before = after;
  }
}

}  // namespace
}  // namespace plenk
