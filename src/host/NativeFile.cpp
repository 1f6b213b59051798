#include "host/NativeFile.h"

#include "host/PathText.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace plenk {

namespace fs = std::filesystem;

namespace {

// Temporary files are named ".plenk-save-PID-RANDOM.tmp": a name of bounded
// length, so a long target name never makes it too long; the leading dot keeps
// it out of sight and out of the tree; the process id tells whose it is.
constexpr std::string_view kTemporaryPrefix = ".plenk-save-";
constexpr std::string_view kTemporarySuffix = ".tmp";

fs::path temporarySibling(const fs::path& target) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%lld-%08x%08x%s", kTemporaryPrefix.data(),
                static_cast<long long>(QCoreApplication::applicationPid()),
                static_cast<unsigned>(QRandomGenerator::global()->generate()),
                static_cast<unsigned>(QRandomGenerator::global()->generate()), kTemporarySuffix.data());
  return target.parent_path() / name;
}

// The process id in a temporary file's name, or none for any other name.
[[maybe_unused]] std::optional<long long> temporaryOwner(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return std::nullopt;
  name.remove_prefix(kTemporaryPrefix.size());
  long long pid = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (ec != std::errc() || end == name.data() || *end != '-' || pid <= 0 ||
      pid > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return pid;
}

constexpr int kTemporaryNameAttempts = 16;

#ifdef _WIN32

std::error_code lastError() { return {static_cast<int>(GetLastError()), std::system_category()}; }

std::error_code writeAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return lastError();
    bytes.remove_prefix(written);
  }
  return {};
}

#else

std::error_code lastError() { return {errno, std::system_category()}; }

std::error_code writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// Makes a rename durable; failure only weakens durability, so it is ignored.
void syncFolder(const fs::path& folder) {
  const fs::path dir = folder.empty() ? fs::path(".") : folder;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

#endif

// Writes bytes to a new temporary file next to target and returns its path.
std::error_code writeTemporary(const fs::path& target, std::string_view bytes, fs::path& temporary) {
#ifdef _WIN32
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    temporary = temporarySibling(target);
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) return lastError();
  std::error_code error = writeAll(file, bytes);
  if (!error && !FlushFileBuffers(file)) error = lastError();
  if (!CloseHandle(file) && !error) error = lastError();
#else
  int fd = -1;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    temporary = temporarySibling(target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) break;
  }
  if (fd < 0) return lastError();
  std::error_code error;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    // Keep the replaced file's owner where allowed, and its permissions.
    [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
    ::fchmod(fd, old.st_mode & 07777);
  }
  error = writeAll(fd, bytes);
  if (!error && ::fsync(fd) != 0) error = lastError();
  if (::close(fd) != 0 && !error) error = lastError();
#endif
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
  }
  return error;
}

// Puts the finished temporary file in place of target.
std::error_code putInPlace(const fs::path& temporary, const fs::path& target, WriteMode mode) {
#ifdef _WIN32
  std::error_code error;
  if (mode == WriteMode::Replace) {
    // ReplaceFileW keeps the old file's attributes and security; it needs an
    // existing target, and some file systems refuse it, hence the fallback.
    if (!ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                      nullptr, nullptr) &&
        !MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      error = lastError();
    }
  } else if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    error = lastError();  // without REPLACE_EXISTING an existing target is refused
  }
  return error;
#else
  if (mode == WriteMode::Replace) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) return lastError();
    syncFolder(target.parent_path());
    return {};
  }
  // A hard link never replaces an existing name, so a file that appeared since
  // the caller looked is not clobbered.
  if (::link(temporary.c_str(), target.c_str()) != 0) {
    const std::error_code error = lastError();
    if (error.value() == EEXIST) return error;
    // The file system has no hard links: create the target exclusively and
    // write it directly, removing it again if that fails.
    std::string bytes;
    if (const auto readError = readWholeFile(temporary, bytes)) return readError;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return lastError();
    std::error_code writeError = writeAll(fd, bytes);
    if (!writeError && ::fsync(fd) != 0) writeError = lastError();
    if (::close(fd) != 0 && !writeError) writeError = lastError();
    if (writeError) ::unlink(target.c_str());
    ::unlink(temporary.c_str());
    return writeError;
  }
  ::unlink(temporary.c_str());
  syncFolder(target.parent_path());
  return {};
#endif
}

// A file the user may not write is not replaced either, though replacing it
// only needs the folder's permission. The owner's write bit decides even for
// an administrator, whom the system would let write anything.
std::error_code refuseReadOnly(const fs::path& target) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      (attributes & FILE_ATTRIBUTE_READONLY)) {
    return {ERROR_ACCESS_DENIED, std::system_category()};
  }
#else
  struct stat existing {};
  if (::stat(target.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) return {};
  if (!(existing.st_mode & S_IWUSR) || (::access(target.c_str(), W_OK) != 0 && errno == EACCES)) {
    return {EACCES, std::system_category()};
  }
#endif
  return {};
}

