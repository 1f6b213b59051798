/*
 * Tests ElementFactory: that newId and newSeed stay in range and ids do not repeat, the exact
 * member order createElement writes for each type, the type rules that override a given Style,
 * relation presets patching a line without moving its fields, and cloneElements remapping ids,
 * bindings and groups. keys lists an element's member names in stored order, so layouts are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <set>

#include "editor/model/ElementFactory.h"

namespace plenk {
namespace {

std::vector<std::string> keys(const Element& e) {
  std::vector<std::string> out;
  for (const auto& m : e.json().asObject()) out.push_back(m.key);
  return out;
}

// Over 2000 draws each id is 12 letters, digits, underscores or hyphens, no id repeats, and every
// seed lies in 0 to 2^31 - 1.
TEST(Ids, AreTwelveCharactersFromTheAlphabetAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    std::string id = newId();
    ASSERT_EQ(id.size(), 12u);
    // The cast to unsigned char keeps isalnum from getting a negative value, which is undefined.
    for (char c : id) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-');
    seen.insert(id);
    std::int64_t seed = newSeed();
    EXPECT_GE(seed, 0);
    EXPECT_LT(seed, std::int64_t{1} << 31);
  }
  EXPECT_EQ(seen.size(), 2000u);
}

TEST(CreateElement, WritesCommonFieldsInOrderThenTypeFields) {
  // Every type starts with these 17 keys in this order, and type-specific fields follow.
  const std::vector<std::string> common = {"id", "type", "x", "y", "width", "height", "angle",
                                           "strokeColor", "backgroundColor", "fillStyle", "strokeWidth",
                                           "strokeStyle", "roughness", "opacity", "seed", "fontSize",
                                           "fontFamily"};
  struct Case {
    const char* type;
    std::vector<std::string> extra;
  };
  // A rectangle adds nothing; line and arrow add the same six; an entity has the name and
  // attributes of a class box but no methods or classKind.
  const Case cases[] = {
      {"rectangle", {}},
      {"line", {"points", "startBinding", "endBinding", "labelPosition", "startArrowhead", "endArrowhead"}},
      {"arrow", {"points", "startBinding", "endBinding", "labelPosition", "startArrowhead", "endArrowhead"}},
      {"draw", {"points", "pressures"}},
      {"text", {"text"}},
      {"object", {"objectName", "attributes", "methods", "classKind"}},
      {"entity", {"objectName", "attributes"}},
      {"note", {"text"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected = common;
    expected.insert(expected.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(keys(createElement(c.type, 3, 4, Style{})), expected) << c.type;
  }
}

TEST(CreateElement, TypeRulesOverrideTheStyle) {
  // This style asks for arrowheads, roughness 2, dots fill and a red background, all of which the
  // rules below override.
  Style s;
  s.startArrowhead = "dot";
  s.endArrowhead = "triangle";
  s.roughness = 2;
  s.fillStyle = "dots";
  s.backgroundColor = "#ff0000";
  Element line = createElement("line", 0, 0, s);
  // A line gets no arrowheads whatever the style says; a new arrow has only an end arrowhead.
  EXPECT_EQ(line.string(Field::StartArrowhead), "none");
  EXPECT_EQ(line.string(Field::EndArrowhead), "none");
  Element arrow = createElement("arrow", 0, 0, Style{});
  EXPECT_EQ(arrow.string(Field::StartArrowhead), "none");
  EXPECT_EQ(arrow.string(Field::EndArrowhead), "arrow");
  Element note = createElement("note", 0, 0, s);
  // A note always has roughness 0 and its own background, not the style's.
  EXPECT_EQ(note.number(Field::Roughness), 0);
  EXPECT_EQ(note.string(Field::BackgroundColor), "#fff9c4");
  // Class and entity boxes are always white and solid.
  for (const char* type : {"object", "entity"}) {
    Element box = createElement(type, 0, 0, s);
    EXPECT_EQ(box.string(Field::BackgroundColor), "#ffffff") << type;
    EXPECT_EQ(box.string(Field::FillStyle), "solid") << type;
  }
  Element entity = createElement("entity", 0, 0, s);
  // A new entity starts with one attribute, PK id; a new class box starts as kind class with an
  // empty methods list.
  EXPECT_EQ(entity.get(Field::Attributes), Json::array({"PK id"}));
  Element cls = createElement("object", 0, 0, s);
  EXPECT_EQ(cls.string(Field::ClassKind), "class");
  EXPECT_EQ(cls.get(Field::Methods).size(), 0u);
}

TEST(RelationPreset, WritesTheFourFieldsKeepingExistingPlaces) {
  Element line = createElement("line", 0, 0, Style{});
  // implementation sets a hollow triangle at the end and a dashed stroke; fields already present
  // stay in place and only relationType is appended, so the key count grows by one.
  Element r = applyRelationPreset(line, "implementation");
  EXPECT_EQ(r.string(Field::EndArrowhead), "triangle-hollow");
  EXPECT_EQ(r.string(Field::StrokeStyle), "dashed");
  EXPECT_EQ(keys(r).back(), "relationType");
  EXPECT_EQ(keys(r).size(), keys(line).size() + 1);
  EXPECT_EQ(applyRelationPreset(line, "composition").string(Field::StartArrowhead), "diamond-filled");
}

TEST(CloneElements, RemapsIdsBindingsAndGroups) {
  // a and b share one group and c has another; the arrow's start binds to a and its end to an id
  // that is not copied.
  Element a = createElement("rectangle", 0, 0, Style{}).with(Field::GroupId, "groupOne0000");
  Element b = createElement("ellipse", 50, 0, Style{}).with(Field::GroupId, "groupOne0000");
  Element c = createElement("rectangle", 90, 0, Style{}).with(Field::GroupId, "groupTwo0000");
  Element arrow = createElement("arrow", 0, 0, Style{})
                      .with({{Field::StartBinding, Json::object({{"elementId", a.id()}})},
                             {Field::EndBinding, Json::object({{"elementId", "notCopied000"}, {"fx", 0.5}, {"fy", 1}})},
                             {Field::Label, "keep"},
                             {Field::MindParent, a.id()}});
  // The offset moves every copy: a at 0 lands at 24, b at 50 at 74.
  std::vector<Element> copies = cloneElements({a, b, c, arrow}, 24, 24);
  ASSERT_EQ(copies.size(), 4u);
  EXPECT_NE(copies[0].id(), a.id());
  EXPECT_EQ(copies[0].x(), 24);
  EXPECT_EQ(copies[1].x(), 74);
  EXPECT_NE(copies[0].groupId(), "groupOne0000");
  // Within one call each old group maps to a single new id, so a and b stay together while c gets
  // a different group.
  EXPECT_EQ(copies[0].groupId(), copies[1].groupId());
  EXPECT_NE(copies[2].groupId(), copies[0].groupId());
  // A binding to a copied element points at its copy; a binding to anything else keeps its id and
  // its other fields, such as fx.
  EXPECT_EQ(copies[3].get(Field::StartBinding)["elementId"].asString(), copies[0].id());
  EXPECT_EQ(copies[3].get(Field::EndBinding)["elementId"].asString(), "notCopied000");
  EXPECT_EQ(copies[3].get(Field::EndBinding)["fx"].asNumber(), 0.5);
  EXPECT_EQ(copies[3].string(Field::Label), "keep");
  EXPECT_EQ(copies[3].string(Field::MindParent), a.id());  // parents are not remapped
  // Remapping changes values only, never the order of members.
  EXPECT_EQ(keys(copies[3]), keys(arrow));
  // Copying the same group again draws yet another group id.
  EXPECT_NE(cloneElements({a})[0].groupId(), copies[0].groupId());
}

}  // namespace
}  // namespace plenk
