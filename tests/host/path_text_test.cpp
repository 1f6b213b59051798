#include <gtest/gtest.h>

#include "host/PathText.h"

namespace plenk {
namespace {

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

TEST(PathText, IllFormedNamesBecomeReplacementCharacters) {
  EXPECT_EQ(textFromPath(std::filesystem::path("a\xFF" "b")), "a\xEF\xBF\xBD" "b");
  const std::string cut = textFromPath(std::filesystem::path("\xE2\x82z"));
  EXPECT_TRUE(isValidUtf8(cut));
  EXPECT_TRUE(cut.starts_with("\xEF\xBF\xBD") && cut.ends_with("z")) << cut;
  EXPECT_EQ(textFromPath(std::filesystem::path("caf\xC3\xA9")), "caf\xC3\xA9");
}
#endif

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
