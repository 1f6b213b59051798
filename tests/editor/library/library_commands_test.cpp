// The library's file commands over the real host: a .plenklib merges once,
// every kind of bad file answers with the text the user is shown and adds
// nothing, and export suggests the workspace's name, writes the file the
// import reads back and answers where it went.

#include <gtest/gtest.h>

#include "../workspace/WorkspaceFixture.h"
#include "LibraryRecords.h"
#include "editor/library/LibraryCommands.h"
#include "editor/library/LibraryFormat.h"
#include "editor/library/LibraryStore.h"
#include "editor/workspace/FileHandOver.h"
#include "host/EventBus.h"
#include "platform/json/JsonReader.h"
#include "platform/storage/LocalStorage.h"

namespace plenk {
namespace {

using test::assetNamed;
using test::Awaited;

// The fixture's other members used below (notices, workspace, host, dialogs, folder, documents,
// scene, pending, promptNames, edit, openWorkspace) come from test::WorkspaceFixture; gtest builds
// a fresh fixture for every test, so each test starts with an empty library.
class LibraryCommandsTest : public ::testing::Test, public test::WorkspaceFixture {
 protected:
  MemoryStorage storage;
  // Members are built in declaration order, so storage must stay above library and library above
  // commands, since each is handed to the next; fakeThumbnail makes any painted thumbnail read
  // "painted N".
  LibraryStore library{storage, notices, test::fakeThumbnail};
  LibraryCommands commands{library, workspace, host, dialogs};

