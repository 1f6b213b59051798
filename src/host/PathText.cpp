/*
 * Converts between filesystem paths and a UTF-8 "path text" that keeps every byte of a name, then
 * applies lexical path rules to the results. decodeUtf8 is the one strict decoder behind every
 * byte walk. pathTextFromBytes passes well-formed characters through and writes each byte it
 * cannot pass as the code point U+EF00 + byte. walkPathText reverses that split for
 * bytesFromPathText, readablePathText and hasEscapedBytes. On Windows, UTF-16 units first go
 * through bytesFromUtf16, which gives unpaired surrogates their three-byte pattern, and come back
 * through utf16FromBytes. The component helpers compare paths only lexically: they resolve no
 * "..", follow no links and fold no case.
 */
#include "host/PathText.h"

#include <QString>
#include <cstdint>

#include "platform/base/Utf8Encode.h"

namespace plenk {
namespace {

// Decodes one code point at pos. On an ill-formed sequence returns nothing and
// sets length to the number of bytes to skip (at least one).
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t pos, std::size_t& length) {
  // char may be signed, so each byte is read as unsigned before it is compared with values such as
  // 0x80.
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t b0 = byte(pos);
  // Set first so that a lead byte that starts no sequence (0x80 to 0xC1, 0xF5 to 0xFF) reports one
  // byte to skip.
  length = 1;
  if (b0 < 0x80) return b0;
  std::size_t need;
  char32_t cp;
  // Only the second byte gets a narrowed range; the later continuation bytes always take 0x80 to
  // 0xBF.
  std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    // For example, E0 9F BF would spell U+07FF, which already fits in two bytes.
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    // F0 followed by a second byte below 0x90 would spell a code point under U+10000, which is
    // overlong.
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return std::nullopt;
  }
  for (std::size_t i = 1; i <= need; ++i) {
    // A truncated sequence skips only the bytes already seen: "E2 82" at the end of the input
    // gives length 2.
    if (pos + i >= s.size()) {
      length = i;
      return std::nullopt;
    }
    const std::uint8_t b = byte(pos + i);
    const std::uint8_t min = i == 1 ? lo : 0x80;
    const std::uint8_t max = i == 1 ? hi : 0xBF;
    if (b < min || b > max) {
      // The bad byte is not consumed, so it starts the next decode: for E2 41, length is 1 and the
      // 41 is read next as 'A'.
      length = i;
      return std::nullopt;
    }
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  length = need + 1;
  return cp;
}

// An escaped byte b (0x80 to 0xFF) travels as the private-use code point
// U+EF00 + b: a block no script uses, whose low byte is the byte itself.
constexpr char32_t kEscapeBase = 0xEF00;
// Only U+EF80 to U+EFFF count as escapes, because every escaped byte is at least 0x80; U+EF00 to
// U+EF7F stay ordinary characters.
bool isEscape(char32_t cp) { return cp >= kEscapeBase + 0x80 && cp <= kEscapeBase + 0xFF; }

// UTF-8 of a code point; a surrogate gets the three bytes the pattern gives
// it (where the shared encoder writes U+FFFD), which is how unpaired UTF-16
// units are kept.
void appendUtf8OrSurrogate(std::string& out, char32_t cp) {
  // cp >> 12 is 0xD for every surrogate, so the lead byte is always ED: U+D800 becomes ED A0 80.
  if (cp < 0xD800 || cp > 0xDFFF) return appendUtf8(out, cp);
  out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
  out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
  out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
}

// Like decodeUtf8, but also takes the three-byte form of a surrogate.
std::optional<char32_t> decodeUtf8OrSurrogate(std::string_view s, std::size_t pos, std::size_t& length) {
  // The strict decoder fails on ED A0..BF with length 1; the check below recovers exactly that
  // three-byte surrogate pattern.
  if (auto cp = decodeUtf8(s, pos, length)) return cp;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[pos + i]); };
  if (pos + 2 < s.size() && byte(0) == 0xED && byte(1) >= 0xA0 && byte(1) <= 0xBF && byte(2) >= 0x80 &&
      byte(2) <= 0xBF) {
    length = 3;
    // A second byte of A0 to BF adds 0x800 to 0xFC0, so the result stays within D800 to DFFF: ED
    // A0 80 gives 0xD800.
    return static_cast<char32_t>(0xD000 | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
  }
  // length keeps the value decodeUtf8 set, so the caller skips the same bytes the strict decoder
  // would.
  return std::nullopt;
}

// Walks a path text: escaped(byte) for each escaped byte, plain(piece) for
// everything else, a character (or an ill-formed byte) at a time.
template <typename Escaped, typename Plain>
void walkPathText(std::string_view text, Escaped escaped, Plain plain) {
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t length = 1;
    const auto cp = decodeUtf8(text, pos, length);
    // An escape counts only when its own bytes are well-formed; ill-formed bytes in the text go to
    // plain as raw pieces.
    if (cp && isEscape(*cp)) escaped(static_cast<std::uint8_t>(*cp - kEscapeBase));
    else plain(text.substr(pos, length));
    pos += length;
  }
}

