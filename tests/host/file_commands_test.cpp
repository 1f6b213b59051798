/*
 * Tests HostCommands' file operations directly, with no bridge or threads, each test in a fresh
 * temporary folder. Reads and stat accept only regular files and report errors as "Failed to read
 * <path>: <reason>", where the reason is either the system's text with its os error number or the
 * command's own text. Writes go through a temporary file in the same folder, so a failure part
 * way, a denied permission or a folder in the way leaves the old content, its permissions and any
 * link in place, with no temporary file behind. Creation completes names and never replaces
 * anything, and writePng decodes the Base64 after a data URL's comma. The POSIX-only cases sit
 * behind _WIN32 checks.
 */
#include <gtest/gtest.h>

#include <chrono>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include "TempFolder.h"
#include "host/HostCommands.h"
#include "host/NativeFile.h"
#include "host/PathText.h"
#include "host/PendingOpen.h"

namespace plenk {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

class FileCommands : public ::testing::Test {
 protected:
  // Records a test failure when the call succeeded, and returns a marker text instead of calling
  // error() on a success.
  static std::string errorOf(const Result<Json>& result) {
    EXPECT_FALSE(result.ok());
    return result.ok() ? std::string("<no error>") : result.error();
  }
  // True when a folder made read-only really refuses new files (it does not
  // for an administrator).
  bool makeReadOnly(const std::string& relative) {
    // Keeps read and search on the folder but drops write; TempFolder's destructor gives write
    // back before removal.
    fs::permissions(ws / relative, fs::perms::owner_read | fs::perms::owner_exec);
    // Probes by creating a file: if it opens, this user ignores the folder's permissions, so the
    // probe is removed and the caller skips the test.
    std::ofstream probe(ws / relative / "probe");
    if (!probe) return true;
    probe.close();
    fs::remove(ws / relative / "probe");
    return false;
  }

  TempFolder ws;
  PendingOpen pending;
  HostCommands commands{pending};
};

TEST_F(FileCommands, ReadReturnsTheWholeTextOfAnyFile) {
  ws.write("notes.txt", "caf\xC3\xA9\n{\"a\": 1}");
  // The text comes back as a JSON string, unparsed and unchanged, even when it looks like JSON.
  const auto result = commands.readDiagramFile(ws.text("notes.txt"));
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result->asString(), "caf\xC3\xA9\n{\"a\": 1}");
}

TEST_F(FileCommands, ReadFailures) {
  // 0xE9 is a UTF-8 lead byte with no continuation bytes after it, so the text is refused even
  // though the file itself reads fine.
  ws.write("latin1.plenk", "caf\xE9");
  ws.mkdir("folder.plenk");
  const std::pair<std::string, std::string> cases[] = {
      {"missing.plenk", "No such file or directory (os error 2)"},
      {"latin1.plenk", "the file is not valid UTF-8 text"},
      {"folder.plenk", "Is a directory (os error 21)"},
  };
  for (const auto& [name, reason] : cases) {
    EXPECT_EQ(errorOf(commands.readDiagramFile(ws.text(name))),
              "Failed to read " + ws.text(name) + ": " + reason);
  }
}