  // Every file written here carries the library name "shared"; the answer is the full path text
  // that the import commands expect.
  std::string writeLibrary(const std::string& name, const std::vector<Asset>& assets) {
    folder.write(name, serializeLibrary(assets, "shared"));
    return folder.text(name);
  }
  // Starts the asynchronous import and blocks until its callback runs; the Result holds either the
  // number of assets added or the error text.
  Result<int> importFile(const std::string& path) {
    Awaited<int> added;
    commands.importLibraryFile(path, added.callback());
    return added.wait();
  }
  // An empty optional in a successful Result means the save dialog was cancelled; a value is the
  // path that was written.
  Result<std::optional<std::string>> exportNow() {
    Awaited<std::optional<std::string>> written;
    commands.exportLibrary(written.callback());
    return written.wait();
  }
};

// The file holds General/Box twice and Shapes/Pill once, so only the first Box and the Pill count
// as new.
TEST_F(LibraryCommandsTest, AFileMergesOnceAndOpensLikeAnyFileWithoutTouchingTheDocument) {
  const std::string path = writeLibrary(
      "shapes.plenklib", {assetNamed("General", "Box"), assetNamed("General", "Box"), assetNamed("Shapes", "Pill")});
  EXPECT_EQ(*importFile(path), 2);
  // A second import of the same file finds every category and name already present, so it adds 0
  // and still succeeds.
  EXPECT_EQ(*importFile(path), 0);
  EXPECT_EQ(library.assets().size(), 2u);

  // Once the importer is set, openAnyFile sends .plenklib paths to these commands, whatever the
  // letter case of the extension.
  documents.setLibraryImporter(commands.importer());
  // Making the scene dirty first shows that a library import leaves the document's own state alone
  // and asks no save question.
  edit();
  Awaited<OpenedFile> opened;
  documents.openAnyFile(writeLibrary("MORE.PLENKLIB", {assetNamed("Shapes", "Star")}), opened.callback());
  ASSERT_TRUE(opened.wait().ok()) << opened.wait().error();
  EXPECT_EQ(opened.wait()->kind, OpenedFile::Kind::library);
  EXPECT_EQ(opened.wait()->imported, 1);
  EXPECT_TRUE(scene.state().dirty);
  EXPECT_TRUE(promptNames.empty());
}

// Each case must fail and leave both the in-memory library and storage untouched.
TEST_F(LibraryCommandsTest, ABadFileAddsNothingAndSaysWhy) {
  struct Case {
    const char* name;
    const char* content;  // null: no such file
    const char* error;    // null: the host's or the reader's own text
  };
  const Case cases[] = {
      {"missing.plenklib", nullptr, nullptr},
      {"broken.plenklib", "{\"type\": \"plenklib\", \"assets\": [", nullptr},
      {"document.plenklib", R"({"type": "plenk", "version": 1, "elements": []})",
       "Error: Not a valid .plenklib library"},
      {"bare.plenklib", R"({"type": "plenklib", "version": 1})", "Error: Library contains no assets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The missing case writes nothing, so the path does not exist.
    if (c.content) folder.write(c.name, c.content);
    const Result<int> added = importFile(folder.text(c.name));
    ASSERT_FALSE(added.ok());
    if (c.error) {
      EXPECT_EQ(added.error(), c.error);
    } else {
      EXPECT_FALSE(added.error().empty());
      // rfind with position 0 tests for a prefix: the library's own refusals start with "Error: ",
      // while host and JSON reader messages must pass through without it.
      EXPECT_NE(added.error().rfind("Error: ", 0), 0u) << added.error();
    }
  }
  EXPECT_TRUE(library.assets().empty());
  EXPECT_FALSE(storage.getItem(kLibraryStorageKey));
}

TEST_F(LibraryCommandsTest, LibrariesHandedOverTogetherMergeInTheirOrder) {
  // The first file is large, so it takes longest to read: the second still
  // waits for it, and of the asset both hold the first file's one is kept.
  std::vector<Asset> large;
  // Forty thumbnails of 40000 characters make the first file about 1.6 MB, far slower to read than
  // the second.
  for (int i = 0; i < 40; ++i) {
    Asset asset = assetNamed("Big", "Shape " + std::to_string(i));
    asset.thumbnail = "data:image/png;base64," + std::string(40000, 'A');
    large.push_back(asset);
  }
  // Same category and name as large[0] but a different thumbnail, so whichever file merges first
  // decides which copy survives.
  Asset shared = assetNamed("Big", "Shape 0");
  shared.thumbnail = "data:image/png;base64,BBBB";
  writeLibrary("large.plenklib", large);
  writeLibrary("small.plenklib", {shared, assetNamed("Small", "Star")});
  documents.setLibraryImporter(commands.importer());
  pending.append({folder.text("large.plenklib"), folder.text("small.plenklib")});
  std::vector<std::string> shown;
  QObject::connect(&notices, &NoticeStore::changed, [&] {
    if (notices.message()) shown.push_back(*notices.message());
  });

  EventBus events;
  // Constructing the hand-over picks up the two pending paths; the loop below pumps events in 20
  // ms waits until both notices have been shown.
  FileHandOver handOver(&events, host, documents, notices);
  while (shown.size() < 2) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  EXPECT_EQ(shown, (std::vector<std::string>{"Imported 40 assets from large.plenklib.",
                                             "Imported 1 asset from small.plenklib."}));
  // 40 from the large file plus Star; the duplicate Shape 0 from the small file is dropped.
  ASSERT_EQ(library.assets().size(), 41u);
  EXPECT_EQ(library.assets()[0].thumbnail, large[0].thumbnail);
  EXPECT_EQ(library.assets()[40].name, "Star");
}

TEST_F(LibraryCommandsTest, TheOpenDialogOffersLibrariesOnly) {
  const std::string path = writeLibrary("shapes.plenklib", {assetNamed("General", "Box")});
  // The first dialog is cancelled (nullopt) and the second returns the path.
  dialogs.answers = {std::nullopt, path};
  Awaited<std::optional<int>> cancelled;
  commands.importLibraryDialog(cancelled.callback());
  // A cancelled dialog answers success with an empty optional rather than an error.
  EXPECT_FALSE(*cancelled.wait());
  Awaited<std::optional<int>> chosen;
  commands.importLibraryDialog(chosen.callback());
  EXPECT_EQ(*chosen.wait(), std::optional<int>(1));
  // Both dialogs record their filters, and each offers exactly one filter: libraries only.
  ASSERT_EQ(dialogs.filters.size(), 2u);
  ASSERT_EQ(dialogs.filters[0].size(), 1u);
  EXPECT_EQ(dialogs.filters[0][0].name, "Plenk library");
  EXPECT_EQ(dialogs.filters[0][0].extensions, std::vector<std::string>{"plenklib"});
}

TEST_F(LibraryCommandsTest, ExportSuggestsANameWritesTheFileAndAnswersItsPath) {
  // An empty library is refused before any dialog is opened, hence dialogs.asked stays 0.
  const auto empty = exportNow();
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error(), "Error: The library is empty.");
  EXPECT_EQ(dialogs.asked, 0);

  library.importAssets({assetNamed("General", "Box"), assetNamed("Shapes", "Pill")});
  // The first export is cancelled; the second is answered with a path lacking an extension.
  dialogs.answers = {std::nullopt, folder.text("mine")};
  EXPECT_FALSE(*exportNow());
  const auto written = exportNow();
  ASSERT_TRUE(written.ok()) << written.error();
  // ".plenklib" is appended to a path that has none.
  EXPECT_EQ(*written, std::optional<std::string>(folder.text("mine.plenklib")));
  // With no workspace open, both dialogs suggest the default name.
  EXPECT_EQ(dialogs.suggested, (std::vector<std::string>{"plenk-library.plenklib", "plenk-library.plenklib"}));
  const std::string text = folder.read("mine.plenklib");
  EXPECT_EQ((*parseJson(text))["name"].asString(), "plenk-library");
  EXPECT_EQ(text, serializeLibrary(library.assets(), "plenk-library"));

  // With a workspace: its folder's name, and the tree shows the new file.
  openWorkspace();
  const std::string folderName = folder.root().filename().string();
  // A path that already ends in .PLENKLIB, in any letter case, is kept as given and not extended
  // again.
  dialogs.answers = {folder.text("sub/Exported.PLENKLIB")};
  const auto inWorkspace = exportNow();
  ASSERT_TRUE(inWorkspace.ok()) << inWorkspace.error();
  EXPECT_EQ(*inWorkspace, std::optional<std::string>(folder.text("sub/Exported.PLENKLIB")));
  // Inside a workspace the suggestion is a full path in the workspace root, named after its
  // folder.
  EXPECT_EQ(dialogs.suggested.back(), folder.text() + "/" + folderName + "-library.plenklib");
  EXPECT_EQ((*parseJson(folder.read("sub/Exported.PLENKLIB")))["name"].asString(), folderName + "-library");
  const auto& tree = workspace.state().tree;
  ASSERT_TRUE(tree);
  // The export lands in the new "sub" folder, and the workspace tree is refreshed to show it.
  const bool listed = std::any_of(tree->children.begin(), tree->children.end(),
                                  [](const WorkspaceNode& node) { return node.name == "sub"; });
  EXPECT_TRUE(listed);

  // Where nothing can be written, the host's text; the library stays.
  folder.write("in-the-way", "a file");
  // "in-the-way" is a plain file, so no folder can be made beneath it and the write fails.
  dialogs.answers = {folder.text("in-the-way/lib")};
  const auto failed = exportNow();
  ASSERT_FALSE(failed.ok());
  EXPECT_FALSE(failed.error().empty());
  EXPECT_EQ(library.assets().size(), 2u);

  // What was exported reads back as the same assets under new ids.
  MemoryStorage otherStorage;
  // A separate store over its own storage, so the count below reflects only what the exported file
  // holds.
  LibraryStore fresh{otherStorage, notices, test::fakeThumbnail};
  LibraryCommands freshCommands{fresh, workspace, host, dialogs};
  Awaited<int> added;
  freshCommands.importLibraryFile(folder.text("mine.plenklib"), added.callback());
  EXPECT_EQ(*added.wait(), 2);
  EXPECT_EQ(fresh.assets()[1].name, "Pill");
  // Reading a file always gives fresh ids, so the imported copy never shares ids with the exported
  // one.
  EXPECT_NE(fresh.assets()[1].id, library.assets()[1].id);
}

}  // namespace
}  // namespace plenk
