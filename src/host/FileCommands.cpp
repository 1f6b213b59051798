// Reading, writing, creating and deleting documents, libraries and pictures.
// Every write goes through a temporary file, so a failed save never leaves a
// half-written document behind.

#include <chrono>

#include "host/Base64.h"
#include "host/HostCommands.h"
#include "host/NativeFile.h"
#include "host/PathText.h"

namespace plenk {
namespace {

// A new document name keeps a document or library extension the user typed
// and otherwise becomes a document.
Result<Json> nulRefusal(std::string_view failure) {
  // Joins the caller's prefix, such as "Failed to read x: ", with the shared text for a path that
  // holds a NUL byte, so this refusal reads like the command's other failures.
  return Result<Json>::fail(std::string(failure) + std::string(kNulInPath));
}

// For "notes" the result is "notes." followed by kDiagramExtension; a name that isDiagramPath or
// isLibraryPath already accepts comes back unchanged, so a typed extension is never doubled.
std::string withDocumentExtension(const std::string& name) {
  const fs::path path = pathFromText(name);
  if (isDiagramPath(path) || isLibraryPath(path)) return name;
  return name + "." + std::string(kDiagramExtension);
}

}  // namespace

Result<Json> HostCommands::readDiagramFile(const std::string& path) {
  // The NUL check comes before any conversion or disk access, as in every command here.
  if (containsNul(path)) return nulRefusal("Failed to read " + path + ": ");
  auto text = readTextFile(pathFromText(path));
  if (!text) return Result<Json>::fail("Failed to read " + path + ": " + text.error());
  // The text is handed back as one JSON string, not parsed.
  return Json(std::move(text).value());
}

Result<Json> HostCommands::writeDiagramFile(const std::string& path, const std::string& content) {
  if (containsNul(path)) return nulRefusal("Failed to write " + path + ": ");
  const fs::path file = pathFromText(path);
  // Missing parent folders are made first; an empty parent (a bare file name) skips this, and
  // folders that already exist are no error for create_directories.
  if (const auto parent = parentFolder(file); parent && !parent->empty()) {
    std::error_code error;
    fs::create_directories(*parent, error);
    if (error) {
      return Result<Json>::fail("Failed to create " + textFromPath(*parent) + ": " +
                                systemErrorText(error));
    }
  }
  if (const auto error = writeFileAtomically(file, content, WriteMode::Replace)) {
    return Result<Json>::fail("Failed to write " + path + ": " + systemErrorText(error));
  }
  return Json();
}

Result<Json> HostCommands::createDiagramFile(const std::string& dir, const std::string& name,
                                             const std::string& content) {
  if (containsNul(dir) || containsNul(name)) return nulRefusal("Failed to create file: ");
  // White space around the name is dropped first, so a name of only spaces counts as empty.
  const std::string trimmed = trimWhiteSpace(name);
  if (trimmed.empty()) return Result<Json>::fail("Name must not be empty");
  const fs::path target = pathFromText(dir) / pathFromText(withDocumentExtension(trimmed));
  const std::string targetText = textFromPath(target);
  // Checked first for a plain message naming the full path.
  if (pathExists(target)) return Result<Json>::fail("File already exists: " + targetText);
  // CreateNew also refuses a file that appeared since the check above.
  if (const auto error = writeFileAtomically(target, content, WriteMode::CreateNew)) {
    return Result<Json>::fail("Failed to create file: " + systemErrorText(error));
  }
  // Answers with the full path of the new file, extension included.
  return Json(targetText);
}

Result<Json> HostCommands::deleteDiagramFile(const std::string& path) {
  // A NUL path gets the same answer as a missing one.
  if (containsNul(path)) return Result<Json>::fail("Not a file: " + path);
  const fs::path file = pathFromText(path);
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  // When status fails, the status it leaves does not count as existing, so the answer is "Not a
  // file"; a folder is refused here because remove would delete an empty one.
  if (!fs::exists(status) || fs::is_directory(status)) {
    return Result<Json>::fail("Not a file: " + path);
  }
  // If the file vanished since the check, remove reports false without an error, and the command
  // still succeeds.
  fs::remove(file, error);
  if (error) return Result<Json>::fail("Failed to delete " + path + ": " + systemErrorText(error));
  return Json();
}

Result<Json> HostCommands::writePng(const std::string& path, const std::string& dataUrl) {
  if (containsNul(path)) return nulRefusal("Failed to write " + path + ": ");
  // Everything after the first comma is the base64 payload, as in "data:image/png;base64,iVBO"
  // giving "iVBO"; with no comma the whole text is decoded, and the header is never checked.
  const auto comma = dataUrl.find(',');
  const std::string_view payload =
      comma == std::string::npos ? std::string_view(dataUrl) : std::string_view(dataUrl).substr(comma + 1);
  const auto bytes = decodeBase64(payload);
  if (!bytes) return Result<Json>::fail("Invalid image data: " + bytes.error());
  // Refused so that no zero-byte picture is written.
  if (bytes->empty()) return Result<Json>::fail("Invalid image data: the picture is empty");
  if (const auto error = writeFileAtomically(pathFromText(path), *bytes, WriteMode::Replace)) {
    return Result<Json>::fail("Failed to write " + path + ": " + systemErrorText(error));
  }
  return Json();
}

Result<Json> HostCommands::statFile(const std::string& path) {
  if (containsNul(path)) return nulRefusal("Failed to read " + path + ": ");
  const fs::path file = pathFromText(path);
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  // A failed status also lands here and answers exists false.
  if (!fs::exists(status)) {
    return Json::object({{"exists", Json(false)}, {"size", Json(0)}, {"modified", Json(0)}});
  }
  // A folder or other non-regular entry fails with the NotRegularFile error text.
  if (!fs::is_regular_file(status)) {
    return Result<Json>::fail("Failed to read " + path + ": " + systemErrorText(makeError(FileReadError::NotRegularFile)));
  }
  const auto size = fs::file_size(file, error);
  if (error) return Result<Json>::fail("Failed to read " + path + ": " + systemErrorText(error));
  const auto written = fs::last_write_time(file, error);
  if (error) return Result<Json>::fail("Failed to read " + path + ": " + systemErrorText(error));
  // to_sys moves the file clock onto the system clock, so the count runs from 1970; 1.5 s gives
  // 1500 ms, stored as a double like every JSON number here.
  const auto sinceEpoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
  return Json::object({{"exists", Json(true)},
                       {"size", Json(static_cast<double>(size))},
                       {"modified", Json(static_cast<double>(ms))}});
}

}  // namespace plenk
