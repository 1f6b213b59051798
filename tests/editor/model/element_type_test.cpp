/*
 * Covers ElementType: names that map back to their type, a resolved type that follows the type
 * text through every way an Element is built, patched, merged or trimmed, the compile-time order
 * check rowsInTypeOrder that typeTable relies on, and rowFor lookups, including a value outside
 * the enum. Row and rowsInOrder build small tables whose row types equal their indices, and the
 * static_asserts feed them to rowsInTypeOrder in good and broken orders.
 */
#include <gtest/gtest.h>

#include "editor/model/Element.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/Style.h"
#include "editor/model/TypeTable.h"
#include "platform/json/JsonReader.h"

namespace plenk {
namespace {

Element parse(const char* text) { return Element(*parseJson(text)); }

TEST(ElementType, EveryNameMapsBackToItsType) {
  // Stops one short of kElementTypeCount, skipping Unknown, whose name is empty; kElementTypes
  // holds the names in enum order.
  for (std::size_t i = 0; i + 1 < kElementTypeCount; ++i) {
    const auto type = static_cast<ElementType>(i);
    EXPECT_EQ(elementTypeFromName(elementTypeName(type)), type) << elementTypeName(type);
    EXPECT_EQ(kElementTypes[i], elementTypeName(type));
  }
  EXPECT_EQ(elementTypeName(ElementType::Unknown), "");
  // Names match exactly: case, a shortened name, a trailing space or the word unknown all resolve
  // to Unknown.
  for (std::string_view odd : {"", "Rectangle", "mindnode", "rect", "rectangle ", "unknown"}) {
    EXPECT_EQ(elementTypeFromName(odd), ElementType::Unknown) << odd;
  }
}

// The resolved type follows the `type` text through every way a record is
// made and changed; an unknown name still rides along as text.
TEST(ElementType, KindFollowsTheTypeField) {
  struct Case {
    const char* name;
    Element element;
    ElementType kind;
    std::string_view typeText;
  };
  // with, merged and without return new elements, so every case below starts from these unchanged
  // originals.
  const Element box = parse(R"({"id":"a","type":"rectangle","x":1})");
  const Element odd = parse(R"({"id":"b","type":"hexagon"})");
  // A type that is not text reads as empty and Unknown; with the key doubled the first value
  // decides; a name no type owns, such as hexagon or cloud, resolves to Unknown yet keeps its
  // text; patches, merges and removals that leave type alone keep its kind.
  const Case cases[] = {
      {"read", box, ElementType::Rectangle, "rectangle"},
      {"unknown name", odd, ElementType::Unknown, "hexagon"},
      {"no type", parse(R"({"id":"c"})"), ElementType::Unknown, ""},
      {"type not text", parse(R"({"type":7})"), ElementType::Unknown, ""},
      {"first of doubled keys", Element(Json(JsonObject{{"type", "ellipse"}, {"type", "diamond"}})),
       ElementType::Ellipse, "ellipse"},
      {"not a record", Element(Json("rectangle")), ElementType::Unknown, ""},
      {"empty record", Element(), ElementType::Unknown, ""},
      {"other field patched", box.with(Field::X, 5), ElementType::Rectangle, "rectangle"},
      {"other field by name", box.with("custom", 1), ElementType::Rectangle, "rectangle"},
      {"type patched", box.with(Field::Type, "ellipse"), ElementType::Ellipse, "ellipse"},
      {"type patched by name", box.with("type", "note"), ElementType::Note, "note"},
      {"type patched to junk", box.with(Field::Type, 3), ElementType::Unknown, ""},
      {"patch list without type", box.with({{Field::X, 2}, {Field::Y, 3}}), ElementType::Rectangle, "rectangle"},
      {"patch list with type", box.with({{Field::X, 2}, {Field::Type, "path"}}), ElementType::Path, "path"},
      {"unknown gains a type", odd.with(Field::Type, "mindNode"), ElementType::MindNode, "mindNode"},
      {"merged without type", box.merged(Json::object({{"y", 4}})), ElementType::Rectangle, "rectangle"},
      {"merged with type", box.merged(Json::object({{"type", "arrow"}})), ElementType::Arrow, "arrow"},
      {"type added by merge", parse(R"({"id":"d"})").merged(Json::object({{"type", "draw"}})), ElementType::Draw,
       "draw"},
      {"type removed", box.without(Field::Type), ElementType::Unknown, ""},
      {"other field removed", box.without(Field::X), ElementType::Rectangle, "rectangle"},
      {"made by the factory", createElement("entity", 0, 0, Style{}), ElementType::Entity, "entity"},
      {"unknown made by the factory", createElement("cloud", 0, 0, Style{}), ElementType::Unknown, "cloud"},
  };
  // Kind and text are checked side by side, so after every change the resolved kind must agree
  // with the current text.
  for (const Case& c : cases) {
    EXPECT_EQ(c.element.elementType(), c.kind) << c.name;
    EXPECT_EQ(c.element.type(), c.typeText) << c.name;
  }
}

// A minimal table row: a type plus an int that tells rows apart.
struct Row {
  ElementType type;
  int value;
};

// Row i gets type i, and any index past the last type gets type 0, Rectangle, so a table longer
// than the enum is out of order; every value is 0.
template <std::size_t N>
constexpr std::array<Row, N> rowsInOrder() {
  std::array<Row, N> rows{};
  for (std::size_t i = 0; i < N; ++i) rows[i] = {static_cast<ElementType>(i < kElementTypeCount ? i : 0), 0};
  return rows;
}

// typeTable refuses these at compile time; the check it relies on must see them.
static_assert(rowsInTypeOrder(rowsInOrder<kElementTypeCount>()));
// One row short fails, so the check wants exactly one row per type, Unknown included.
static_assert(!rowsInTypeOrder(rowsInOrder<kElementTypeCount - 1>()));
// Swapping two neighbours breaks the order even though every type is still present.
static_assert(!rowsInTypeOrder([] {
  auto rows = rowsInOrder<kElementTypeCount>();
  std::swap(rows[2], rows[3]);
  return rows;
}()));
// A last row of Path instead of Unknown repeats Path and fails.
static_assert(!rowsInTypeOrder([] {
  auto rows = rowsInOrder<kElementTypeCount>();
  rows.back().type = ElementType::Path;
  return rows;
}()));

TEST(TypeTable, LooksUpTheRowOfEachType) {
  // All seventeen types in enum order, each value equal to its index, with Unknown last at 16.
  constexpr auto table = typeTable<Row>({
      {ElementType::Rectangle, 0}, {ElementType::Ellipse, 1},  {ElementType::Diamond, 2},
      {ElementType::Stadium, 3},   {ElementType::Parallelogram, 4}, {ElementType::Connector, 5},
      {ElementType::Text, 6},      {ElementType::Image, 7},    {ElementType::Note, 8},
      {ElementType::Line, 9},      {ElementType::Arrow, 10},   {ElementType::Draw, 11},
      {ElementType::Object, 12},   {ElementType::Entity, 13},  {ElementType::MindNode, 14},
      {ElementType::Path, 15},     {ElementType::Unknown, 16},
  });
  for (std::size_t i = 0; i < kElementTypeCount; ++i) {
    EXPECT_EQ(rowFor(table, static_cast<ElementType>(i)).value, static_cast<int>(i));
  }
  // A value outside the enum (a corrupt byte) reads as the Unknown row.
  EXPECT_EQ(rowFor(table, static_cast<ElementType>(200)).value, 16);
}

}  // namespace
}  // namespace plenk
