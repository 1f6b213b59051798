/*
 * Checks that Element readers fall back to defaults on wrongly typed values, that non-object JSON
 * is kept but reads as empty, that with and without return new elements while keeping member
 * order, and that each Field name maps back to its Field.
 */
#include <gtest/gtest.h>

#include "editor/model/Element.h"
#include "platform/json/JsonReader.h"

namespace plenk {
namespace {

Element parse(const char* text) { return Element(*parseJson(text)); }

TEST(Element, WrongTypesReadAsDefaults) {
  // Each reader falls back per value: a non-number x or y reads as 0 or the given default, a bad
  // point keeps its place as zeros, a missing coordinate reads 0, and a non-number pressure reads
  // as 0.5.
  Element e = parse(R"({"x":"12","y":null,"type":7,"points":[[1,"a"],"x",[3]],"pressures":["p",0.25]})");
  EXPECT_EQ(e.x(), 0);
  EXPECT_EQ(e.number(Field::Y, 5), 5);
  EXPECT_EQ(e.type(), "");
  EXPECT_EQ(e.string(Field::FontFamily, "dflt"), "dflt");
  std::vector<Point> pts = e.points();
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts[0], (Point{1, 0}));
  EXPECT_EQ(pts[1], (Point{0, 0}));
  EXPECT_EQ(pts[2], (Point{3, 0}));
  EXPECT_EQ(e.pressures(), (std::vector<double>{0.5, 0.25}));
}

TEST(Element, NonObjectEntriesAreKeptAndReadEmpty) {
  Element e(Json(42));
  EXPECT_FALSE(e.isRecord());
  EXPECT_EQ(e.id(), "");
  EXPECT_TRUE(e.points().empty());
  EXPECT_EQ(e.json(), Json(42));
}

TEST(Element, PatchReplacesInPlaceAndAppendsNewFields) {
  Element e = parse(R"({"id":"a","zeta":1,"x":1,"y":2})");
  // Patching replaces x where it stands and appends new keys, giving id, zeta, x, y, label,
  // custom.
  Element f = e.with({{Field::X, 5}, {Field::Label, "hi"}}).with("custom", true);
  const JsonObject& m = f.json().asObject();
  ASSERT_EQ(m.size(), 6u);
  EXPECT_EQ(m[1].key, "zeta");
  EXPECT_EQ(m[2].key, "x");
  EXPECT_EQ(f.x(), 5);
  EXPECT_EQ(m[4].key, "label");
  EXPECT_EQ(m[5].key, "custom");
  EXPECT_EQ(e.x(), 1);  // the original stays as it was
  EXPECT_EQ(f.get("custom"), Json(true));
  // Removing label leaves the other five members.
  EXPECT_EQ(f.without(Field::Label).json().size(), 5u);
}

}  // namespace
}  // namespace plenk

namespace plenk {
namespace {

TEST(Field, EveryNameMapsBackToItsField) {
  for (int i = 0; i < kFieldCount; ++i) {
    const auto f = static_cast<Field>(i);
    EXPECT_EQ(fieldFromName(fieldName(f)), f) << fieldName(f);
  }
  // Lookup is case-sensitive, and the empty name matches no field.
  EXPECT_FALSE(fieldFromName("Type").has_value());
  EXPECT_FALSE(fieldFromName("").has_value());
}

}  // namespace
}  // namespace plenk
