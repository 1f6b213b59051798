/*
 * Decodes strict Base64 four characters at a time, shifting each character's 6-bit value into a
 * 24-bit word and emitting one to three bytes depending on padding. A wrong length, an unknown
 * character, misplaced padding or nonzero leftover bits returns a failed Result that names the
 * offset.
 */
#include "host/Base64.h"

#include <array>
#include <cstdint>

namespace plenk {
namespace {

constexpr std::uint8_t kInvalid = 0xFF;

// Maps each alphabet byte to its 6-bit index and every other byte to kInvalid, so decoding needs
// one lookup per character.
constexpr std::array<std::uint8_t, 256> makeTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& entry : table) entry = kInvalid;
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<std::uint8_t>(alphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return table;
}

constexpr auto kTable = makeTable();

std::string describe(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Printable ASCII other than space is quoted as itself; anything else is shown in hex, e.g. a
  // tab as "byte 0x09".
  if (byte >= 0x21 && byte < 0x7F) return std::string("'") + c + "'";
  char code[8];
  static constexpr char hex[] = "0123456789ABCDEF";
  code[0] = '0';
  code[1] = 'x';
  code[2] = hex[byte >> 4];
  code[3] = hex[byte & 0xF];
  return std::string("byte ") + std::string(code, 4);
}

}  // namespace

Result<std::string> decodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) {
    return Result<std::string>::fail("length " + std::to_string(text.size()) +
                                     " is not a multiple of four");
  }
  std::string out;
  // This is an upper bound, since padding only removes bytes and each group yields at most three.
  out.reserve(text.size() / 4 * 3);
  for (std::size_t group = 0; group < text.size(); group += 4) {
    const bool last = group + 4 == text.size();
    std::uint32_t bits = 0;
    int padding = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const std::size_t at = group + i;
      const char c = text[at];
      if (c == '=') {
        // Padding may only fill the last one or two places of the last group.
        if (!last || i < 2) {
          return Result<std::string>::fail("misplaced padding at offset " + std::to_string(at));
        }
        ++padding;
        // A padding place still shifts in six zero bits, so the real data stays aligned at the top
        // of the 24-bit word.
        bits <<= 6;
        continue;
      }
      // A real character after an '=' in the same group is rejected, and the offset reported is
      // that of the '=' just before it.
      if (padding > 0) {
        return Result<std::string>::fail("misplaced padding at offset " +
                                         std::to_string(at - 1));
      }
      const std::uint8_t value = kTable[static_cast<unsigned char>(c)];
      if (value == kInvalid) {
        return Result<std::string>::fail("invalid character " + describe(c) + " at offset " +
                                         std::to_string(at));
      }
      bits = (bits << 6) | value;
    }
    // One padding character leaves 2 unused bits, two leave 4; they must be 0.
    const std::uint32_t unused = padding == 1 ? 0x3u << 6 : padding == 2 ? 0xFu << 12 : 0;
    if (bits & unused) {
      return Result<std::string>::fail("stray bits in the last character at offset " +
                                       std::to_string(group + 3 - padding));
    }
    // The top byte always exists; the middle one needs fewer than two padding places, and the last
    // needs none.
    out += static_cast<char>((bits >> 16) & 0xFF);
    if (padding < 2) out += static_cast<char>((bits >> 8) & 0xFF);
    if (padding < 1) out += static_cast<char>(bits & 0xFF);
  }
  return out;
}

}  // namespace plenk
