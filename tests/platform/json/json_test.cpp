#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/json/Json.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace plenk {
namespace {

std::string num(double v) {
  std::string out;
  appendJsonNumber(v, out);
  return out;
}

TEST(JsonNumber, WritesTheShortestFormThatReadsBack) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-42, "-42"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.5e-7, "1.5e-7"},
      {0.000001, "0.000001"},
      {123456789012345680000.0, "123456789012345680000"},
      {1e21, "1e+21"},
      {1.25e25, "1.25e+25"},
      {2147483647, "2147483647"},
      {-3.75, "-3.75"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(num(c.value), c.text) << c.text;
}

TEST(JsonNumber, RoundTripsThroughTheReader) {
  const double values[] = {0.1, 1.0 / 3, 123.456e-10, 9007199254740993.0, 6.02214076e23, -1e-300};
  for (double v : values) {
    auto parsed = parseJson(num(v));
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed->asNumber(), v);
  }
}

TEST(JsonString, EscapesOnlyWhatMustBeEscaped) {
  std::string out;
  appendJsonString("a\"b\\c\n\t\x01\x1f/é€😀\x7f", out);
  EXPECT_EQ(out, "\"a\\\"b\\\\c\\n\\t\\u0001\\u001f/é€😀\x7f\"");
}

TEST(JsonWriter, PrettyLayoutUsesTwoSpacesAndBareEmptyContainers) {
  auto v = Json::object({{"a", Json::array({1, Json::array({}), Json::object({})})}, {"b", nullptr}});
  EXPECT_EQ(writeJson(v), "{\n  \"a\": [\n    1,\n    [],\n    {}\n  ],\n  \"b\": null\n}");
  EXPECT_EQ(writeJson(v, JsonStyle::Compact), "{\"a\":[1,[],{}],\"b\":null}");
}

TEST(JsonReader, KeepsKeyOrderAndReproducesTheText) {
  const std::string text = "{\n  \"z\": 1,\n  \"a\": [\n    \"x\",\n    true,\n    false\n  ],\n  \"m\": {}\n}";
  auto parsed = parseJson(text);
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed->asObject()[0].key, "z");
  EXPECT_EQ(writeJson(*parsed), text);
}

TEST(JsonReader, RefusesBadInputWithAMessage) {
  const char* bad[] = {"", "{", "[1,]", "{\"a\" 1}", "nul", "1 2", "\"\\ud800\"", "NaN", "[1e400x]"};
  for (const char* text : bad) {
    auto parsed = parseJson(text);
    EXPECT_FALSE(parsed.ok()) << text;
    if (!parsed.ok()) {
      EXPECT_NE(parsed.error().find("offset"), std::string::npos) << parsed.error();
    }
  }
  EXPECT_FALSE(parseJson(std::string("\"\xff\"")).ok());  // not UTF-8
}

TEST(JsonReader, SurvivesDeepNesting) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  auto parsed = parseJson(deep);
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.error().find("nested too deeply"), std::string::npos);
  const std::string fine = std::string(500, '[') + std::string(500, ']');
  EXPECT_TRUE(parseJson(fine).ok());
}

TEST(JsonValue, AccessorsNeverThrowOnTheWrongKind) {
  Json s("text");
  EXPECT_EQ(s.asNumber(7), 7);
  EXPECT_TRUE(s.asArray().empty());
  EXPECT_TRUE(s["key"].isNull());
  EXPECT_TRUE(s[3].isNull());
  EXPECT_EQ(Json(3.0).asString(), "");
  EXPECT_EQ(Json(3.0).stringOr("d"), "d");
}

TEST(JsonValue, WithReplacesInPlaceAndAppendsNewKeys) {
  auto v = Json::object({{"a", 1}, {"b", 2}});
  auto w = v.with("a", 5).with("c", 3);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w.asObject()[0].key, "a");
  EXPECT_EQ(w["a"].asNumber(), 5);
  EXPECT_EQ(w.asObject()[2].key, "c");
  EXPECT_EQ(v["a"].asNumber(), 1);  // the original is untouched
  EXPECT_EQ(w.without("b").size(), 2u);
  EXPECT_NE(v, w);
  EXPECT_EQ(v, Json::object({{"a", 1}, {"b", 2}}));
}

}  // namespace
}  // namespace plenk

namespace plenk {
namespace {

TEST(JsonReader, ChecksUtf8) {
  struct Case {
    std::string text;
    std::size_t bad;
  };
  const std::size_t ok = std::string_view::npos;
  const Case cases[] = {
      {"plain ascii text that is long enough", ok},
      {"é€😀 mixed", ok},
      {"abc\xff", 3},
      {"\xc0\x80", 0},          // overlong NUL
      {"ab\xed\xa0\x80", 2},    // a surrogate
      {"\xf4\x90\x80\x80", 0},  // above U+10FFFF
      {"12345678\xe2\x82", 8},  // cut short
      {"\x80", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(firstInvalidUtf8(c.text), c.bad) << c.text;
}

TEST(JsonReader, ReadsNumbersLikeDoubles) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"1e-400", 0}, {"-0", 0},
                        {"0.1", 0.1},        {"1E5", 1e5},          {"123456789012345678901234567890", 1.2345678901234568e29}};
  for (const Case& c : cases) {
    auto parsed = parseJson(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text;
    EXPECT_EQ(parsed->asNumber(), c.value) << c.text;
  }
  EXPECT_FALSE(parseJson("1e400").ok());  // too big for a double: refused, never infinite
}

}  // namespace
}  // namespace plenk
