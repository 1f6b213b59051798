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

// A path from UTF-8 text, correct on every platform (on Windows a plain
// std::string would be read in the ANSI code page).
fs::path pathFromText(std::string_view utf8);

// The path as UTF-8 text; ill-formed sequences become U+FFFD, so the result is
// always valid text.
std::string textFromPath(const fs::path& path);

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
