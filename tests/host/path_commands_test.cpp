/*
 * Runs the host's path commands against a temporary folder that SetUp seeds with a diagram, a
 * library, a text file and nested folders. Each test calls HostCommands directly and checks both
 * the path text or error message it returns and what is on disk afterwards, so every refusal is
 * also shown to leave the files as they were. expectOk and errorOf turn a result into a plain
 * string so the expectations compare text.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "host/HostCommands.h"
#include "host/PathText.h"
#include "host/PendingOpen.h"

namespace plenk {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

class PathCommands : public ::testing::Test {
 protected:
  // other/a.plenk gives moving a.plenk into other a name clash, and docs/inner gives a folder that
  // docs must not be moved into.
  void SetUp() override {
    ws.write("a.plenk", "A");
    ws.write("lib.plenklib", "L");
    ws.write("notes.txt", "N");
    ws.write("docs/inner/deep.plenk", "D");
    ws.write("other/a.plenk", "taken");
  }
  // On failure this records the error and returns an empty string, so the caller's EXPECT_EQ fails
  // on a mismatch instead of reading a value from an error result.
  std::string expectOk(const Result<Json>& result) {
    EXPECT_TRUE(result.ok()) << result.error();
    return result.ok() ? result->asString() : std::string();
  }
  // A success yields "<no error>", which never equals an expected message, so the comparison fails
  // visibly.
  std::string errorOf(const Result<Json>& result) {
    EXPECT_FALSE(result.ok());
    return result.ok() ? std::string("<no error>") : result.error();
  }

  TempFolder ws;
  PendingOpen pending;
  HostCommands commands{pending};
};

TEST_F(PathCommands, CreateFolder) {
  // The name is trimmed to "new" before the folder is made, and the full path text is returned.
  EXPECT_EQ(expectOk(commands.createFolder(ws.text(), "  new  ")), ws.text("new"));
  EXPECT_TRUE(fs::is_directory(ws / "new"));
  // Whitespace only, either kind of separator, and a name taken by a folder or by a file are each
  // refused.
  const std::pair<std::string, std::string> refusals[] = {
      {"   ", "Name must not be empty"},
      {"a/b", "Folder name must not contain path separators"},
      {"a\\b", "Folder name must not contain path separators"},
      {"docs", "Already exists: " + ws.text("docs")},
      {"a.plenk", "Already exists: " + ws.text("a.plenk")},
  };
  for (const auto& [name, error] : refusals) {
    EXPECT_EQ(errorOf(commands.createFolder(ws.text(), name)), error) << name;
  }
  // Only one folder is made; missing parents are not.
  EXPECT_EQ(errorOf(commands.createFolder(ws.text("missing"), "x")),
            "Failed to create folder: No such file or directory (os error 2)");
}

TEST_F(PathCommands, RenameKeepsTheFileKind) {
  struct Case {
    const char* from;
    const char* name;
    const char* to;
  };
  // The cases run in order, each renaming the previous result: " b " is trimmed and gets ".plenk",
  // "c.PLENK" already ends in the diagram extension in another letter case, and "d.plenklib" gets
  // ".plenk" appended because a diagram stays a diagram.
  const Case cases[] = {
      {"a.plenk", " b ", "b.plenk"},
      {"b.plenk", "c.PLENK", "c.PLENK"},
      {"c.PLENK", "d.plenklib", "d.plenklib.plenk"},
      {"lib.plenklib", "shapes", "shapes.plenklib"},
      {"notes.txt", "memo", "memo.plenk"},
      {"docs", "docs.plenk", "docs.plenk"},  // folders take the name as typed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(expectOk(commands.renamePath(ws.text(c.from), c.name)), ws.text(c.to)) << c.from;
    EXPECT_TRUE(fs::exists(ws / c.to));
    EXPECT_FALSE(fs::exists(ws / c.from));
  }
  EXPECT_TRUE(fs::is_directory(ws / "docs.plenk"));
}

TEST_F(PathCommands, RenameRefusals) {
  const std::pair<std::pair<std::string, std::string>, std::string> cases[] = {
      {{"/", "x"}, "Cannot rename the root"},
      {{ws.text("a.plenk"), " \t"}, "Name must not be empty"},
      {{ws.text("a.plenk"), "lib.plenklib.plenk"},
       "Target already exists: " + ws.text("lib.plenklib.plenk")},
      {{ws.text("lib.plenklib"), "a.plenk"}, "Target already exists: " + ws.text("a.plenk.plenklib")},
      {{ws.text("docs"), "other"}, "Target already exists: " + ws.text("other")},
      {{ws.text("gone"), "x"}, "Failed to rename: No such file or directory (os error 2)"},
  };
  // These blanks are the extended targets: renaming a.plenk to "lib.plenklib.plenk" and
  // lib.plenklib to "a.plenk" (which becomes a.plenk.plenklib) both meet an existing file.
  ws.write("lib.plenklib.plenk", "");
  ws.write("a.plenk.plenklib", "");
  for (const auto& [call, error] : cases) {
    EXPECT_EQ(errorOf(commands.renamePath(call.first, call.second)), error) << call.first;
  }
  // No refusal may have touched the source file.
  EXPECT_EQ(ws.read("a.plenk"), "A");
}

TEST_F(PathCommands, MoveFilesAndFolders) {
  // A move keeps the last name and returns the new path; a destination with a trailing separator
  // is joined without doubling it.
  EXPECT_EQ(expectOk(commands.movePath(ws.text("lib.plenklib"), ws.text("docs"))),
            ws.text("docs/lib.plenklib"));
  EXPECT_EQ(ws.read("docs/lib.plenklib"), "L");
  EXPECT_EQ(expectOk(commands.movePath(ws.text("docs/inner"), ws.text("other") + "/")),
            ws.text("other") + "/inner");
  EXPECT_EQ(ws.read("other/inner/deep.plenk"), "D");
}

TEST_F(PathCommands, MoveIntoItsOwnFolderChangesNothing) {
  const std::string src = ws.text("a.plenk");
  // Moving into the folder the item already sits in returns the source text exactly as given,
  // trailing separator included.
  EXPECT_EQ(expectOk(commands.movePath(src, ws.text() + "/")), src);
  EXPECT_EQ(expectOk(commands.movePath(ws.text("docs") + "/", ws.text())), ws.text("docs") + "/");
  EXPECT_EQ(ws.read("a.plenk"), "A");
}

TEST_F(PathCommands, MoveRefusals) {
  struct Case {
    std::string src, dest, error;
  };
  // A path ending in ".." is refused like the root, and a folder may move neither into itself nor
  // into one of its descendants.
  const Case cases[] = {
      {ws.text("gone.plenk"), ws.text("docs"), "Source not found: " + ws.text("gone.plenk")},
      {"/", ws.text("docs"), "Invalid source path"},
      {ws.text("docs") + "/..", ws.text("docs"), "Invalid source path"},
      {ws.text("a.plenk"), ws.text("notes.txt"), "Not a directory: " + ws.text("notes.txt")},
      {ws.text("a.plenk"), ws.text("nowhere"), "Not a directory: " + ws.text("nowhere")},
      {ws.text("docs"), ws.text("docs"), "Cannot move a folder into itself"},
      {ws.text("docs"), ws.text("docs/inner") + "/", "Cannot move a folder into itself"},
      {ws.text("a.plenk"), ws.text("other"), "Target already exists: " + ws.text("other/a.plenk")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf(commands.movePath(c.src, c.dest)), c.error) << c.src << " -> " << c.dest;
  }
  EXPECT_EQ(ws.read("a.plenk"), "A");
  EXPECT_EQ(ws.read("other/a.plenk"), "taken");
  EXPECT_EQ(ws.read("docs/inner/deep.plenk"), "D");
}

#ifndef _WIN32
// A name written by a program that does not use UTF-8 is listed, opened,
// saved, renamed and moved under its own bytes, never under a lookalike.
TEST_F(PathCommands, NamesThatAreNotTextKeepTheirBytes) {
  // Byte E9 and byte FF are not valid UTF-8, so these names have no plain text form.
  ws.write("caf\xE9.plenk", "latin");
  ws.mkdir("d\xFF");
  const Json tree = *commands.readWorkspaceTree(ws.text());
  std::string listed;
  for (const Json& child : tree["children"].asArray()) {
    // The entry is found by its readable form because the listed name text carries the byte
    // escaped.
    if (readablePathText(child["name"].asString()) == "caf\\xE9.plenk") listed = child["path"].asString();
  }
  ASSERT_EQ(listed, textFromPath(ws / "caf\xE9.plenk"));

  EXPECT_EQ(commands.readDiagramFile(listed)->asString(), "latin");
  ASSERT_TRUE(commands.writeDiagramFile(listed, "saved").ok());
  EXPECT_EQ(ws.read("caf\xE9.plenk"), "saved");
  EXPECT_TRUE((*commands.statFile(listed))["exists"].asBool());

  // Renamed over its readable form, as the Explorer offers it.
  const std::string renamed = expectOk(commands.renamePath(listed, pathTextFromReadable("caf\\xE9 2")));
  EXPECT_EQ(renamed, textFromPath(ws / "caf\xE9 2.plenk"));
  const std::string folder = textFromPath(ws / "d\xFF");
  EXPECT_EQ(expectOk(commands.movePath(renamed, folder)), textFromPath(ws / "d\xFF" / "caf\xE9 2.plenk"));
  EXPECT_EQ(ws.read("d\xFF/caf\xE9 2.plenk"), "saved");
  EXPECT_EQ(expectOk(commands.createFolder(folder, "sub")), textFromPath(ws / "d\xFF" / "sub"));
  EXPECT_EQ(expectOk(commands.createDiagramFile(folder, "new", "{}")), textFromPath(ws / "d\xFF" / "new.plenk"));
  ASSERT_TRUE(commands.deleteDiagramFile(textFromPath(ws / "d\xFF" / "new.plenk")).ok());
  EXPECT_FALSE(fs::exists(ws / "d\xFF" / "new.plenk"));
}
#endif

}  // namespace
}  // namespace plenk
