#pragma once
// Paths as the host receives and answers them: UTF-8 text on the outside,
// std::filesystem paths inside, and the few path rules the commands share
// (last component, parent folder, component-wise comparison, extensions).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plenk {

namespace fs = std::filesystem;

// Path text: how a path travels as UTF-8 (in JSON, through the editor) without
// losing a byte. A name is bytes on POSIX and UTF-16 units on Windows, and
// either may be ill-formed: "caf\xE9" written by a Latin-1 program, an unpaired
// surrogate on Windows. The text form keeps every well-formed character as it
// is, and writes each byte of an ill-formed sequence as the private-use code
// point U+EF00 + byte (U+EF80 to U+EFFF; such bytes are always 0x80 or more).
// A name that really holds one of those code points has that character's own
// bytes escaped the same way, so reading the text back is never ambiguous.
// On Windows the units are first written as UTF-8 with an unpaired surrogate
// taking the three bytes UTF-8 would give it (ill-formed, so escaped), which
// keeps the units exactly as well.
//
// The path of a path text, correct on every platform (on Windows a plain
// std::string would be read in the ANSI code page).
fs::path pathFromText(std::string_view text);
// The path as path text: always valid UTF-8, and pathFromText gives back the
// same path.
std::string textFromPath(const fs::path& path);

// The two halves of the form on their own: bytes to path text and back.
// bytesFromPathText(pathTextFromBytes(b)) == b for any bytes b.
std::string pathTextFromBytes(std::string_view bytes);
std::string bytesFromPathText(std::string_view text);
// UTF-16 units as UTF-8 with unpaired surrogates kept (three bytes each), and
// back; a byte that fits no sequence on the way back becomes U+FFFD.
std::string bytesFromUtf16(std::u16string_view units);
std::u16string utf16FromBytes(std::string_view bytes);

// A path text as people read it: each escaped byte written as "\xE9", so two
// names that differ only in such bytes still look different. For display only.
std::string readablePathText(std::string_view text);
// A name typed over its readable form back to path text: "\x80" to "\xFF"
// become the bytes they show again. A name typed from scratch stays as typed
// unless it spells such a byte.
std::string pathTextFromReadable(std::string_view readable);
// True when the text holds an escaped byte (a name that is not valid text).
bool hasEscapedBytes(std::string_view text);

// What the path leads to, following links; errors read as "no".
bool pathExists(const fs::path& path);
bool isFolder(const fs::path& path);

// The path's components without empty ones (a trailing separator) and without
// "." ones, so "a/b/" and "a/./b" compare equal to "a/b".
std::vector<fs::path> pathComponents(const fs::path& path);
bool samePath(const fs::path& a, const fs::path& b);
// True when inner is outer or lies inside it, compared component by component.
bool pathStartsWith(const fs::path& inner, const fs::path& outer);

// The final component when it is a name: none for a root, a drive or "..".
std::optional<fs::path> lastName(const fs::path& path);
// The folder holding the final component: none for a root or an empty path;
// an empty path for a bare relative name.
std::optional<fs::path> parentFolder(const fs::path& path);

// The extension of the final component: the text after its last dot, when that
// dot is not the component's first character. None when there is no such dot,
// for "..", and when the extension is not valid Unicode.
std::optional<std::string> fileExtension(const fs::path& path);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool isDiagramPath(const fs::path& path);  // extension plenk, any letter case
bool isLibraryPath(const fs::path& path);  // extension plenklib, any letter case

// The text without leading and trailing Unicode White_Space.
std::string trimWhiteSpace(std::string_view utf8);

// True when bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// A NUL character ends a path for the operating system, so a path text holding
// one would name another file: such texts are never used as paths. The reason
// a command gives after its usual failure text:
inline constexpr std::string_view kNulInPath = "the path contains a NUL character";
inline bool containsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

inline constexpr std::string_view kDiagramExtension = "plenk";
inline constexpr std::string_view kLibraryExtension = "plenklib";

}  // namespace plenk