#ifndef _WIN32
// Each would block a worker for ever (a pipe without a writer) or fill the
// memory (a device without an end) if it were read.
TEST_F(FileCommands, OnlyRegularFilesAreReadOrLookedAt) {
  // mkfifo makes a named pipe; where that fails, the test is skipped rather than failed.
  if (::mkfifo((ws / "pipe.plenk").c_str(), 0600) != 0) GTEST_SKIP() << "pipes cannot be made here";
  for (const std::string& path : {ws.text("pipe.plenk"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    const std::string refused = "Failed to read " + path + ": not a regular file";
    EXPECT_EQ(errorOf(commands.readDiagramFile(path)), refused);
    EXPECT_EQ(errorOf(commands.statFile(path)), refused);
    std::string bytes = "old";
    // readWholeFile returns an error that systemErrorText turns into text, and it clears the
    // output even though that held "old".
    EXPECT_EQ(systemErrorText(readWholeFile(path, bytes)), "not a regular file");
    EXPECT_EQ(bytes, "");
  }
  // Nor is one replaced by a save or an export: it stays what it was.
  const std::string pipe = ws.text("pipe.plenk");
  EXPECT_EQ(errorOf(commands.writeDiagramFile(pipe, "{}")), "Failed to write " + pipe + ": not a regular file");
  EXPECT_EQ(errorOf(commands.writePng(pipe, "Zm9v")), "Failed to write " + pipe + ": not a regular file");
  EXPECT_TRUE(fs::is_fifo(ws / "pipe.plenk"));
}

// The system's own files report a size of zero yet hold text.
TEST_F(FileCommands, AFileLongerThanItsReportedSizeIsReadWhole) {
  // Runs only where /proc/self/status reports size 0, so a read that trusted the reported size
  // would return nothing.
  if (fs::file_size("/proc/self/status") != 0) GTEST_SKIP() << "no /proc here";
  const auto text = commands.readDiagramFile("/proc/self/status");
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_NE(text->asString().find("Name:"), std::string::npos);
}
#endif

TEST_F(FileCommands, StatTellsSizeAndTimeOfAFileAndWhetherItIsThere) {
  ws.write("plan.plenk", "12345");
  const auto now = std::chrono::system_clock::now();
  // The file's time is moved back one hour on the file clock, so the reported time cannot match
  // the current time by chance.
  fs::last_write_time(ws / "plan.plenk", fs::file_time_type::clock::now() - std::chrono::hours(1));
  const auto plan = commands.statFile(ws.text("plan.plenk"));
  ASSERT_TRUE(plan.ok()) << plan.error();
  EXPECT_TRUE((*plan)["exists"].asBool());
  EXPECT_EQ((*plan)["size"].asNumber(), 5);
  // In the system clock's milliseconds: an hour ago, give or take a minute.
  const double hourAgo =
      std::chrono::duration_cast<std::chrono::milliseconds>((now - std::chrono::hours(1)).time_since_epoch()).count();
  EXPECT_NEAR((*plan)["modified"].asNumber(), hourAgo, 60'000);

  // A missing file is a success with exists false, not an error; a folder, below, is an error.
  const auto gone = commands.statFile(ws.text("gone.plenk"));
  ASSERT_TRUE(gone.ok());
  EXPECT_FALSE((*gone)["exists"].asBool());

  ws.mkdir("folder.plenk");
  EXPECT_EQ(errorOf(commands.statFile(ws.text("folder.plenk"))), "Failed to read " + ws.text("folder.plenk") + ": not a regular file");
}

TEST_F(FileCommands, WriteCreatesMissingFoldersAndReplacesContent) {
  const std::string path = ws.text("new/deeper/plan.plenk");
  ASSERT_TRUE(commands.writeDiagramFile(path, "first").ok());
  const auto result = commands.writeDiagramFile(path, "second");
  ASSERT_TRUE(result.ok());
  // A successful write returns null, and only the target is left in the folder, with no temporary
  // file.
  EXPECT_TRUE(result->isNull());
  EXPECT_EQ(TempFolder::readFile(path), "second");
  EXPECT_EQ(ws.names("new/deeper"), std::vector<std::string>{"plan.plenk"});
}

TEST_F(FileCommands, WriteFailsWhenTheParentCannotBeCreated) {
  ws.write("file.txt", "keep");
  // The parent would lie under a regular file, so creating it fails, and the error names that
  // parent.
  const std::string parent = ws.text("file.txt") + "/sub";
  const std::string error = errorOf(commands.writeDiagramFile(parent + "/plan.plenk", "x"));
  EXPECT_EQ(error.rfind("Failed to create " + parent + ": ", 0), 0u) << error;
  EXPECT_EQ(ws.read("file.txt"), "keep");
}

TEST_F(FileCommands, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  ws.write("docs/plan.plenk", "old content");
  // Skipped when makeReadOnly finds that the folder still takes new files.
  if (!makeReadOnly("docs")) GTEST_SKIP() << "folder permissions are not enforced for this user";
  const std::string path = ws.text("docs/plan.plenk");
  EXPECT_EQ(errorOf(commands.writeDiagramFile(path, "new content")),
            "Failed to write " + path + ": Permission denied (os error 13)");
  EXPECT_EQ(errorOf(commands.writePng(path, "Zm9v")),
            "Failed to write " + path + ": Permission denied (os error 13)");
  EXPECT_EQ(ws.read("docs/plan.plenk"), "old content");
  EXPECT_EQ(ws.names("docs"), std::vector<std::string>{"plan.plenk"});
}

#ifndef _WIN32
// Lowers the largest file size this process may write, so a write fails part
// way through even for an administrator.
class FileSizeLimit {
 public:
  // Saves the current limit and ignores SIGXFSZ, so going past the limit makes the write fail with
  // "File too large" instead of ending the process; then it lowers only the soft limit.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    // Puts back the saved limit and the previous SIGXFSZ handler so later tests write normally.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(FileCommands, WriteThatFailsHalfWayKeepsTheOldFile) {
  ws.write("docs/plan.plenk", "old content");
  ws.write("docs/out.png", "old picture");
  // 64 KiB of text, sixteen times the 4096-byte limit set below.
  const std::string big(64 * 1024, 'x');
  const std::string plan = ws.text("docs/plan.plenk");
  const std::string png = ws.text("docs/out.png");
  const std::string tooLarge = ": File too large (os error 27)";
  {
    FileSizeLimit limit(4096);
    EXPECT_EQ(errorOf(commands.writeDiagramFile(plan, big)), "Failed to write " + plan + tooLarge);
    // 8192 Base64 characters decode to 8192 / 4 × 3 = 6144 bytes, past the 4096-byte limit, so the
    // image write fails too.
    EXPECT_EQ(errorOf(commands.writePng(png, "data:image/png;base64," + std::string(8192, 'A'))),
              "Failed to write " + png + tooLarge);
    EXPECT_EQ(errorOf(commands.createDiagramFile(ws.text("docs"), "new", big)),
              "Failed to create file" + tooLarge);
  }
  EXPECT_EQ(ws.read("docs/plan.plenk"), "old content");
  EXPECT_EQ(ws.read("docs/out.png"), "old picture");
  // No temporary file is left behind, and no new.plenk from the failed create.
  EXPECT_EQ(ws.names("docs"), (std::vector<std::string>{"out.png", "plan.plenk"}));
}
#endif

TEST_F(FileCommands, FailedReplaceRemovesItsTemporaryFile) {
  // The new content is written in full, then cannot take the place of a
  // folder: the folder stays as it was and the temporary file goes.
  ws.write("docs/plan.plenk/inside.txt", "keep");
  const std::string path = ws.text("docs/plan.plenk");
  const std::string error = errorOf(commands.writeDiagramFile(path, "new content"));
  EXPECT_EQ(error.rfind("Failed to write " + path + ": ", 0), 0u) << error;
  EXPECT_EQ(ws.names("docs"), std::vector<std::string>{"plan.plenk"});
  EXPECT_EQ(ws.read("docs/plan.plenk/inside.txt"), "keep");
}

TEST_F(FileCommands, ReadOnlyFileIsNeitherWrittenNorReplaced) {
  // Replacing a file only needs the folder's permission; the file's own
  // read-only mark must still protect it, for an administrator too.
  ws.write("docs/plan.plenk", "old content");
  ws.write("docs/out.png", "old picture");
  // Read-only for owner and group; the file's own mode must stop the write even though the folder
  // allows replacing it.
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read;
  fs::permissions(ws / "docs/plan.plenk", readOnly);
  fs::permissions(ws / "docs/out.png", readOnly);
  const std::string plan = ws.text("docs/plan.plenk");
  const std::string png = ws.text("docs/out.png");
  const std::string denied = ": Permission denied (os error 13)";
  EXPECT_EQ(errorOf(commands.writeDiagramFile(plan, "new content")), "Failed to write " + plan + denied);
  EXPECT_EQ(errorOf(commands.writePng(png, "Zm9v")), "Failed to write " + png + denied);
  EXPECT_EQ(ws.read("docs/plan.plenk"), "old content");
  EXPECT_EQ(ws.read("docs/out.png"), "old picture");
  // The mode is left exactly as it was set, not widened to let the write through.
  EXPECT_EQ(fs::status(ws / "docs/plan.plenk").permissions(), readOnly);
  EXPECT_EQ(ws.names("docs"), (std::vector<std::string>{"out.png", "plan.plenk"}));
}

#ifndef _WIN32
TEST_F(FileCommands, NextWriteRemovesTemporaryFilesOfWritersThatAreGone) {
  // A writer killed part way leaves its temporary file; the process id in
  // the name tells whether its writer may still be at work.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const auto temporary = [](long long pid) {
    // Temporary names have the form .plenk-save-<pid>-<sixteen hex digits>.tmp; only a name of
    // that form whose process has gone is removed.
    return ".plenk-save-" + std::to_string(pid) + "-0123456789abcdef.tmp";
  };
  ws.write("docs/" + temporary(child), "abandoned");
  ws.write("docs/" + temporary(getpid()), "this process");
  ws.write("docs/" + temporary(getppid()), "a live process");
  // Has no process id in its name, so it must be left alone.
  ws.write("docs/.plenk-save-x.tmp", "not named by a writer");
  ASSERT_TRUE(commands.writeDiagramFile(ws.text("docs/plan.plenk"), "new").ok());
  std::vector<std::string> kept = {".plenk-save-x.tmp", temporary(getpid()), temporary(getppid()), "plan.plenk"};
  // Sorted because names() returns names in sorted order.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(ws.names("docs"), kept);
  EXPECT_EQ(ws.read("docs/plan.plenk"), "new");
}

TEST_F(FileCommands, ReplacedFileKeepsItsPermissions) {
  ws.write("plan.plenk", "old");
  // rw-r-----: the replacement must end with this mode, not a default one.
  const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(ws / "plan.plenk", mode);
  ASSERT_TRUE(commands.writeDiagramFile(ws.text("plan.plenk"), "new").ok());
  EXPECT_EQ(fs::status(ws / "plan.plenk").permissions(), mode);
}
#endif

TEST_F(FileCommands, WriteThroughALinkKeepsTheLink) {
  ws.write("real/plan.plenk", "old");
  std::error_code error;
  // The link points at real/plan.plenk; writing through it must change the target, not replace the
  // link with a file.
  fs::create_symlink(ws / "real/plan.plenk", ws / "link.plenk", error);
  if (error) GTEST_SKIP() << "links cannot be created here";
  ASSERT_TRUE(commands.writeDiagramFile(ws.text("link.plenk"), "new").ok());
  EXPECT_TRUE(fs::is_symlink(ws / "link.plenk"));
  EXPECT_EQ(ws.read("real/plan.plenk"), "new");
  // No temporary file is left beside the target either.
  EXPECT_EQ(ws.names("real"), std::vector<std::string>{"plan.plenk"});
}

TEST_F(FileCommands, CreateCompletesTheName) {
  ws.mkdir("sub");
  // Spaces are trimmed, and ".plenk" is added unless the name already ends in .plenk, in any
  // letter case, or in .plenklib. A name that is only ".plenk" still gets the ending, and a slash
  // reaches into the existing sub folder.
  const std::pair<const char*, const char*> cases[] = {
      {"  plan  ", "plan.plenk"},
      {"plan.PLENK", "plan.PLENK"},
      {"plan.old", "plan.old.plenk"},
      {"shapes.plenklib", "shapes.plenklib"},
      {".plenk", ".plenk.plenk"},
      {"sub/inner", "sub/inner.plenk"},
  };
  for (const auto& [name, created] : cases) {
    const auto result = commands.createDiagramFile(ws.text(), name, "{}");
    ASSERT_TRUE(result.ok()) << name << ": " << result.error();
    // The full path of the new file is returned.
    EXPECT_EQ(result->asString(), ws.text(created));
    EXPECT_EQ(ws.read(created), "{}");
  }
}

TEST_F(FileCommands, CreateRefusals) {
  ws.write("plan.plenk", "original");
  const std::string missing = ws.text("missing");
  struct Case {
    std::string dir, name, error;
  };
  // An empty name is refused before the folder is looked at, and the name is trimmed and completed
  // before the existence check, so " plan " collides with plan.plenk.
  const Case cases[] = {
      {ws.text(), "   ", "Name must not be empty"},
      {missing, "", "Name must not be empty"},  // the name is checked first
      {ws.text(), "plan.plenk", "File already exists: " + ws.text("plan.plenk")},
      {ws.text(), " plan ", "File already exists: " + ws.text("plan.plenk")},
      {missing, "plan", "Failed to create file: No such file or directory (os error 2)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf(commands.createDiagramFile(c.dir, c.name, "new")), c.error) << c.name;
  }
  EXPECT_EQ(ws.read("plan.plenk"), "original");
}

TEST_F(FileCommands, CreateNeverReplacesWhatAppearsUnderTheName) {
  // A dangling link does not "exist" for the check, yet a name is taken: the
  // new file must not be put in its place.
  std::error_code error;
  // A link to nothing: fs::exists says no for it, yet the name is taken.
  fs::create_symlink(ws / "nowhere", ws / "plan.plenk", error);
  if (error) GTEST_SKIP() << "links cannot be created here";
  EXPECT_EQ(errorOf(commands.createDiagramFile(ws.text(), "plan", "new")),
            "Failed to create file: File exists (os error 17)");
  EXPECT_TRUE(fs::is_symlink(ws / "plan.plenk"));
  EXPECT_EQ(ws.names(), std::vector<std::string>{"plan.plenk"});
}

TEST_F(FileCommands, DeleteRemovesFilesOnly) {
  ws.write("plan.plenk", "{}");
  ws.mkdir("folder");
  // Folders and missing paths get the same "Not a file" refusal.
  EXPECT_EQ(errorOf(commands.deleteDiagramFile(ws.text("folder"))), "Not a file: " + ws.text("folder"));
  EXPECT_EQ(errorOf(commands.deleteDiagramFile(ws.text("gone.plenk"))),
            "Not a file: " + ws.text("gone.plenk"));
  const auto result = commands.deleteDiagramFile(ws.text("plan.plenk"));
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result->isNull());
  EXPECT_EQ(ws.names(), std::vector<std::string>{"folder"});
}

TEST_F(FileCommands, WritePngDecodesThePayload) {
  const std::string signature = "\x89PNG\r\n\x1A\n";
  const std::pair<const char*, std::string> cases[] = {
      {"data:image/png;base64,iVBORw0KGgo=", signature},
      {"iVBORw0KGgo=", signature},                     // no comma: the whole text
      {"text/plain,Zm9v", "foo"},                       // the media type is not looked at
  };
  for (const auto& [url, bytes] : cases) {
    const auto result = commands.writePng(ws.text("out.png"), url);
    ASSERT_TRUE(result.ok()) << url << ": " << result.error();
    // Each case overwrites the same out.png, so the read checks the latest write.
    EXPECT_EQ(ws.read("out.png"), bytes);
  }
  EXPECT_EQ(ws.names(), std::vector<std::string>{"out.png"});
}

TEST_F(FileCommands, WritePngRefusals) {
  const std::string inMissing = ws.text("missing/out.png");
  // Bad Base64 is reported before the missing folder, so decoding comes first.
  EXPECT_EQ(errorOf(commands.writePng(inMissing, "abc")),
            "Invalid image data: length 3 is not a multiple of four");
  // After the first comma, "Zm9,Zm9v" remains: its length of 8 passes, and the comma at offset 3
  // is refused.
  EXPECT_EQ(errorOf(commands.writePng(inMissing, "a,Zm9,Zm9v")),  // only the first comma splits
            "Invalid image data: invalid character ',' at offset 3");
  // No bytes at all is no picture: nothing is written, nothing replaced.
  ws.write("old.png", "old picture");
  // Empty input and a prefix with nothing after its comma both decode to no bytes.
  for (const char* empty : {"", "data:image/png;base64,"}) {
    EXPECT_EQ(errorOf(commands.writePng(ws.text("new.png"), empty)), "Invalid image data: the picture is empty");
    EXPECT_EQ(errorOf(commands.writePng(ws.text("old.png"), empty)), "Invalid image data: the picture is empty");
  }
  EXPECT_EQ(ws.names(), std::vector<std::string>{"old.png"});
  EXPECT_EQ(ws.read("old.png"), "old picture");
  // With valid data the missing folder is reported, since writePng, unlike writeDiagramFile, does
  // not create parent folders.
  EXPECT_EQ(errorOf(commands.writePng(inMissing, "data:image/png;base64,Zm9v")),
            "Failed to write " + inMissing + ": No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(ws / "missing"));  // the folder is not created
}

}  // namespace
}  // namespace plenk
