/*
 * Turns version text into a SemanticVersion and orders two of them by semantic-version precedence.
 * Parsing strips one leading "v", checks and then drops any build part after "+", splits the rest
 * at the first "-" into a three-number core and dot-separated pre-release words, and rejects
 * anything malformed with nothing. Comparison looks only at the numbers and the pre-release words,
 * so two versions that differ only in build part compare equal.
 */
#include "platform/update/SemanticVersion.h"

#include <charconv>

namespace plenk {

namespace {

bool isDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Only ASCII letters, digits and "-" are allowed, and never an empty word, so "1.0.0-rc..1" and a
// trailing "+" both fail.
bool isIdentifier(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!ok) return false;
  }
  return true;
}

// A numeric part: digits without a leading zero (except "0" itself).
std::optional<unsigned long long> number(std::string_view s) {
  // "01" is refused here, and from_chars reports overflow for a number beyond unsigned long long,
  // for example one with 25 digits, which is refused too.
  if (!isDigits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  unsigned long long value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Always yields at least one part: "" gives {""} and "a..b" gives {"a", "", "b"}, so empty words
// reach the checks and fail them.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t at = s.find(sep);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

}  // namespace

std::optional<SemanticVersion> parseSemanticVersion(std::string_view text) {
  if (!text.empty() && (text[0] == 'v' || text[0] == 'V')) text.remove_prefix(1);
  // The build part is cut off before "-" is looked for, so in "1.0.0+build-7" the dash belongs to
  // the build part and does not start a pre-release.
  if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
    for (std::string_view word : split(text.substr(plus + 1), '.')) {
      if (!isIdentifier(word)) return std::nullopt;
    }
    text = text.substr(0, plus);
  }
  std::string_view core = text;
  std::string_view pre;
  bool hasPre = false;
  // Only the first dash splits, and later dashes stay inside pre-release words, so "1.0.0-rc-1"
  // has the single word "rc-1".
  if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
    core = text.substr(0, dash);
    pre = text.substr(dash + 1);
    hasPre = true;
  }
  const std::vector<std::string_view> numbers = split(core, '.');
  if (numbers.size() != 3) return std::nullopt;
  SemanticVersion version;
  unsigned long long* fields[] = {&version.major, &version.minor, &version.patch};
  for (int i = 0; i < 3; ++i) {
    const auto n = number(numbers[i]);
    if (!n) return std::nullopt;
    *fields[i] = *n;
  }
  if (hasPre) {
    for (std::string_view word : split(pre, '.')) {
      // An all-digit word must have no leading zero ("01" fails), while a mixed word such as "0a"
      // is accepted as it stands.
      if (!isIdentifier(word) || (isDigits(word) && !number(word))) return std::nullopt;
      version.preRelease.emplace_back(word);
    }
  }
  return version;
}

std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  // A release outranks its own pre-releases.
  if (a.preRelease.empty() || b.preRelease.empty()) return a.preRelease.empty() <=> b.preRelease.empty();
  const std::size_t n = std::min(a.preRelease.size(), b.preRelease.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& x = a.preRelease[i];
    const std::string& y = b.preRelease[i];
    const bool xNum = isDigits(x);
    const bool yNum = isDigits(y);
    if (xNum && yNum) {
      // Parsed numeric words have no leading zeros, so the longer one is larger and equal lengths
      // compare as text: "9" < "10" without converting to a number.
      if (auto c = x.size() <=> y.size(); c != 0) return c;
      if (auto c = x <=> y; c != 0) return c;
    } else if (xNum != yNum) {
      // Numeric words sort before alphanumeric ones.
      return xNum ? std::strong_ordering::less : std::strong_ordering::greater;
    } else if (auto c = x <=> y; c != 0) {
      return c;
    }
  }
  // When one list is a prefix of the other, the longer wins: "alpha" < "alpha.1".
  return a.preRelease.size() <=> b.preRelease.size();
}

}  // namespace plenk