#ifndef _WIN32
// A save killed part way leaves its temporary file behind. The next write in
// the same folder removes those whose process no longer runs; temporary files
// of this process and of live ones belong to writes still under way.
void removeAbandonedTemporaries(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error);
  if (error) return;
  const long long self = static_cast<long long>(::getpid());
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) return;
    const auto owner = temporaryOwner(it->path().filename().native());
    if (!owner || *owner == self) continue;
    if (::kill(static_cast<pid_t>(*owner), 0) == 0 || errno != ESRCH) continue;
    if (!fs::is_regular_file(it->symlink_status(error))) continue;
    ::unlink(it->path().c_str());
  }
}
#endif

}  // namespace

namespace {

class FileReadCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "plenk file read"; }
  std::string message(int value) const override {
    switch (static_cast<FileReadError>(value)) {
      case FileReadError::NotRegularFile: return "not a regular file";
      case FileReadError::KeptGrowing: return "the file kept growing while it was read";
    }
    return "unknown error";
  }
};

const FileReadCategory& fileReadCategory() {
  static const FileReadCategory category;
  return category;
}

// What a read may take at most, given the size the file reports.
std::uintmax_t readLimit(std::uintmax_t reported) {
  const std::uintmax_t most = std::numeric_limits<std::uintmax_t>::max();
  return reported > most - kReadBeyondReportedSize ? most : reported + kReadBeyondReportedSize;
}

// Appends a chunk unless that takes the content past limit.
std::error_code appendChunk(std::string& out, const char* chunk, std::size_t size, std::uintmax_t limit) {
  if (out.size() + size > limit) return makeError(FileReadError::KeptGrowing);
  out.append(chunk, size);
  return {};
}

constexpr std::size_t kReadChunk = 65536;

template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)) {}
  ~ScopeExit() { f_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F f_;
};

}  // namespace

std::error_code makeError(FileReadError error) { return {static_cast<int>(error), fileReadCategory()}; }

std::error_code readWholeFile(const fs::path& path, std::string& out) {
  out.clear();
  // Things that are plainly no file are refused without being opened: opening
  // some devices already does something. The check on the open handle below
  // is the one that counts, since the name may change hands in between.
  std::error_code statusError;
  const fs::file_status status = fs::status(path, statusError);
  if (!statusError && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status)) {
    return makeError(FileReadError::NotRegularFile);
  }
  std::error_code error;
  static thread_local char buffer[kReadChunk];
#ifdef _WIN32
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastError();
  const ScopeExit closeFile([file] { CloseHandle(file); });  // also when memory runs out
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK) {
    error = makeError(FileReadError::NotRegularFile);
  } else if (!GetFileSizeEx(file, &size)) {
    error = lastError();
  }
  const std::uintmax_t limit = readLimit(static_cast<std::uintmax_t>(size.QuadPart));
  if (!error) out.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size.QuadPart, limit)));
  while (!error) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      error = lastError();
      break;
    }
    if (got == 0) break;
    error = appendChunk(out, buffer, got, limit);
  }
#else
  // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return lastError();
  const ScopeExit closeFile([fd] { ::close(fd); });  // also when memory runs out
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = lastError();
  } else if (S_ISDIR(info.st_mode)) {
    error = {EISDIR, std::system_category()};
  } else if (!S_ISREG(info.st_mode)) {
    error = makeError(FileReadError::NotRegularFile);
  }
  const std::uintmax_t limit = readLimit(static_cast<std::uintmax_t>(info.st_size));
  if (!error) out.reserve(static_cast<std::size_t>(info.st_size));
  while (!error) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = lastError();
      break;
    }
    if (got == 0) break;
    error = appendChunk(out, buffer, static_cast<std::size_t>(got), limit);
  }
#endif
  if (error) out.clear();
  return error;
}

Result<std::string> readTextFile(const fs::path& path) {
  std::string text;
  if (const auto error = readWholeFile(path, text)) {
    return Result<std::string>::fail(systemErrorText(error));
  }
  if (!isValidUtf8(text)) return Result<std::string>::fail("the file is not valid UTF-8 text");
  return text;
}

std::error_code writeFileAtomically(const fs::path& target, std::string_view bytes, WriteMode mode) {
  fs::path destination = target;
  if (mode == WriteMode::Replace) {
    // Write through a link to the file it names, so the link itself survives.
    std::error_code ignored;
    if (fs::is_symlink(target, ignored) && fs::exists(target, ignored)) {
      const fs::path resolved = fs::canonical(target, ignored);
      if (!ignored) destination = resolved;
    }
  }
#ifndef _WIN32
  removeAbandonedTemporaries(destination.parent_path());
#endif
  if (mode == WriteMode::Replace) {
    // A pipe, device or socket under the name is not a file to replace: it
    // would be swapped for a regular file without a word.
    std::error_code ignored;
    const fs::file_status existing = fs::status(destination, ignored);
    if (fs::exists(existing) && !fs::is_regular_file(existing) && !fs::is_directory(existing)) {
      return makeError(FileReadError::NotRegularFile);
    }
    if (const auto error = refuseReadOnly(destination)) return error;
  }
  fs::path temporary;
  if (const auto error = writeTemporary(destination, bytes, temporary)) return error;
  const std::error_code error = putInPlace(temporary, destination, mode);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
  }
  return error;
}

std::string systemErrorText(const std::error_code& error) {
  if (error.category() == fileReadCategory()) return error.message();
  std::string text = error.message();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text + " (os error " + std::to_string(error.value()) + ")";
}

}  // namespace plenk
