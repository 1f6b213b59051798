#pragma once
// Whole-file reads and safe whole-file writes with the operating system's own
// error codes. The only place in the host that calls the platform directly.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/base/Result.h"

namespace plenk {

// Reads the whole file into out.
std::error_code readWholeFile(const std::filesystem::path& path, std::string& out);

// Reads the whole file as UTF-8 text. The error is the system's error text, or
// says that the file is not UTF-8 text.
Result<std::string> readTextFile(const std::filesystem::path& path);

enum class WriteMode {
  Replace,    // create the file or replace its whole content
  CreateNew,  // create the file; fail when anything already has that name
};

// Writes bytes to a temporary file in the target's folder and then puts it in
// place in one step, so the target always holds either its old content or the
// new one, never a part. On failure the temporary file is removed again; one
// left by a writer that was killed is removed by the next write in that folder.
// An existing file without write permission for its owner (or the user) is
// refused with a permission error and stays as it was. A replaced file keeps
// its permissions (and its owner where allowed); a link is written through,
// not replaced.
std::error_code writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                    WriteMode mode);

// How the platform describes an error, followed by its number: the text the
// host puts after "Failed to ...: ".
std::string systemErrorText(const std::error_code& error);

}  // namespace plenk
