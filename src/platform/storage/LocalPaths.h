#pragma once
// Local paths Qt hands over as text: a dialog's choice, a dropped file's URL.
// On Linux a name is bytes, and a name whose bytes are not UTF-8 arrives with
// replacement characters, naming nothing on disk.

#include <QString>
#include <filesystem>
#include <string>

namespace plenk {

// The path's bytes: each folder or file whose shown name holds a replacement
// character is found again among its folder's entries by that text. A name
// that matches no entry (a new file being saved), or more than one, stays as
// the text gave it. On Windows, where names are text, the path as UTF-8.
std::string localPathBytes(const QString& path);
// The same path, to open.
std::filesystem::path localFilePath(const QString& path);

}  // namespace plenk