// Returns -1 for anything that is not a hex digit; the caller checks for that.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Qt's decoders put U+FFFD in place of every ill-formed sequence.
std::string lossyText(const std::string& bytes) { return QString::fromUtf8(bytes).toStdString(); }

// Qt would write an unpaired surrogate as "?", so those are replaced first.
[[maybe_unused]] std::string lossyText(const std::wstring& units) {
  // Loops over UTF-16 units of the wide name. A valid pair is stepped over as a whole; a lone unit
  // becomes U+FFFD.
  QString text = QString::fromStdWString(units);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
    } else if (text[i].isSurrogate()) {
      text[i] = QChar::ReplacementCharacter;
    }
  }
  return text.toStdString();
}

bool isValidText(const std::string& bytes) { return isValidUtf8(bytes); }

[[maybe_unused]] bool isValidText(const std::wstring& units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto cp = static_cast<char32_t>(units[i]);
    // A low surrogate reached here has no high one before it, because a valid pair skips its low
    // half below.
    if (cp > 0x10FFFF || (cp >= 0xDC00 && cp <= 0xDFFF)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // On Windows a high surrogate must be followed by a low one; elsewhere
      // wchar_t holds whole code points and a surrogate is always ill-formed.
      if (sizeof(wchar_t) != 2 || i + 1 >= units.size()) return false;
      const auto next = static_cast<char32_t>(units[i + 1]);
      if (next < 0xDC00 || next > 0xDFFF) return false;
      // Skips the low half that was just checked.
      ++i;
    }
  }
  return true;
}

// String is the path's native string type, so overload resolution picks the narrow or the wide
// isValidText and lossyText.
template <typename String>
std::optional<std::string> extensionOfName(const String& name) {
  using Char = typename String::value_type;
  const auto dot = name.rfind(static_cast<Char>('.'));
  // "archive.tar.gz" gives "gz"; ".profile" gives none because its only dot comes first; "name."
  // gives an empty extension.
  if (dot == String::npos || dot == 0) return std::nullopt;
  const String extension = name.substr(dot + 1);
  // The extension is checked first, so lossyText only converts the encoding here and has nothing
  // to replace.
  if (!isValidText(extension)) return std::nullopt;
  return lossyText(extension);
}

std::size_t rootComponentCount(const fs::path& path) {
  // "C:\" counts 2 (a root name and a root directory), "/" counts 1 and a relative path counts 0.
  return (path.has_root_name() ? 1 : 0) + (path.has_root_directory() ? 1 : 0);
}

bool isWhiteSpace(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

}  // namespace

fs::path pathFromText(std::string_view text) {
#ifdef _WIN32
  // The path text gives the UTF-8-with-surrogates bytes, and utf16FromBytes restores the exact
  // units, lone surrogates included.
  const std::u16string units = utf16FromBytes(bytesFromPathText(text));
  return fs::path(std::wstring(units.begin(), units.end()));
#else
  return fs::path(bytesFromPathText(text));
#endif
}

std::string textFromPath(const fs::path& path) {
#ifdef _WIN32
  const std::wstring& native = path.native();
  // The wide native string is read as UTF-16 units, which holds because wchar_t is two bytes on
  // Windows.
  return pathTextFromBytes(
      bytesFromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(native.data()), native.size())));
#else
  return pathTextFromBytes(path.native());
#endif
}

std::string pathTextFromBytes(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::size_t length = 1;
    const auto cp = decodeUtf8(bytes, pos, length);
    // A lone 0xE9 fails to decode with length 1 and becomes U+EFE9, that is EE BF A9.
    if (cp && !isEscape(*cp)) {
      text.append(bytes.substr(pos, length));
    } else {
      // Every byte in a failed run is at least 0x80, so it maps into the escape range. A name that
      // really holds U+EF80 (EE BE 80) is written as U+EFEE U+EFBE U+EF80.
      for (std::size_t i = 0; i < length; ++i) appendUtf8(text, kEscapeBase + static_cast<std::uint8_t>(bytes[pos + i]));
    }
    pos += length;
  }
  return text;
}

std::string bytesFromPathText(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  walkPathText(
      text, [&](std::uint8_t byte) { bytes.push_back(static_cast<char>(byte)); },
      [&](std::string_view piece) { bytes.append(piece); });
  return bytes;
}

std::string bytesFromUtf16(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    // A valid pair is combined: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    // An unpaired surrogate is left as it is here and gets its three-byte pattern inside
    // appendUtf8OrSurrogate.
    appendUtf8OrSurrogate(bytes, cp);
  }
  return bytes;
}

std::u16string utf16FromBytes(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::size_t length = 1;
    // Each run the decoder skips becomes a single U+FFFD, because pos advances by the length it
    // reports.
    const char32_t cp = decodeUtf8OrSurrogate(bytes, pos, length).value_or(0xFFFD);
    // This reverses the combining step in bytesFromUtf16.
    if (cp >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
    pos += length;
  }
  return units;
}

