#include "host/PathText.h"

#include <QString>
#include <cstdint>

namespace plenk {
namespace {

// Decodes one code point at pos. On an ill-formed sequence returns nothing and
// sets length to the number of bytes to skip (at least one).
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t pos, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t b0 = byte(pos);
  length = 1;
  if (b0 < 0x80) return b0;
  std::size_t need;
  char32_t cp;
  std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return std::nullopt;
  }
  for (std::size_t i = 1; i <= need; ++i) {
    if (pos + i >= s.size()) {
      length = i;
      return std::nullopt;
    }
    const std::uint8_t b = byte(pos + i);
    const std::uint8_t min = i == 1 ? lo : 0x80;
    const std::uint8_t max = i == 1 ? hi : 0xBF;
    if (b < min || b > max) {
      length = i;
      return std::nullopt;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  length = need + 1;
  return cp;
}

// Qt's decoders put U+FFFD in place of every ill-formed sequence.
std::string lossyText(const std::string& bytes) { return QString::fromUtf8(bytes).toStdString(); }

// Qt would write an unpaired surrogate as "?", so those are replaced first.
[[maybe_unused]] std::string lossyText(const std::wstring& units) {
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
    if (cp > 0x10FFFF || (cp >= 0xDC00 && cp <= 0xDFFF)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // On Windows a high surrogate must be followed by a low one; elsewhere
      // wchar_t holds whole code points and a surrogate is always ill-formed.
      if (sizeof(wchar_t) != 2 || i + 1 >= units.size()) return false;
      const auto next = static_cast<char32_t>(units[i + 1]);
      if (next < 0xDC00 || next > 0xDFFF) return false;
      ++i;
    }
  }
  return true;
}

template <typename String>
std::optional<std::string> extensionOfName(const String& name) {
  using Char = typename String::value_type;
  const auto dot = name.rfind(static_cast<Char>('.'));
  if (dot == String::npos || dot == 0) return std::nullopt;
  const String extension = name.substr(dot + 1);
  if (!isValidText(extension)) return std::nullopt;
  return lossyText(extension);
}

std::size_t rootComponentCount(const fs::path& path) {
  return (path.has_root_name() ? 1 : 0) + (path.has_root_directory() ? 1 : 0);
}

bool isWhiteSpace(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

}  // namespace

fs::path pathFromText(std::string_view utf8) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string textFromPath(const fs::path& path) { return lossyText(path.native()); }

bool pathExists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::status(path, error));
}

bool isFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

std::vector<fs::path> pathComponents(const fs::path& path) {
  std::vector<fs::path> parts;
  for (const fs::path& part : path) {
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
    if (in[i] != out[i]) return false;
  }
  return true;
}

std::optional<fs::path> lastName(const fs::path& path) {
  const auto parts = pathComponents(path);
  if (parts.size() <= rootComponentCount(path)) return std::nullopt;
  if (parts.back() == "..") return std::nullopt;
  return parts.back();
}

std::optional<fs::path> parentFolder(const fs::path& path) {
  const auto parts = pathComponents(path);
  if (parts.size() <= rootComponentCount(path)) return std::nullopt;
  fs::path parent;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) parent /= parts[i];
  return parent;
}

std::optional<std::string> fileExtension(const fs::path& path) {
  const auto name = lastName(path);
  if (!name) return std::nullopt;
  return extensionOfName(name->native());
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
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
  std::size_t begin = utf8.size();
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::size_t length = 1;
    const auto cp = decodeUtf8(utf8, pos, length);
    if (!cp || !isWhiteSpace(*cp)) {
      if (begin == utf8.size()) begin = pos;
      end = pos + length;
    }
    pos += length;
  }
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
