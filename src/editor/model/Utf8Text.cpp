/*
 * Steps through UTF-8 text one character at a time and upper-cases it. utf8CharEnd alone decides
 * where a character ends. A lead byte whose continuation bytes are missing or wrong counts as a
 * single byte, so counting, trimming and upper-casing all agree on malformed input. toUpperText
 * copies ASCII as it is and decodes only longer sequences. It maps them through a small set of
 * letter ranges and re-encodes only the code points that change.
 */
#include "editor/model/Utf8Text.h"

#include <cstdint>

#include "platform/base/Utf8Encode.h"

namespace plenk {

namespace {

// A byte of the form 10xxxxxx, which can only follow a lead byte.
constexpr bool isContinuation(unsigned char c) noexcept { return (c & 0xC0) == 0x80; }

// The length a lead byte announces; a stray continuation byte or an invalid lead counts as 1.
std::size_t sequenceLength(unsigned char lead) noexcept {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

char32_t decode(std::string_view seq) noexcept {
  const auto lead = static_cast<unsigned char>(seq[0]);
  if (seq.size() == 1) return lead;
  // Keeps the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
  char32_t cp = lead & (0x7F >> seq.size());
  for (std::size_t i = 1; i < seq.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(seq[i]) & 0x3F);
  return cp;
}

char32_t upperOf(char32_t c) noexcept {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c < 0x80) return c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ except ÷
  if (c == 0xFF) return 0x178;                                  // ÿ
  if (c == 0xB5) return 0x39C;                                  // micro sign
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs capitals with the small letter after them, except
    // in the two runs that start on an odd code point.
    const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (c == 0x131) return 'I';  // dotless i
    if (c == 0x17F) return 'S';  // long s
    if (c == 0x130 || c == 0x138 || c == 0x149) return c;
    // In those two runs the capital sits on the odd code point, so 0x13A becomes 0x139; elsewhere
    // 0x101 becomes 0x100.
    if (oddRun) return (c % 2 == 0) ? c - 1 : c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 0x20;  // Greek α..ϋ
  if (c == 0x3C2) return 0x3A3;                                   // final sigma
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // Cyrillic а..я
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;  // ѐ..џ
  return c;
}

}  // namespace

std::size_t utf8CharEnd(std::string_view text, std::size_t pos) noexcept {
  const std::size_t len = sequenceLength(static_cast<unsigned char>(text[pos]));
  // Requires pos < text.size(). A sequence cut off by the end of the text, or with a
  // non-continuation byte inside it, yields a one-byte character.
  if (len == 1 || pos + len > text.size()) return pos + 1;
  for (std::size_t i = 1; i < len; ++i) {
    if (!isContinuation(static_cast<unsigned char>(text[pos + i]))) return pos + 1;
  }
  return pos + len;
}

std::size_t utf8CharCount(std::string_view text) noexcept {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos = utf8CharEnd(text, pos)) ++count;
  return count;
}

std::string_view trimSpaceStart(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size() && isAsciiSpace(text[i])) ++i;
  return text.substr(i);
}

std::string_view trimSpaceEnd(std::string_view text) noexcept {
  std::size_t n = text.size();
  while (n > 0 && isAsciiSpace(text[n - 1])) --n;
  return text.substr(0, n);
}

std::string_view trimSpace(std::string_view text) noexcept { return trimSpaceEnd(trimSpaceStart(text)); }

std::string toUpperText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    // Plain ASCII, most of any text, without decoding.
    if (const char c = text[pos]; static_cast<unsigned char>(c) < 0x80) {
      out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
      ++pos;
      continue;
    }
    const std::size_t end = utf8CharEnd(text, pos);
    const std::string_view seq = text.substr(pos, end - pos);
    pos = end;
    // A multi-byte result from utf8CharEnd is always complete; a single byte of 0x80 or above is
    // stray and is copied unchanged.
    const bool wellFormed = seq.size() > 1 || static_cast<unsigned char>(seq[0]) < 0x80;
    if (!wellFormed) {
      out += seq;
      continue;
    }
    const char32_t cp = decode(seq);
    if (cp == 0xDF) {  // ß has no single capital in everyday writing
      out += "SS";
      continue;
    }
    const char32_t up = upperOf(cp);
    // Characters that do not change keep their original bytes instead of being re-encoded.
    if (up == cp) {
      out += seq;
    } else {
      appendUtf8(out, up);
    }
  }
  return out;
}

}  // namespace plenk