std::string readablePathText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string readable;
  readable.reserve(text.size());
  walkPathText(
      text,
      [&](std::uint8_t byte) {
        // Hex digits are upper case: byte 0xE9 becomes the four characters \xE9.
        const char spelled[] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        readable.append(spelled, sizeof spelled);
      },
      [&](std::string_view piece) { readable.append(piece); });
  return readable;
}

std::string pathTextFromReadable(std::string_view readable) {
  std::string text;
  text.reserve(readable.size());
  for (std::size_t pos = 0; pos < readable.size(); ++pos) {
    // pos + 3 < size ensures both hex digits exist; a lower or upper case x is accepted.
    if (readable[pos] == '\\' && pos + 3 < readable.size() && (readable[pos + 1] == 'x' || readable[pos + 1] == 'X')) {
      const int high = hexDigit(readable[pos + 2]);
      const int low = hexDigit(readable[pos + 3]);
      // high >= 8 limits matches to 0x80 to 0xFF, so a typed "\x41" stays four literal characters.
      if (high >= 8 && low >= 0) {
        appendUtf8(text, kEscapeBase + static_cast<char32_t>(high * 16 + low));
        pos += 3;
        continue;
      }
    }
    // Any other character, including a backslash that starts no valid escape, is copied byte by
    // byte.
    text.push_back(readable[pos]);
  }
  return text;
}

bool hasEscapedBytes(std::string_view text) {
  bool found = false;
  // The walk does not stop at the first escape; it always reads the whole text.
  walkPathText(text, [&](std::uint8_t) { found = true; }, [](std::string_view) {});
  return found;
}

bool pathExists(const fs::path& path) {
  std::error_code error;
  // With an error code, status reports file_type::none on failure, and exists reads that as false
  // instead of throwing.
  return fs::exists(fs::status(path, error));
}

bool isFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

std::vector<fs::path> pathComponents(const fs::path& path) {
  std::vector<fs::path> parts;
  for (const fs::path& part : path) {
    // ".." components are kept, so "a/../b" is not the same as "b".
    if (part.empty() || part == ".") continue;
    parts.push_back(part);
  }
  return parts;
}

bool samePath(const fs::path& a, const fs::path& b) { return pathComponents(a) == pathComponents(b); }

bool pathStartsWith(const fs::path& inner, const fs::path& outer) {
  const auto in = pathComponents(inner);
  const auto out = pathComponents(outer);
  if (out.size() > in.size()) return false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Whole components are compared: "a/bc" does not start with "a/b", even though its string
    // does.
    if (in[i] != out[i]) return false;
  }
  return true;
}

std::optional<fs::path> lastName(const fs::path& path) {
  const auto parts = pathComponents(path);
  // The components include the root, so "/" gives one part against a root count of 1, and the
  // result is none.
  if (parts.size() <= rootComponentCount(path)) return std::nullopt;
  if (parts.back() == "..") return std::nullopt;
  return parts.back();
}

std::optional<fs::path> parentFolder(const fs::path& path) {
  const auto parts = pathComponents(path);
  if (parts.size() <= rootComponentCount(path)) return std::nullopt;
  fs::path parent;
  // Joins every component except the last: "a" gives an empty path and "/a" gives "/".
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) parent /= parts[i];
  return parent;
}

std::optional<std::string> fileExtension(const fs::path& path) {
  const auto name = lastName(path);
  if (!name) return std::nullopt;
  // lastName has already ruled out roots and "..", so the extension is taken from a real name.
  return extensionOfName(name->native());
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Only ASCII letters are folded; any other byte, including a UTF-8 byte, must match exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool isDiagramPath(const fs::path& path) {
  const auto extension = fileExtension(path);
  return extension && equalsIgnoringAsciiCase(*extension, kDiagramExtension);
}

bool isLibraryPath(const fs::path& path) {
  const auto extension = fileExtension(path);
  return extension && equalsIgnoringAsciiCase(*extension, kLibraryExtension);
}

std::string trimWhiteSpace(std::string_view utf8) {
  // begin starts at size to mean that no kept character has been seen yet.
  std::size_t begin = utf8.size();
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::size_t length = 1;
    const auto cp = decodeUtf8(utf8, pos, length);
    // An ill-formed byte counts as non-whitespace, so it is kept and is never trimmed.
    if (!cp || !isWhiteSpace(*cp)) {
      if (begin == utf8.size()) begin = pos;
      // end moves past every kept character, so whitespace between kept characters stays.
      end = pos + length;
    }
    pos += length;
  }
  // Empty or all-whitespace input leaves begin >= end, which returns an empty string.
  if (begin >= end) return {};
  return std::string(utf8.substr(begin, end - begin));
}

bool isValidUtf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::size_t length = 1;
    if (!decodeUtf8(bytes, pos, length)) return false;
    pos += length;
  }
  return true;
}

}  // namespace plenk
