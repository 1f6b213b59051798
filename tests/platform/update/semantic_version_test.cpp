/*
 * Checks that parseSemanticVersion orders versions by semantic-version precedence and refuses text
 * that is not a full version.
 */
#include <gtest/gtest.h>

#include "platform/update/SemanticVersion.h"

namespace plenk {
namespace {

TEST(SemanticVersion, OrdersByPrecedence) {
  // Each pair: lower, higher.
  const std::pair<const char*, const char*> cases[] = {
      {"1.0.0", "1.0.1"},           {"1.0.9", "1.1.0"},           {"1.9.9", "2.0.0"},
      {"1.0.0-alpha", "1.0.0"},     {"1.0.0-alpha", "1.0.0-alpha.1"}, {"1.0.0-alpha.1", "1.0.0-alpha.beta"},
      {"1.0.0-beta.2", "1.0.0-beta.11"}, {"1.0.0-rc.1", "1.0.0"},  {"1.2.3", "v1.2.4"},
      {"0.9.10", "0.10.0"},
  };
  // Numeric identifiers compare as numbers, so beta.2 is below beta.11 and 0.9.10 is below 0.10.0.
  // A pre-release sorts below its release, and a leading "v" is accepted.
  for (const auto& [low, high] : cases) {
    const auto a = parseSemanticVersion(low);
    const auto b = parseSemanticVersion(high);
    ASSERT_TRUE(a && b) << low << " " << high;
    EXPECT_LT(*a, *b) << low << " < " << high;
    EXPECT_GT(*b, *a) << high << " > " << low;
  }
  // Build metadata after + plays no part in equality.
  EXPECT_EQ(*parseSemanticVersion("1.0.0+build.5"), *parseSemanticVersion("1.0.0"));
}

TEST(SemanticVersion, RefusesWhatIsNotAVersion) {
  // These refusals cover missing or extra parts, leading zeros, empty pre-release or build parts,
  // surrounding text and signs.
  for (const char* text : {"", "1", "1.0", "1.0.0.0", "01.0.0", "1.0.x", "1.0.0-", "1.0.0-a..b", "1.0.0-01",
                           "latest", " 1.0.0", "1.0.0+", "-1.0.0"}) {
    EXPECT_FALSE(parseSemanticVersion(text)) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace plenk
