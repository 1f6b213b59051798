#include "host/DiagramTypeScanner.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/json/JsonReader.h"

namespace plenk {
namespace {

// What a byte can be, as the JSON grammar sees it.
enum ByteClass : std::uint8_t {
  kSpace = 1,        // white space between tokens
  kDigit = 2,
  kPlainString = 4,  // stands for itself inside a string: all but the quotation mark, backslash and controls
  kHex = 8,
};

constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (int c : {' ', '\n', '\r', '\t'}) classes[c] |= kSpace;
  for (int c = '0'; c <= '9'; ++c) classes[c] |= kDigit | kHex;
  for (int c = 'a'; c <= 'f'; ++c) classes[c] |= kHex;
  for (int c = 'A'; c <= 'F'; ++c) classes[c] |= kHex;
  for (int c = 0x20; c < 0x100; ++c) {
    if (c != '"' && c != '\\') classes[c] |= kPlainString;
  }
  return classes;
}();

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Marks, in the high bit of a byte, a zero byte of v (and possibly bytes after
// a zero one: enough to tell whether any byte is zero).
constexpr std::uint64_t zeroBytes(std::uint64_t v) { return (v - kOnes) & ~v & kHighBits; }

// Flags, in the high bit of a byte, the closing quotation mark, a backslash
// or a control character among eight bytes of a string. A borrow may flag a
// byte after a flagged one too, never one before, so in text order the first
// flagged byte is exact. Strings are mostly plain, so they are walked eight
// bytes a step.
constexpr std::uint64_t stringStops(std::uint64_t v) {
  return (zeroBytes(v ^ (kOnes * '"')) | zeroBytes(v ^ (kOnes * '\\')) | ((v - kOnes * 0x20) & ~v)) & kHighBits;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kKindKey = "diagramType";

using Byte = unsigned char;

bool is(Byte c, ByteClass cls) { return kByteClasses[c] & cls; }

std::uint64_t load8(const Byte* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// How many of eight bytes come before the first one flagged in mark (which
// flags bytes in their high bit or anywhere in them), in text order.
int leadingUnflagged(std::uint64_t mark) {
  if constexpr (std::endian::native == std::endian::little) {
    return std::countr_zero(mark) / 8;
  } else {
    return std::countl_zero(mark) / 8;
  }
}

// The token helpers below take the position of a token and return the
// position after it, or null when the text breaks the grammar there. They
// keep the position in a local, so the compiler can hold it in a register
// while it reads bytes.

// White space: a pretty-printed document is mostly indentation, so runs of
// spaces are passed eight at a time.
const Byte* skipSpace(const Byte* p, const Byte* end) {
  while (p < end && is(*p, kSpace)) {
    ++p;
    while (end - p >= 8) {
      const std::uint64_t other = load8(p) ^ (kOnes * ' ');
      if (other) {
        p += leadingUnflagged(other);
        break;
      }
      p += 8;
    }
  }
  return p;
}

// One or more digits; numbers hold long runs of them, passed eight at a time.
const Byte* skipDigits(const Byte* p, const Byte* end) {
  if (p == end || !is(*p, kDigit)) return nullptr;
  while (end - p >= 8) {
    // A byte is a digit when its high half is 3 and adding 6 keeps it so.
    // The sum carries out of a byte only from 0xfa up, which UTF-8 text
    // never holds, so each byte is judged on its own.
    const std::uint64_t word = load8(p);
    const std::uint64_t highHalf = word & kOnes * 0xf0;
    const std::uint64_t highHalfPlus6 = (word + kOnes * 6) & kOnes * 0xf0;
    const std::uint64_t other = (highHalf ^ kOnes * 0x30) | (highHalfPlus6 ^ kOnes * 0x30);
    if (other) return p + leadingUnflagged(other);
    p += 8;
  }
  while (p < end && is(*p, kDigit)) ++p;
  return p;
}

// The number grammar: an optional minus, an integer part without leading
// zeros, an optional fraction and an optional exponent, each with digits.
const Byte* skipNumber(const Byte* p, const Byte* end) {
  if (*p == '-') ++p;
  if (p < end && *p == '0') {
    ++p;
  } else if (!(p = skipDigits(p, end))) {
    return nullptr;
  }
  if (p < end && *p == '.' && !(p = skipDigits(p + 1, end))) return nullptr;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    p = skipDigits(p, end);
  }
  return p;
}

const Byte* skipWord(const Byte* p, const Byte* end, std::string_view word) {
  if (static_cast<std::size_t>(end - p) < word.size() || std::memcmp(p, word.data(), word.size()) != 0) {
    return nullptr;
  }
  return p + word.size();
}

// An escape at p (on its backslash).
const Byte* skipEscape(const Byte* p, const Byte* end) {
  if (++p == end) return nullptr;
  switch (*p) {
    case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
      return p + 1;
    case 'u':
      if (end - p < 5) return nullptr;
      for (int i = 1; i <= 4; ++i) {
        if (!is(p[i], kHex)) return nullptr;
      }
      return p + 5;
    default:
      return nullptr;
  }
}

// A string at p (on its opening quotation mark), its escapes checked. Sets
// escaped when it holds an escape.
const Byte* skipString(const Byte* p, const Byte* end, bool& escaped) {
  ++p;
  for (;;) {
    while (end - p >= 8) {
      const std::uint64_t stops = stringStops(load8(p));
      if (!stops) {
        p += 8;
      } else {
        // Borrows run towards the more significant bytes, which come later
        // in the text only on a little-endian machine.
        if constexpr (std::endian::native == std::endian::little) p += leadingUnflagged(stops);
        break;
      }
    }
    while (p < end && is(*p, kPlainString)) ++p;
    if (p == end) return nullptr;
    if (*p == '"') return p + 1;
    if (*p != '\\') return nullptr;  // a control character
    escaped = true;
    if (!(p = skipEscape(p, end))) return nullptr;
  }
}

// A member's name and colon, returning the position of its value.
const Byte* skipKeyAndColon(const Byte* p, const Byte* end) {
  bool escaped = false;
  if (p == end || *p != '"' || !(p = skipString(p, end, escaped))) return nullptr;
  p = skipSpace(p, end);
  if (p == end || *p != ':') return nullptr;
  return skipSpace(p + 1, end);
}

// One value at p (white space before it already passed), containers and all,
// inside the top-level object. Nesting is followed on a stack of closing
// brackets instead of by recursion, so no text can exhaust the thread's stack.
const Byte* skipValue(const Byte* p, const Byte* end, bool& escaped) {
  char closers[kJsonMaxDepth];
  int open = 0;  // containers opened inside this value
  for (;;) {
    if (p == end) return nullptr;
    switch (*p) {
      case '{':
      case '[': {
        // The top-level object is the first level; the reader refuses
        // deeper nesting than its limit, even of an empty container.
        if (open + 2 > kJsonMaxDepth) return nullptr;
        const char closer = *p == '{' ? '}' : ']';
        p = skipSpace(p + 1, end);
        if (p < end && *p == closer) {
          ++p;
          break;
        }
        closers[open++] = closer;
        if (closer == '}' && !(p = skipKeyAndColon(p, end))) return nullptr;
        continue;  // on to the first item
      }
      case '"':
        p = skipString(p, end, escaped);
        break;
      case 't':
        p = skipWord(p, end, "true");
        break;
      case 'f':
        p = skipWord(p, end, "false");
        break;
      case 'n':
        p = skipWord(p, end, "null");
        break;
      default:
        p = skipNumber(p, end);
    }
    if (!p) return nullptr;
    // A value has ended: close containers until another item follows.
    for (;;) {
      if (open == 0) return p;
      p = skipSpace(p, end);
      if (p == end) return nullptr;
      if (*p == ',') {
        p = skipSpace(p + 1, end);
        if (closers[open - 1] == '}' && !(p = skipKeyAndColon(p, end))) return nullptr;
        break;
      }
      if (*p != closers[open - 1]) return nullptr;
      ++p;
      --open;
    }
  }
}

std::string_view between(const Byte* start, const Byte* end) {
  return {reinterpret_cast<const char*>(start), static_cast<std::size_t>(end - start)};
}

// Escapes are rare; a key or kind that has them is read by the JSON reader
// itself, so it decodes exactly alike. The token is known to be well formed.
std::optional<std::string> decodeString(std::string_view token) {
  const auto value = parseJson(token);
  if (!value || !value->isString()) return std::nullopt;
  return value->asString();
}

bool isKindKey(std::string_view token, bool escaped) {
  if (!escaped) return token.substr(1, token.size() - 2) == kKindKey;
  const auto key = decodeString(token);
  return key && *key == kKindKey;
}

// Walks the text as the JSON reader would, checking every token but keeping
// none, and notes where the top-level object's diagramType value stands.
std::optional<std::string> scan(const Byte* p, const Byte* end) {
  if (end - p >= 3 && std::memcmp(p, kByteOrderMark.data(), 3) == 0) p += 3;
  p = skipSpace(p, end);
  if (p == end || *p != '{') return std::nullopt;  // empty, or no object: no kind either way
  p = skipSpace(p + 1, end);
  std::string_view kind;  // the string token of the last diagramType, quotes included
  bool kindEscaped = false;
  if (p < end && *p == '}') {
    ++p;
  } else {
    for (;;) {
      if (p == end || *p != '"') return std::nullopt;
      const Byte* keyStart = p;
      bool escaped = false;
      if (!(p = skipString(p, end, escaped))) return std::nullopt;
      const bool isKind = isKindKey(between(keyStart, p), escaped);
      p = skipSpace(p, end);
      if (p == end || *p != ':') return std::nullopt;
      p = skipSpace(p + 1, end);
      const Byte* valueStart = p;
      escaped = false;
      if (!(p = skipValue(p, end, escaped))) return std::nullopt;
      // A repeated key takes the later value, whatever it is.
      if (isKind) {
        kind = *valueStart == '"' ? between(valueStart, p) : std::string_view();
        kindEscaped = escaped;
      }
      p = skipSpace(p, end);
      if (p == end) return std::nullopt;
      if (*p == '}') {
        ++p;
        break;
      }
      if (*p != ',') return std::nullopt;
      p = skipSpace(p + 1, end);
    }
  }
  p = skipSpace(p, end);
  if (p != end || kind.empty()) return std::nullopt;
  if (!kindEscaped) return std::string(kind.substr(1, kind.size() - 2));
  return decodeString(kind);
}

}  // namespace

std::optional<std::string> scanDiagramType(std::string_view text) {
  // The reader's own check, so both refuse exactly the same texts. Outside
  // strings only ASCII belongs to JSON, so the walk below needs no more.
  if (firstInvalidUtf8(text) != text.npos) return std::nullopt;
  const auto* begin = reinterpret_cast<const Byte*>(text.data());
  return scan(begin, begin + text.size());
}

}  // namespace plenk
