#include <gtest/gtest.h>

#include "host/PathText.h"

namespace plenk {
namespace {

namespace fs = std::filesystem;

struct ExtensionCase {
  const char* path;
  const char* extension;  // nullptr: none
  bool diagram;
  bool library;
};

TEST(PathText, ExtensionOfTheLastComponent) {
  const ExtensionCase cases[] = {
      {"plan.plenk", "plenk", true, false},
      {"/work/A.PLENK", "PLENK", true, false},
      {"a.b.plenk", "plenk", true, false},
      {"shapes.PlenkLib", "PlenkLib", false, true},
      {".plenk", nullptr, false, false},  // a leading dot starts no extension
      {".hidden.plenk", "plenk", true, false},
      {"..", nullptr, false, false},
      {"dir.plenk/..", nullptr, false, false},
      {"name", nullptr, false, false},
      {"name.", "", false, false},
      {"folder.plenk/", "plenk", true, false},  // a trailing separator is no component
      {"plan.plenk.txt", "txt", false, false},
      {"plan.plenkl", "plenkl", false, false},
      {"x.pl\xC3\xA9nk", "pl\xC3\xA9nk", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto extension = fileExtension(pathFromText(c.path));
    ASSERT_EQ(extension.has_value(), c.extension != nullptr);
    if (c.extension) {
      EXPECT_EQ(*extension, c.extension);
    }
    EXPECT_EQ(isDiagramPath(pathFromText(c.path)), c.diagram);
    EXPECT_EQ(isLibraryPath(pathFromText(c.path)), c.library);
  }
}

#ifndef _WIN32
TEST(PathText, ExtensionThatIsNotUnicodeIsNotRecognised) {
  EXPECT_FALSE(fileExtension(std::filesystem::path("a.plen\xFF")).has_value());
  // Only the extension has to be valid text.
  EXPECT_TRUE(isDiagramPath(std::filesystem::path("\xFF.plenk")));
}

TEST(PathText, NativeNamesRoundTripThroughTheirText) {
  // bytes of a name, its readable form
  const std::pair<std::string, std::string> cases[] = {
      {"caf\xC3\xA9.plenk", "caf\xC3\xA9.plenk"},     // valid text is itself
      {"caf\xE9.plenk", "caf\\xE9.plenk"},             // Latin-1
      {"a\xFF" "b", "a\\xFF" "b"},
      {"\xE2\x82z", "\\xE2\\x82z"},                  // a sequence cut short
      {"\xC0\xAF", "\\xC0\\xAF"},                    // overlong
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},         // a surrogate
      {"\xEE\xBE\x80", "\\xEE\\xBE\\x80"},         // U+EF80 itself, so it cannot pass for an escape
      {"\xEE\xBE\x7F", "\\xEE\\xBE\x7F"},           // U+EF80 cut short by an ASCII byte
      {"\xEE\xBD\xBF", "\xEE\xBD\xBF"},               // U+EF7F, next to the escapes, is plain text
      {"", ""},
  };
  for (const auto& [bytes, readable] : cases) {
    SCOPED_TRACE(readable);
    const std::string text = textFromPath(fs::path(bytes));
    EXPECT_TRUE(isValidUtf8(text));
    EXPECT_EQ(pathFromText(text).native(), bytes);
    EXPECT_EQ(bytesFromPathText(text), bytes);
    EXPECT_EQ(hasEscapedBytes(text), !isValidUtf8(bytes) || bytes.starts_with("\xEE\xBE"));
    EXPECT_EQ(readablePathText(text), readable);
    EXPECT_EQ(pathTextFromReadable(readable), text);
  }
  EXPECT_NE(readablePathText(textFromPath(fs::path("caf\xE9"))), readablePathText(textFromPath(fs::path("caf\xE8"))));
}
#endif

// Windows names are UTF-16 units, unpaired surrogates included.
TEST(PathText, Utf16UnitsRoundTripThroughTheirText) {
  const std::u16string cases[] = {
      u"plan.plenk",
      u"caf\u00E9",
      u"\U0001F600",                                        // a pair
      std::u16string{u'a', char16_t(0xD800), u'b'},           // a lone high surrogate
      std::u16string{char16_t(0xDC00)},                       // a lone low one
      std::u16string{char16_t(0xDC00), char16_t(0xD800)},     // a pair the wrong way round
      std::u16string{char16_t(0xD800), char16_t(0xD800), char16_t(0xDC00)},
  };
  for (const std::u16string& units : cases) {
    const std::string text = pathTextFromBytes(bytesFromUtf16(units));
    EXPECT_TRUE(isValidUtf8(text));
    EXPECT_EQ(utf16FromBytes(bytesFromPathText(text)), units);
  }
  EXPECT_EQ(bytesFromUtf16(u"caf\u00E9"), "caf\xC3\xA9");
  EXPECT_EQ(utf16FromBytes("a\xFF"), u"a\uFFFD");  // bytes no UTF-16 name can hold
}

TEST(PathText, ReadableFormOnlyTurnsHighBytesBack) {
  const std::pair<const char*, const char*> cases[] = {
      {"caf\\xe9", "caf\xEE\xBF\xA9"},  // either letter case
      {"a\\x41", "a\\x41"},              // ASCII is never escaped, so it stays as typed
      {"a\\xZZ", "a\\xZZ"},
      {"a\\x8", "a\\x8"},
      {"\\\\xFF", "\\\xEE\xBF\xBF"},
  };
  for (const auto& [readable, text] : cases) EXPECT_EQ(pathTextFromReadable(readable), text) << readable;
}

TEST(PathText, TrimRemovesUnicodeWhiteSpaceOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"  plan  ", "plan"},
      {"\t\n plan \r", "plan"},
      {"\xC2\xA0plan\xE3\x80\x80", "plan"},   // no-break space, ideographic space
      {"\xE2\x80\xA8" "a b\xE2\x80\x89", "a b"},  // line separator, thin space
      {"\xE2\x80\x8Bplan", "\xE2\x80\x8Bplan"},    // zero width space is not white space
      {"   ", ""},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(trimWhiteSpace(in), out) << in;
}

TEST(PathText, LastNameAndParent) {
  struct Case {
    const char* path;
    const char* name;    // nullptr: none
    const char* parent;  // nullptr: none
  };
  const Case cases[] = {
      {"/work/ws/plan.plenk", "plan.plenk", "/work/ws"},
      {"/work/ws/", "ws", "/work"},
      {"/work/./ws", "ws", "/work"},
      {"plan.plenk", "plan.plenk", ""},
      {"/", nullptr, nullptr},
      {"", nullptr, nullptr},
      {"/work/..", nullptr, "/work"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto name = lastName(pathFromText(c.path));
    ASSERT_EQ(name.has_value(), c.name != nullptr);
    if (c.name) {
      EXPECT_EQ(textFromPath(*name), c.name);
    }
    const auto parent = parentFolder(pathFromText(c.path));
    ASSERT_EQ(parent.has_value(), c.parent != nullptr);
    if (c.parent) {
      EXPECT_EQ(textFromPath(*parent), c.parent);
    }
  }
}

TEST(PathText, ComparisonIsByComponents) {
  EXPECT_TRUE(samePath(pathFromText("/a/b/"), pathFromText("/a/b")));
  EXPECT_TRUE(samePath(pathFromText("/a//b"), pathFromText("/a/./b")));
  EXPECT_FALSE(samePath(pathFromText("/a/B"), pathFromText("/a/b")));
  EXPECT_TRUE(pathStartsWith(pathFromText("/a/b/c"), pathFromText("/a/b/")));
  EXPECT_TRUE(pathStartsWith(pathFromText("/a/b"), pathFromText("/a/b")));
  EXPECT_FALSE(pathStartsWith(pathFromText("/a/bc"), pathFromText("/a/b")));
  EXPECT_FALSE(pathStartsWith(pathFromText("/a"), pathFromText("/a/b")));
}

TEST(PathText, Utf8Validation) {
  EXPECT_TRUE(isValidUtf8("plain \xC3\xA9 \xF0\x9F\x98\x80"));
  EXPECT_FALSE(isValidUtf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(isValidUtf8("\xE2\x82"));          // cut short
}

}  // namespace
}  // namespace plenk
