#include "cli/TerminalText.h"

#include <cstdint>

namespace plenk {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // "…", spelled in bytes for every compiler

struct Decoded {
  char32_t code;
  std::size_t length;  // bytes taken; a stray byte is taken alone
  bool valid;
};

// One character of UTF-8 starting at pos; overlong forms, surrogates and
// values above U+10FFFF are stray bytes.
Decoded decodeAt(std::string_view text, std::size_t pos) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {lead, 1, false};
  }
  if (pos + length > text.size()) return {lead, 1, false};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {lead, 1, false};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {lead, 1, false};
  return {code, length, true};
}

// Characters a terminal acts on or that reorder the line around them.
bool isInvisibleControl(char32_t c) noexcept {
  return (c >= 0x80 && c <= 0x9F)                // C1 controls (0x9B starts a sequence on some terminals)
         || c == 0x061C || c == 0x200E || c == 0x200F  // bidirectional marks
         || (c >= 0x202A && c <= 0x202E)         // embeddings and overrides
         || (c >= 0x2066 && c <= 0x2069)         // isolates
         || c == 0x2028 || c == 0x2029;          // line and paragraph separators
}

void appendByteEscape(unsigned char b, std::string& out) {
  out += "\\x";
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

void appendCodeEscape(char32_t c, std::string& out) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 15];
}

}  // namespace

std::string terminalSafe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const Decoded d = decodeAt(text, pos);
    if (!d.valid) {
      appendByteEscape(static_cast<unsigned char>(text[pos]), out);
    } else if (d.code == '\n' || d.code == '\r' || d.code == '\t') {
      out += ' ';
    } else if (d.code < 0x20 || d.code == 0x7F) {
      appendByteEscape(static_cast<unsigned char>(d.code), out);
    } else if (isInvisibleControl(d.code)) {
      appendCodeEscape(d.code, out);
    } else {
      out.append(text.substr(pos, d.length));
    }
    pos += d.length;
  }
  return out;
}

std::string shortened(std::string_view text, std::size_t maxChars) {
  std::size_t pos = 0;
  for (std::size_t chars = 0; pos < text.size(); ++chars) {
    if (chars == maxChars) return std::string(text.substr(0, pos)).append(kEllipsis);
    pos += decodeAt(text, pos).length;
  }
  return std::string(text);
}

std::string terminalMessage(std::string_view message) {
  std::string cut;
  cut.reserve(message.size() < 256 ? message.size() : 256);
  for (std::size_t start = 0;;) {
    const std::size_t quote = message.find('"', start);
    cut += shortened(message.substr(start, quote == std::string_view::npos ? quote : quote - start));
    if (quote == std::string_view::npos) break;
    cut += '"';
    start = quote + 1;
  }
  return terminalSafe(cut);
}

}  // namespace plenk
