#pragma once
// Whole-file reads and safe whole-file writes with the operating system's own
// error codes. The only place in the host that calls the platform directly.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/base/Result.h"

namespace plenk {

// Failures the host finds itself rather than the system.
enum class FileReadError {
  NotRegularFile = 1,  // a folder-less thing that is no file: a pipe, a device, a socket
  KeptGrowing,         // the file grew past what it said it held while being read
};
std::error_code makeError(FileReadError error);

// Reads the whole file into out. Only a regular file is read: anything else is
// refused before a byte is read, and opening never waits for a writer, so a
// read never blocks on a pipe or a device. A file is read up to the size it
// reports plus kReadBeyondReportedSize and refused past that.
std::error_code readWholeFile(const std::filesystem::path& path, std::string& out);

// Files of the system's own (those under /proc say they hold nothing) and a
// file another program is appending to are still read whole; the bound stops
// a file that keeps growing from being followed for ever.
inline constexpr std::uintmax_t kReadBeyondReportedSize = 4u << 20;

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
// host puts after "Failed to ...: ". The host's own failures (FileReadError)
// are described without a number.
std::string systemErrorText(const std::error_code& error);

}  // namespace plenk
