// Creating folders, renaming and moving entries of the workspace.

#include "host/HostCommands.h"
#include "host/NativeFile.h"
#include "host/PathText.h"

namespace plenk {
namespace {

// A renamed file stays a document or a library: the expected extension is
// appended unless the new name already carries it.
std::string keepFileKind(const fs::path& oldPath, const std::string& newName) {
  // The kind comes from the old path alone: the library extension for a library, otherwise the
  // diagram extension. For example, renaming a library to "Parts" gives "Parts." plus the library
  // extension. A name already ending in that extension, in any ASCII case, is kept as typed.
  const std::string_view expected = isLibraryPath(oldPath) ? kLibraryExtension : kDiagramExtension;
  const auto extension = fileExtension(pathFromText(newName));
  if (extension && equalsIgnoringAsciiCase(*extension, expected)) return newName;
  return newName + "." + std::string(expected);
}

}  // namespace

Result<Json> HostCommands::createFolder(const std::string& dir, const std::string& name) {
  if (containsNul(dir) || containsNul(name)) {
    return Result<Json>::fail("Failed to create folder: " + std::string(kNulInPath));
  }
  const std::string trimmed = trimWhiteSpace(name);
  if (trimmed.empty()) return Result<Json>::fail("Name must not be empty");
  // Both separators are refused on every platform, so the new folder is a single entry directly
  // under dir.
  if (trimmed.find_first_of("/\\") != std::string::npos) {
    return Result<Json>::fail("Folder name must not contain path separators");
  }
  const fs::path target = pathFromText(dir) / pathFromText(trimmed);
  const std::string targetText = textFromPath(target);
  if (pathExists(target)) return Result<Json>::fail("Already exists: " + targetText);
  std::error_code error;
  const bool created = fs::create_directory(target, error);
  if (!error && !created) error = std::make_error_code(std::errc::file_exists);
  if (error) return Result<Json>::fail("Failed to create folder: " + systemErrorText(error));
  return Json(targetText);
}

Result<Json> HostCommands::renamePath(const std::string& path, const std::string& newName) {
  if (containsNul(path) || containsNul(newName)) {
    return Result<Json>::fail("Failed to rename: " + std::string(kNulInPath));
  }
  const fs::path source = pathFromText(path);
  // The root has no parent folder and so cannot be renamed.
  const auto parent = parentFolder(source);
  if (!parent) return Result<Json>::fail("Cannot rename the root");
  const std::string trimmed = trimWhiteSpace(newName);
  if (trimmed.empty()) return Result<Json>::fail("Name must not be empty");
  // A source that does not exist is not treated as a file, so its name stays as typed. The rename
  // below then fails with the system's error.
  const bool isFile = pathExists(source) && !isFolder(source);
  const std::string name = isFile ? keepFileKind(source, trimmed) : trimmed;
  const fs::path target = *parent / pathFromText(name);
  const std::string targetText = textFromPath(target);
  // fs::rename may replace an existing target, so an existing name is refused first.
  if (pathExists(target)) return Result<Json>::fail("Target already exists: " + targetText);
  std::error_code error;
  fs::rename(source, target, error);
  if (error) return Result<Json>::fail("Failed to rename: " + systemErrorText(error));
  return Json(targetText);
}

Result<Json> HostCommands::movePath(const std::string& src, const std::string& destDir) {
  // A path containing NUL gets the same message as a missing source or a non-folder destination.
  if (containsNul(src)) return Result<Json>::fail("Source not found: " + src);
  if (containsNul(destDir)) return Result<Json>::fail("Not a directory: " + destDir);
  const fs::path source = pathFromText(src);
  const fs::path destination = pathFromText(destDir);
  if (!pathExists(source)) return Result<Json>::fail("Source not found: " + src);
  const auto name = lastName(source);
  if (!name) return Result<Json>::fail("Invalid source path");
  if (!isFolder(destination)) return Result<Json>::fail("Not a directory: " + destDir);
  // A destination that starts with the source path is refused, for example moving /w/a into
  // /w/a/b.
  if (pathStartsWith(destination, source)) {
    return Result<Json>::fail("Cannot move a folder into itself");
  }
  const fs::path target = destination / *name;
  // Moving an entry into the folder it is already in renames nothing and answers the source
  // unchanged.
  if (samePath(target, source)) return Json(src);  // already in that folder
  const std::string targetText = textFromPath(target);
  if (pathExists(target)) return Result<Json>::fail("Target already exists: " + targetText);
  std::error_code error;
  fs::rename(source, target, error);
  if (error) return Result<Json>::fail("Failed to move: " + systemErrorText(error));
  return Json(targetText);
}

}  // namespace plenk
