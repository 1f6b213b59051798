#pragma once
// Semantic versions (MAJOR.MINOR.PATCH with an optional pre-release and
// build part) as release descriptions give them, and their order.

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plenk {

struct SemanticVersion {
  unsigned long long major = 0;
  unsigned long long minor = 0;
  unsigned long long patch = 0;
  // The dot-separated words after "-"; empty for a release.
  std::vector<std::string> preRelease;

  // Precedence: numbers first, then a pre-release sorts before its release;
  // build metadata never counts.
  friend std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b);
  friend bool operator==(const SemanticVersion& a, const SemanticVersion& b) { return (a <=> b) == 0; }
};

// Nothing when the text is not a version. A leading "v" is allowed, as
// release names often carry one.
std::optional<SemanticVersion> parseSemanticVersion(std::string_view text);

}  // namespace plenk
