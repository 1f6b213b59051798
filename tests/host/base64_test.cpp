/*
 * Checks decodeBase64 on padded standard Base64: successes must give exactly the listed bytes, and
 * refusals exactly the listed reason with the offset of the fault.
 */
#include <gtest/gtest.h>

#include "host/Base64.h"

namespace plenk {
namespace {

TEST(Base64, DecodesStandardText) {
  const std::pair<const char*, std::string> cases[] = {
      {"", ""},
      {"Zg==", "f"},
      {"Zm8=", "fo"},
      {"Zm9v", "foo"},
      {"iVBORw0KGgo=", "\x89PNG\r\n\x1A\n"},
      {"+/8=", "\xFB\xFF"},
  };
  for (const auto& [text, bytes] : cases) {
    const auto decoded = decodeBase64(text);
    ASSERT_TRUE(decoded.ok()) << text << ": " << decoded.error();
    EXPECT_EQ(*decoded, bytes) << text;
  }
}

TEST(Base64, RefusesWithAPlaceAndAReason) {
  // Length is checked first, so "Zm9v\nZm9v" fails on length 9 before the newline is seen. In
  // "Zh==" the 'h' leaves nonzero low bits that no output byte holds, unlike the 'g' in "Zg==".
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "length 3 is not a multiple of four"},
      {"Zg", "length 2 is not a multiple of four"},
      {"Zm9v\nZm9v", "length 9 is not a multiple of four"},
      {"Zm 9", "invalid character byte 0x20 at offset 2"},
      {"Zm9-", "invalid character '-' at offset 3"},
      {"Zm9_", "invalid character '_' at offset 3"},
      {"Zg=a", "misplaced padding at offset 2"},
      {"Z===", "misplaced padding at offset 1"},
      {"Zg==Zm9v", "misplaced padding at offset 2"},
      {"Zh==", "stray bits in the last character at offset 1"},
      {"Zm9=", "stray bits in the last character at offset 2"},
  };
  for (const auto& [text, reason] : cases) {
    const auto decoded = decodeBase64(text);
    ASSERT_FALSE(decoded.ok()) << text;
    EXPECT_EQ(decoded.error(), reason) << text;
  }
}

}  // namespace
}  // namespace plenk
