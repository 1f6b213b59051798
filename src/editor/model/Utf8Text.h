#pragma once
// The little UTF-8 handling the model needs for measuring and showing text:
// stepping over whole characters, trimming white space and upper-casing.
// Malformed bytes are never an error: each stray byte counts as one character.

#include <cstddef>
#include <string>
#include <string_view>

namespace plenk {

// The end of the character starting at byte pos (pos < text.size()).
std::size_t utf8CharEnd(std::string_view text, std::size_t pos) noexcept;
// The number of characters in the text.
std::size_t utf8CharCount(std::string_view text) noexcept;

// Space, tab, line breaks, vertical tab and form feed.
constexpr bool isAsciiSpace(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
std::string_view trimSpace(std::string_view text) noexcept;
std::string_view trimSpaceStart(std::string_view text) noexcept;
std::string_view trimSpaceEnd(std::string_view text) noexcept;

// Upper case for ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters
// (ß becomes SS); every other character is kept as it is.
std::string toUpperText(std::string_view text);

}  // namespace plenk
