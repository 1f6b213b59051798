/*
 * Exercises parseDocument and serializeDocument together: a fixture that must round-trip byte for
 * byte, defaults filled in for missing or mistyped top-level fields, refusal of JSON that is not a
 * document, plain-text class methods turned into records, and thousands of randomly damaged copies
 * of the fixture. Fixtures come from the PLENK_TEST_FIXTURES directory through readFixture, and
 * each test that uses one asserts the text is non-empty before parsing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editor/model/Document.h"

namespace plenk {
namespace {

// Reads in binary so line endings are kept exactly; a file that fails to open yields an empty
// string rather than an error.
std::string readFixture(const char* name) {
  std::ifstream in(std::string(PLENK_TEST_FIXTURES) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Document, RoundTripsAFileByteForByte) {
  const std::string text = readFixture("mixed.plenk");
  ASSERT_FALSE(text.empty());
  auto doc = parseDocument(text);
  ASSERT_TRUE(doc.ok()) << doc.error();
  EXPECT_EQ(doc->diagramType.stringOr(""), "object");
  EXPECT_EQ(doc->erNotation, Json("chen"));
  EXPECT_EQ(doc->elements.size(), 3u);
  // Holds only if the fixture is already laid out exactly as the serializer writes.
  EXPECT_EQ(serializeDocument(*doc), text);
}

TEST(Document, AppliesDefaultsAndDropsUnknownTopLevelKeys) {
  struct Case {
    const char* text;
    const char* kind;
    std::size_t elements;
  };
  // An elements value that is an object or a number reads as an empty list; a null or absent
  // diagramType becomes freestyle while a string kind is kept; non-object entries in elements are
  // kept, so all four survive in the last case.
  const Case cases[] = {
      {R"({"type":"plenk"})", "freestyle", 0},
      {R"({"type":"plenk","version":2,"diagramType":null,"elements":{"a":1}})", "freestyle", 0},
      {R"({"type":"plenk","elements":5,"diagramType":"timeline","extra":true})", "timeline", 0},
      {R"({"type":"plenk","elements":[1,"x",null,{}],"appState":null})", "freestyle", 4},
  };
  for (const Case& c : cases) {
    auto doc = parseDocument(c.text);
    ASSERT_TRUE(doc.ok()) << c.text;
    EXPECT_EQ(doc->diagramType.stringOr(""), c.kind);
    EXPECT_EQ(doc->elements.size(), c.elements);
    EXPECT_EQ(doc->viewBackgroundColor, Json("#ffffff"));
    EXPECT_EQ(doc->erNotation, Json("crowsfoot"));
    const std::string out = serializeDocument(*doc);
    EXPECT_EQ(out.find("extra"), std::string::npos);
    // Version is written as 1 whatever the input held, including the 2 in the second case.
    EXPECT_NE(out.find("\"version\": 1,"), std::string::npos);
  }
  // The full expected text fixes key order, the two-space indent, the nesting of appState and the
  // absence of a trailing newline.
  EXPECT_EQ(serializeDocument(*parseDocument(R"({"type":"plenk"})")),
            "{\n  \"type\": \"plenk\",\n  \"version\": 1,\n  \"diagramType\": \"freestyle\",\n"
            "  \"elements\": [],\n  \"appState\": {\n    \"viewBackgroundColor\": \"#ffffff\",\n"
            "    \"erNotation\": \"crowsfoot\"\n  }\n}");
}

TEST(Document, RefusesWhatIsNotADocument) {
  // Each is valid JSON but not an object whose type is the string plenk; an empty object fails
  // because type is absent.
  const char* notDocs[] = {"null", "[]", "\"plenk\"", R"({"type":"plenklib"})", R"({"type":1})", "{}"};
  for (const char* text : notDocs) {
    auto doc = parseDocument(text);
    ASSERT_FALSE(doc.ok()) << text;
    EXPECT_EQ(doc.error(), "Not a valid .plenk document");
  }
  // Truncated JSON fails before the document check, so its message is something other than the
  // fixed one.
  auto broken = parseDocument("{\"type\":");
  ASSERT_FALSE(broken.ok());
  EXPECT_NE(broken.error(), "Not a valid .plenk document");
}

TEST(Document, TurnsPlainTextMethodsIntoRecords) {
  auto doc = parseDocument(
      R"J({"type":"plenk","elements":[{"type":"object","methods":["+ a()",{"text":"b()","abstract":true},3]},)J"
      R"J({"type":"entity","methods":["x"]}]})J");
  ASSERT_TRUE(doc.ok());
  // String entries in a class box's methods become records with a text key; records and other
  // values are left as they are.
  const Json& methods = doc->elements[0].get(Field::Methods);
  EXPECT_EQ(methods[0], Json::object({{"text", "+ a()"}}));
  EXPECT_EQ(methods[1], Json::object({{"text", "b()"}, {"abstract", true}}));
  EXPECT_EQ(methods[2], Json(3));
  EXPECT_EQ(doc->elements[1].get(Field::Methods)[0], Json("x"));  // only class boxes

  // A large list is made on every core, in order all the same.
  std::string text = R"J({"type":"plenk","elements":[)J";
  // Every element whose index is divisible by 3 is an entity, whose methods stay plain strings;
  // the others are class boxes whose method becomes a record.
  for (int i = 0; i < 9000; ++i) {
    text += (i ? "," : "") + std::string(R"J({"id":"e)J") + std::to_string(i) + R"J(","type":")J" +
            (i % 3 ? "object" : "entity") + R"J(","methods":["m"]})J";
  }
  text += "]}";
  const auto large = parseDocument(text);
  ASSERT_TRUE(large.ok());
  ASSERT_EQ(large->elements.size(), 9000u);
  for (int i = 0; i < 9000; ++i) {
    const Element& e = large->elements[static_cast<std::size_t>(i)];
    // Ids are checked by index, so any element dropped or moved when the work is split fails here.
    ASSERT_EQ(e.id(), "e" + std::to_string(i));
    EXPECT_EQ(e.get(Field::Methods)[0], i % 3 ? Json::object({{"text", "m"}}) : Json("m")) << i;
  }
}

}  // namespace
}  // namespace plenk

namespace plenk {
namespace {

// Damaged files must give an error or a document, never a crash: flip, drop
// and insert bytes of a real file many times over.
TEST(Document, SurvivesDamagedFiles) {
  const std::string original = readFixture("mixed.plenk");
  ASSERT_FALSE(original.empty());
  // A fixed seed makes the sequence, and so every one of the 3000 damaged texts, the same on each
  // run; returning state shifted right by 8 drops the low bits, which in a power-of-two linear
  // congruential generator repeat with short periods.
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  // JSON punctuation, digits, the letters of true, false and null, whitespace, a two-byte UTF-8
  // letter and the byte 0xFF, which never appears in valid UTF-8; sizeof noise - 1 leaves out the
  // terminating NUL.
  const char noise[] = "{}[]\",:\\0123456789eE+-.tfnul \n\xc3\xa9\xff";
  int parsed = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = original;
    const int edits = 1 + static_cast<int>(next() % 4);
    // Stops once erasing has emptied the text, since next() % text.size() would then divide by
    // zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = next() % text.size();
      switch (next() % 3) {
        case 0: text[at] = noise[next() % (sizeof noise - 1)]; break;
        // The count may run past the end; std::string::erase clamps it to what remains.
        case 1: text.erase(at, 1 + next() % 8); break;
        default: text.insert(at, 1, noise[next() % (sizeof noise - 1)]); break;
      }
    }
    auto doc = parseDocument(text);
    if (doc.ok()) {
      ++parsed;
      const std::string again = serializeDocument(*doc);
      // Whatever the parser accepts must serialize to text it accepts again.
      ASSERT_TRUE(parseDocument(again).ok());
    } else {
      EXPECT_FALSE(doc.error().empty());
    }
  }
  // At least one damaged text must still parse, so the success path is exercised as well as the
  // error path.
  EXPECT_GT(parsed, 0);
}

}  // namespace
}  // namespace plenk
