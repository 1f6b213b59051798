/*
 * Exercises the JSON layer: appendJsonNumber and appendJsonString append text pieces, writeJson
 * lays out a Json tree in pretty or compact style, parseJson reads text into a Result<Json> whose
 * error() carries a message ending in "(at offset N)", and firstInvalidUtf8 locates bad encoding.
 * Round trips tie writer and reader together, since written numbers must read back bit for bit and
 * written documents must reproduce the parsed text exactly. The reader tests cover string scanning
 * at every alignment, string sharing past its bound, large arrays whose faults must report what a
 * small text reports, nesting depth, number range, surrogates, the byte-order mark and a broad
 * accept and refuse corpus. The value tests check accessors that tolerate the wrong kind and
 * editing that returns new values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace plenk {
namespace {

// Wraps the appending writer so each case can compare a fresh string.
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
  // NaN and infinity have no JSON form and become null, and negative zero loses its sign. Plain
  // notation holds up to 123456789012345680000 but 1e21 switches to an exponent, while 0.000001
  // stays plain and 1.5e-7 does not.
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
  // Each value must come back exactly equal, not merely near, so the writer may never drop a digit
  // a double needs; 9007199254740993.0 lies past 2^53 and is stored as a neighbouring double,
  // which must survive too.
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
  // Pretty style indents two spaces per level and puts ": " after keys, yet empty containers stay
  // on one line as [] and {}.
  EXPECT_EQ(writeJson(v), "{\n  \"a\": [\n    1,\n    [],\n    {}\n  ],\n  \"b\": null\n}");
  EXPECT_EQ(writeJson(v, JsonStyle::Compact), "{\"a\":[1,[],{}],\"b\":null}");
}

TEST(JsonReader, KeepsKeyOrderAndReproducesTheText) {
  const std::string text = "{\n  \"z\": 1,\n  \"a\": [\n    \"x\",\n    true,\n    false\n  ],\n  \"m\": {}\n}";
  auto parsed = parseJson(text);
  ASSERT_TRUE(parsed.ok());
  // The first key is "z", so objects keep the order of the text rather than sorting, which is what
  // lets the written text match byte for byte.
  EXPECT_EQ(parsed->asObject()[0].key, "z");
  EXPECT_EQ(writeJson(*parsed), text);
}

// Short strings are shared while they are read, up to a bound; every value
// past the bound, new or repeated, must still read back as written.
TEST(JsonReader, ReadsEveryStringWhenManyDifferentOnesAreShort) {
  std::string text = "[";
  std::vector<std::string> expected;
  for (int i = 0; i < 6000; ++i) {
    // Every third value is the same string, "#1e1e1e" followed by 0, and the others are distinct
    // ids, so repeats and new strings both keep arriving after any sharing bound fills.
    expected.push_back((i % 3 == 0 ? "#1e1e1e" : "id") + std::to_string(i % 3 == 0 ? 0 : i));
    text += (i ? ",\"" : "\"") + expected.back() + "\"";
  }
  text += "]";
  auto parsed = parseJson(text);
  ASSERT_TRUE(parsed.ok());
  ASSERT_EQ(parsed->asArray().size(), expected.size());
  // The index is printed so a failure points at the first string that read back wrong.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(parsed->asArray()[i].asString(), expected[i]) << i;
}

TEST(JsonReader, LongTextEndsWhereItsQuoteEscapeOrControlCharacterStands) {
  // Long plain text is passed over in steps of several bytes: whatever ends
  // or interrupts it is found at every place within such a step, and text
  // with bytes just either side of the ones that matter runs on.
  for (std::size_t at = 0; at < 24; ++at) {
    // Positions 0 through 23 place the interesting byte at each offset a multi-byte step can take,
    // and the 17 bytes after it keep the text running past the step.
    const std::string before(at, 'x');
    const std::string after(17, 'y');
    const auto closed = parseJson("\"" + before + "\"");
    ASSERT_TRUE(closed.ok()) << at;
    EXPECT_EQ(closed->asString(), before);
    const auto escaped = parseJson("\"" + before + "\\n" + after + "\"");
    ASSERT_TRUE(escaped.ok()) << at;
    EXPECT_EQ(escaped->asString(), before + "\n" + after);
    const auto control = parseJson("\"" + before + "\t" + after + "\"");
    ASSERT_FALSE(control.ok()) << at;
    // The raw tab follows the opening quote and at letters, so its offset is at + 1; for at = 5
    // the quote is at 0, the x's at 1 to 5 and the tab at 6.
    EXPECT_NE(control.error().find("offset " + std::to_string(at + 1) + ")"), std::string::npos) << control.error();
    const auto unclosed = parseJson("\"" + before + after);
    // With no closing quote the scan must reach the end of the text and fail rather than read past
    // it.
    EXPECT_FALSE(unclosed.ok()) << at;
    // Space, ! and # sit on either side of the quote's byte value and [ and ] on either side of
    // the backslash's, and these, along with 0x7f and a two-byte sequence above ASCII, must all be
    // kept as plain text.
    const std::string runOn = before + " !#[]^_~\x7f\xc3\xa9" + after;
    const auto quiet = parseJson("\"" + runOn + "\"");
    ASSERT_TRUE(quiet.ok()) << at;
    EXPECT_EQ(quiet->asString(), runOn);
  }
}

TEST(JsonReader, RefusesBadInputWithAMessage) {
  // The cases cover empty input, an unclosed object, a trailing comma, a missing colon, a cut-off
  // literal, two values, NaN and junk after a number; every message must name an offset.
  const char* bad[] = {"", "{", "[1,]", "{\"a\" 1}", "nul", "1 2", "NaN", "[1e400x]"};
  for (const char* text : bad) {
    auto parsed = parseJson(text);
    EXPECT_FALSE(parsed.ok()) << text;
    if (!parsed.ok()) {
      EXPECT_NE(parsed.error().find("offset"), std::string::npos) << parsed.error();
    }
  }
  EXPECT_FALSE(parseJson(std::string("\"\xff\"")).ok());  // not UTF-8
}

// Items that look like ends of strings, arrays and objects, in the compact
// form the writer gives, so that a text of them reads back to itself.
std::string trickyItems(std::size_t bytes, int seed) {
  // Formats for snprintf; %d takes the item counter where present. Each is written compactly, with
  // brackets, braces, commas and escaped quotes or backslashes inside strings, so a scanner that
  // stops at them without honouring escapes will go wrong. The second entry is two array items,
  // not one.
  static const char* const kItems[] = {
      R"({"id":"m%d","text":"a \"quoted\" [x], {y}","n":[1,2,{"k":null}]})",
      R"("ends in a backslash \\","also \\\" here %d")",
      R"([[],{},"]","}",",",-0.5,12345678,true,false])",
      R"({"deep":[[[[{"a":["%d"]}]]]],"":"é"})",
  };
  std::string text;
  char item[256];
  // Items are added until the text reaches at least the requested size, so it ends slightly past
  // it on an item boundary.
  for (int i = 0; text.size() < bytes; ++i) {
    if (!text.empty()) text += ',';
    // The seed shifts which format starts the rotation, so the two texts of one test differ in
    // order.
    std::snprintf(item, sizeof item, kItems[(i + seed) % 4], i);
    text += item;
  }
  return text;
}

std::size_t offsetIn(const std::string& message) {
  // Eleven is the length of "(at offset "; stoul reads the digits and stops at the closing
  // parenthesis, and npos comes back when a message has no offset.
  const std::size_t at = message.rfind("(at offset ");
  return at == std::string::npos ? std::string::npos : std::stoul(message.substr(at + 11));
}

// A large array is read in parts side by side: well-formed, it reads as one
// piece would; a fault anywhere in it, wherever the parts are cut, gets the
// message and offset of the fault read alone.
TEST(JsonReader, ALargeArrayReadsAsAWholeWhereverItsFaultLies) {
  // About 1.2 million bytes in the writer's compact form, so writing the parsed tree must give
  // back exactly the same text.
  const std::string whole = "[" + trickyItems(1'200'000, 1) + "]";
  const Result<Json> read = parseJson(whole);
  ASSERT_TRUE(read.ok()) << read.error();
  std::string written;
  writeJson(*read, JsonStyle::Compact, written);
  EXPECT_EQ(written, whole);
  // The same array as an object value checks that reading it works inside an object too, not only
  // at the top level.
  EXPECT_EQ(writeJson(*parseJson("{\"a\":" + whole + "}"), JsonStyle::Compact), "{\"a\":" + whole + "}");

  // Faults whose message stands where they do whatever follows, and faults
  // that run on into the text after them (an open string).
  struct Fault {
    std::string text;
    // True where the message and offset depend only on the fault itself; false for open strings
    // that swallow whatever follows, where only the failure is checked.
    bool local;
  };
  const Fault faults[] = {
      {"[1}", true},
      {"{\"a\":1]", true},
      {"[1,]", true},
      {"1,,2", true},
      {"1 2", true},
      {"tru", true},
      {"\"bad \\x escape\"", true},
      {"\"tab\tinside\"", true},
      {std::string("\"nul\0\"", 6), true},
      {std::string(1001, '[') + std::string(1001, ']'), true},
      {"]", true},
      {"}", true},
      {"\"open", false},
      {"\"stray\" \"", false},
      {"[\"\\\"]", false},
  };
  const std::string fill = trickyItems(1'200'000, 0);
  for (const Fault& fault : faults) {
    // Expected results come from the fault between two zeros in a small array, so it is read the
    // same way as when it is placed inside the large one.
    const std::string alone = "[0," + fault.text + ",0]";
    const Result<Json> small = parseJson(alone);
    ASSERT_FALSE(small.ok()) << fault.text;
    // The message without its offset, since the offset differs between the small and large texts.
    const std::string message = small.error().substr(0, small.error().rfind(" (at offset"));
    for (const double where : {0.1, 0.5, 0.9}) {
      // Faults go in at roughly 10%, 50% and 90% of the fill, and the search moves forward to the
      // comma before the next object item so the insertion falls between items.
      const std::size_t before = static_cast<std::size_t>(static_cast<double>(fill.size()) * where);
      const std::size_t cut = fill.find(",{\"id\"", before);
      ASSERT_NE(cut, std::string::npos);
      // The fault text starts at offset 3 in the small text and at cut + 4 here, a shift of cut +
      // 1; with cut = 1000 that is 3 against 1004.
      const std::string large = "[" + fill.substr(0, cut) + ",0," + fault.text + ",0" + fill.substr(cut) + "]";
      const Result<Json> big = parseJson(large);
      ASSERT_FALSE(big.ok()) << fault.text << " at " << where;
      // Open strings only have to fail; their message depends on the text that follows them.
      if (!fault.local) continue;
      EXPECT_EQ(big.error().substr(0, big.error().rfind(" (at offset")), message) << fault.text << " at " << where;
      EXPECT_EQ(offsetIn(big.error()), offsetIn(small.error()) + cut + 1) << fault.text << " at " << where;
    }
  }
}

TEST(JsonReader, SurvivesDeepNesting) {
  // 100000 levels must fail with a message rather than exhaust the stack, while 500 levels must
  // still be read; the exact limit lies between these.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  auto parsed = parseJson(deep);
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.error().find("nested too deeply"), std::string::npos);
  const std::string fine = std::string(500, '[') + std::string(500, ']');
  EXPECT_TRUE(parseJson(fine).ok());
}

TEST(JsonValue, AccessorsNeverThrowOnTheWrongKind) {
  // A string asked for a number gives the supplied default 7, and indexing it by key or position
  // gives null instead of throwing.
  Json s("text");
  EXPECT_EQ(s.asNumber(7), 7);
  EXPECT_TRUE(s.asArray().empty());
  EXPECT_TRUE(s["key"].isNull());
  EXPECT_TRUE(s[3].isNull());
  EXPECT_EQ(Json(3.0).asString(), "");
  // asString on a number gives an empty string, while stringOr gives its fallback.
  EXPECT_EQ(Json(3.0).stringOr("d"), "d");
}

TEST(JsonValue, WithReplacesInPlaceAndAppendsNewKeys) {
  auto v = Json::object({{"a", 1}, {"b", 2}});
  // with returns a new value: replacing "a" keeps it first and the new key "c" goes at the end,
  // index 2.
  auto w = v.with("a", 5).with("c", 3);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w.asObject()[0].key, "a");
  EXPECT_EQ(w["a"].asNumber(), 5);
  EXPECT_EQ(w.asObject()[2].key, "c");
  EXPECT_EQ(v["a"].asNumber(), 1);  // the original is untouched
  // without drops the key from a copy, leaving two of the three entries.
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
  // npos stands for text that is valid throughout.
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
  // The result is the offset where the first bad sequence starts, so the cut-short case reports 8,
  // the start of the incomplete sequence, not its end.
  for (const Case& c : cases) EXPECT_EQ(firstInvalidUtf8(c.text), c.bad) << c.text;
}

TEST(JsonReader, ReadsNumbersLikeDoubles) {
  struct Case {
    std::string text;
    double value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Out-of-range numbers are accepted, never errors: too large reads as infinity and too small as
  // zero. The mantissa and exponent are weighed together: 1e-20 times 1e330 is 1e310 and so
  // infinite, and 1e-401 times 1e10 is still zero. Exponents with more than 20 digits are read
  // without error. The "-0" case cannot tell signed zeros apart, since -0.0 equals 0.
  const Case cases[] = {
      {"1e-400", 0},
      {"-0", 0},
      {"0.1", 0.1},
      {"1E5", 1e5},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      // Beyond a double's range: too large reads as infinite, too small as zero.
      {"1e400", inf},
      {"-1e400", -inf},
      {"1.5E+309", inf},
      {"-123456789e305", -inf},
      {"0.00000000000000000001e330", inf},
      {"1" + std::string(400, '0'), inf},
      {"1e99999999999999999999999", inf},
      {"-1e-400", 0},
      {"0." + std::string(400, '0') + "1e+10", 0},
      {"12345e-99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    auto parsed = parseJson(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
    EXPECT_EQ(parsed->asNumber(), c.value) << c.text;
  }
}

TEST(JsonReader, ReadsLoneSurrogatesAsReplacementCharacters) {
  // U+FFFD, the replacement character, in UTF-8.
  const std::string fffd = "\xEF\xBF\xBD";
  // A high surrogate followed by anything but a low one is replaced, and the following escape is
  // then read on its own, so a lone high before a valid pair gives one replacement and then the
  // pair's code point.
  const std::pair<const char*, std::string> cases[] = {
      {R"("\ud83d")", fffd},                              // high without low
      {R"("\ude00")", fffd},                              // low without high
      {R"("a\ud83db")", "a" + fffd + "b"},
      {R"("\ud83d\ud83d\ude00")", fffd + "\xF0\x9F\x98\x80"},  // lone high, then a pair
      {R"("\ud83d\u0041")", fffd + "A"},                 // the next escape read on its own
      {R"("\ude00\ud83d")", fffd + fffd},                // the wrong order: two lone halves
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},          // a pair stays one code point
      {R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& [text, expected] : cases) {
    auto parsed = parseJson(text);
    ASSERT_TRUE(parsed.ok()) << text << ": " << parsed.error();
    EXPECT_EQ(parsed->asString(), expected) << text;
    // Keys read the same way.
    auto object = parseJson(std::string("{") + text + ":1}");
    ASSERT_TRUE(object.ok()) << text;
    EXPECT_EQ(object->asObject()[0].key, expected) << text;
  }
  // A bad escape after a lone high surrogate is still an error.
  EXPECT_FALSE(parseJson(R"("\ud800\u")").ok());
  EXPECT_FALSE(parseJson(R"("\ud800\u1x")").ok());
  EXPECT_FALSE(parseJson(R"("\uD800\uD800\x")").ok());
}

TEST(JsonReader, SkipsALeadingByteOrderMark) {
  const std::string bom = "\xEF\xBB\xBF";
  auto parsed = parseJson(bom + "{\"a\": [1, \"\xC3\xA9\"]}");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(writeJson(*parsed, JsonStyle::Compact), "{\"a\":[1,\"\xC3\xA9\"]}");
  // Whitespace may follow the mark before the value.
  EXPECT_TRUE(parseJson(bom + " 7 ").ok());
  // Only one mark, only at the very start, and never in place of a value.
  const std::string refused[] = {bom, bom + bom + "{}", " " + bom + "{}", "\xEF\xBB{}", "[" + bom + "1]"};
  for (const std::string& text : refused) EXPECT_FALSE(parseJson(text).ok()) << text;
  // Offsets in messages count the mark's bytes.
  auto bad = parseJson(bom + "[1,]");
  ASSERT_FALSE(bad.ok());
  // The mark occupies offsets 0 to 2, and "[1," occupies 3 to 5, so the stray ']' is reported at
  // 6.
  EXPECT_NE(bad.error().find("(at offset 6)"), std::string::npos) << bad.error();
}

}  // namespace
}  // namespace plenk

namespace plenk {
namespace {

// Cases in the manner of the public JSON parsing test suite: texts every
// reader must accept, texts every reader must refuse, and the texts where
// readers differ and this one follows what other writers produce.
TEST(JsonReader, AcceptsAndRefusesLikeTheCommonTestSuite) {
  // Duplicate keys are accepted, as are lone surrogates, out-of-range numbers, long exponents and
  // a leading mark, all of which the tests above pin down.
  const std::string accepted[] = {
      "[[]   ]", "[\"\"]", "[]", "[\"a\"]", "[false]", "[null, 1, \"1\", {}]", "[null]", "[1\n]",
      " [1]", "[1,null,null,null,2]", "[2] ", "[123e65]", "[0e+1]", "[0e1]", "[ 4]", "[-0.000000000000000000000000000000000000000000000000000000000000000000000000000001]\n",
      "[20e1]", "[-0]", "[-123]", "[-1]", "[1E22]", "[1E-2]", "[1E+2]", "[123e45]", "[123.456e78]",
      "[1e-2]", "[1e+2]", "[123]", "[123.456789]", "{\"asd\":\"sdf\", \"dfg\":\"fgh\"}",
      "{\"a\":\"b\",\"a\":\"c\"}", "{\"a\":\"b\",\"a\":\"b\"}", "{}", "{\"\":0}", "{\"foo\\u0000bar\": 42}",
      "{ \"min\": -1.0e+28, \"max\": 1.0e+28 }", "[\"\\u0060\\u012a\\u12AB\"]", "[\"\\uD801\\udc37\"]",
      "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]", "[\"\\\\u0000\"]", "[\"\\\"\"]", "[\"a/*b*/c/*d//e\"]",
      "[\"\\\\a\"]", "[\"\\\\n\"]", "[\"\\u0012\"]", "[\"\\uFFFF\"]", "[\"asd\"]", "[ \"asd\"]",
      "[\"\\uDBFF\\uDFFF\"]", "[\"new\\u00A0line\"]", "[\"\xF4\x8F\xBF\xBF\"]", "[\"\xEF\xBF\xBF\"]",
      "[\"\\u0000\"]", "[\"\\u002c\"]", "[\"\xCF\x80\"]", "[\"asd \"]", "\" \"", "[\"\\uD834\\uDd1e\"]",
      "[\"\\u0821\"]", "[\"\\u0123\"]", "[\"\xE2\x80\xA8\"]", "[\"\xE2\x80\xA9\"]", "[\"\\u0061\\u30af\\u30EA\\u30b9\"]",
      "[\"\\uA66D\"]", "[\"\\u005C\"]", "[\"\xE2\x8D\x82\xE3\x88\xB4\xE2\x8D\x82\"]", "[\"\\uDBFF\\uDFFE\"]",
      "[\"\\u200B\"]", "[\"\\u2064\"]", "[\"\\uFDD0\"]", "[\"\\u0022\"]", "[\"\\\\u0000\"]", "false", "42",
      "-0.1", "null", "\"asd\"", "true", "\"\"", "[\"a\"]\n", "[true]", " [] ", "[1e1]", "[1.0e+308]",
      // Where readers differ: lone surrogates, numbers out of range, a byte-order mark.
      "[\"\\uD800\"]", "[\"\\uDADA\"]", "[\"\\uDd1ea\"]", "[\"\\uD800\\uD800\\n\"]", "[\"\\ud800abc\"]",
      "[\"\\uD888\\u1234\"]", "[\"\\uDFAA\"]", "[1.5e+9999]", "[-1.5e+9999]", "[-1e+9999]",
      "[1e+999999999]", "[123123e100000]", "[-123123e100000]", "[1.0e-400]", "[-1.0e-400]",
      "[0." + std::string(400, '0') + "1]", "\xEF\xBB\xBF{}",
      "[100000000000000000000]", "[-237462374673276894279832749832423479823246327846]",
  };
  for (const std::string& text : accepted) {
    const auto parsed = parseJson(text);
    // The error is printed so an unexpected refusal shows where the reader stopped.
    EXPECT_TRUE(parsed.ok()) << text << ": " << parsed.error();
  }
  // Includes comments, single quotes, leading zeros, bare dots, hexadecimal, named infinities,
  // trailing text, raw control characters, bad escapes, NUL bytes and invalid UTF-8.
  const std::string refused[] = {
      "[1 true]", "[a\xC3\xA5]", "[\"\": 1]", "[\"\"],", "[,1]", "[1,,2]", "[\"x\",,]", "[\"x\"]]",
      "[\"\",]", "[\"x\"", "[x", "[3[4]]", "[\xFF]", "[1:2]", "[,]", "[-]", "[   , \"\"]", "[\"a\",\n4\n,1,",
      "[1,]", "[1,,]", "[\"\va\"\\f]", "[*]", "[\"\"", "[1,", "[1,\n1\n,1", "[{}", "[fals]", "[nul]",
      "[tru]", "[++1234]", "[+1]", "[+Inf]", "[-01]", "[-1.0.]", "[-2.]", "[-NaN]", "[.-1]",
      "[.2e-3]", "[0.1.2]", "[0.3e+]", "[0.3e]", "[0.e1]", "[0E+]", "[0E]", "[0e+]", "[0e]", "[1.0e+]",
      "[1.0e-]", "[1.0e]", "[1 000.0]", "[1eE2]", "[2.e+3]", "[2.e-3]", "[2.e3]", "[9.e+]", "[Inf]", "[NaN]",
      "[\xEF\xBC\x91]", "[1+2]", "[0x1]", "[0x42]", "[Infinity]", "[0e+-1]", "[-123.123foo]", "[123\xC3\xA5]",
      "[1e1\xC3\xA5]", "[0\xC3\xA5]", "[-Infinity]", "[-foo]", "[- 1]", "[-012]", "[-.123]", "[-1x]", "[1ea]",
      "[1.]", "[.123]", "[1.2a-3]", "[1.8011670033376514H-308]", "[012]", "[\"x\", truth]", "{[: \"x\"}\n",
      "{\"x\", null}", "{\"x\"::\"b\"}", "{\"\xC2\x99\"}", "{\"a\" b}", "{key: 'value'}",
      "{\"a\" \"b\"}", "{:\"b\"}", "{\"a\" b}", "{\"a\":\"a\" 123}", "{\"a\":", "{\"a\" ", "{\"a\"",
      "{1:1}", "{9999E9999:1}", "{null:null,null:null}", "{\"id\":0,,,,,}", "{'a':0}", "{\"id\":0,}",
      "{\"a\":\"b\"}/**/", "{\"a\":\"b\"}/**//", "{\"a\":\"b\"}//", "{\"a\":\"b\"}/", "{\"a\":\"b\",,\"c\":\"d\"}",
      "{a: \"b\"}", "{\"a\":\"a", "{ \"foo\" : \"bar\", \"a\" }", "{\"a\":\"b\"}#", " ", "[\"\\uD800\\\"]",
      "[\"\\uD800\\u\"]", "[\"\\uD800\\u1\"]", "[\"\\uD800\\u1x\"]", "[\xC3\xA9]", "[\"\\x00\"]", "[\"\\\\\\\"]",
      "[\"\\\t\"]", "[\"\\\xF0\x9F\x8C\x80\"]", "[\"\\\"]", "[\"\\u00A\"]", "[\"\\uD834\\uDd\"]",
      "[\"\\uD800\\uD800\\x\"]", "[\"\\u\xC3\xA5\"]", "[\"\\a\"]", "[\"\\uqqqq\"]", "[\"\\\xC3\xA5\"]",
      "[\\u0020\"asd\"]", "[\\n]", "\"", "['single quote']", "abc", "[\"\\",
      "[\"new\nline\"]", "[\"\t\"]", "\"\\UA66D\"", "\"\"x", "[\"\xE2\x81\xA0\"\xE2\x81\xA0]",
      "<.>", "[<null>]", "[1]x", "[1]]", "[\"asd]", "a\xC3\xA5", "[True]", "1]", "{\"x\": true,",
      "[][]", "]", "\xEF\xBB{}", "[\xA5]", "[\xE2\x88]", "\xEF\xBB\xBF", "<null>", "[", "[\x0C]", "[\"a\\x00\"]",
      "[{", "[\"a", "[\"a\"", "{", "{\"asd\":\"asd\"", "{\"asd\"", "[\"\\u00", "[\"\\uD8", "[\"\\uD800\\uD",
      "\xEF\xBB\xBF", "{\"\xB9\":\"0\",}", "[\"\\uD800\\uD800\\u\"]",
      // Texts with a NUL byte.
      std::string(1, '\0'), std::string("[\"a\0a\"]", 7), std::string("123\0", 4),
      std::string("[1]\0", 4), std::string("{\"a\":\"b\"}\0", 10),
      "\"\xED\xA0\x80\"", "[\"\xED\xBF\xBF\"]", "[\"\xF4\xBF\xBF\xBF\"]", "[\"\xC0\xAF\"]", "[\"\xE0\x80\xAF\"]",
      "[\"\xFC\x80\x80\x80\x80\x80\"]", "[\"\x81\"]", "[\"\xE9\"]", "[\"\xFF\"]", "[\"\xF0\x8F\xBF\xBF\"]",
  };
  for (const std::string& text : refused) {
    const auto parsed = parseJson(text);
    // Each text is printed on failure so the wrongly accepted one is named.
    EXPECT_FALSE(parsed.ok()) << text;
  }
}

}  // namespace
}  // namespace plenk
