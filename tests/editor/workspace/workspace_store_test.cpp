// The workspace store over the real host commands: opening folders, reading
// the tree, and the Explorer's operations keeping the current file in step.

#include <gtest/gtest.h>

#include "WorkspaceFixture.h"

namespace plenk::test {
namespace {

// Uses the same fixture as the hand-over tests: a temporary folder, a dialog stub with queued
// answers, and the document, scene and workspace stores.
class WorkspaceStoreTest : public ::testing::Test, public WorkspaceFixture {};

// Collects only the direct children's names in tree order, so expectations can compare the listing
// as one vector.
std::vector<std::string> childNames(const WorkspaceNode& node) {
  std::vector<std::string> names;
  for (const WorkspaceNode& child : node.children) names.push_back(child.name);
  return names;
}

TEST_F(WorkspaceStoreTest, OpeningAFolderSetsRootAndTreeTogetherAndKeepsTheOpenDocument) {
  folder.write("plan.plenk", documentText("flowchart"));
  folder.write("lib.plenklib", "{}");
  folder.mkdir("docs");
  TempFolder elsewhere;
  elsewhere.write("other.plenk", documentText("er"));
  Awaited<Nothing> opened;
  // This document lives outside the folder about to be opened, which lets the test check that
  // opening a workspace leaves the current file alone.
  documents.openDocumentFile(elsewhere.text("other.plenk"), opened.callback());
  ASSERT_TRUE(opened.wait().ok());

  // A cancelled chooser changes nothing.
  bool done = false;
  // No dialog answer is queued yet, so the chooser comes back empty.
  workspace.openFolder([&] { done = true; });
  waitUntil(done);
  EXPECT_FALSE(workspace.state().rootPath);

  openWorkspace();
  ASSERT_EQ(workspace.state().rootPath, folder.text());
  ASSERT_TRUE(workspace.state().tree);
  // The expected order puts docs first, so docs is children[0] and plan.plenk is children[2], as
  // the next lines rely on.
  EXPECT_EQ(childNames(*workspace.state().tree), (std::vector<std::string>{"docs", "lib.plenklib", "plan.plenk"}));
  // The diagram type comes from the file's own content, written above as flowchart.
  EXPECT_EQ(workspace.state().tree->children[2].diagramType, "flowchart");
  EXPECT_TRUE(workspace.state().tree->children[0].isDir);
  // The current file is still the one from elsewhere, not anything inside the new root.
  EXPECT_EQ(currentFile(), elsewhere.text("other.plenk"));
}

TEST_F(WorkspaceStoreTest, ReadFailuresShowTheHostTextAndKeepThePreviousTree) {
  openWorkspace();
  // Kept so the failed opening below can be checked against the exact same tree.
  const auto tree = workspace.state().tree;

  // The chooser returns a path that was never created, so the host refuses to read it.
  dialogs.answers.push_back(folder.text("missing"));
  bool done = false;
  workspace.openFolder([&] { done = true; });
  waitUntil(done);
  // The error text is passed on from the host unchanged, while root and tree keep their earlier
  // values.
  EXPECT_EQ(workspace.state().error, "Not a directory: " + folder.text("missing"));
  EXPECT_EQ(workspace.state().rootPath, folder.text());
  EXPECT_EQ(workspace.state().tree, tree);

  // A successful refresh leaves the band; only the next opening clears it.
  done = false;
  workspace.refreshTree([&] { done = true; });
  waitUntil(done);
  // The error is still set after a successful refresh; only the openWorkspace below clears it.
  EXPECT_TRUE(workspace.state().error);
  openWorkspace();
  EXPECT_FALSE(workspace.state().error);
}

TEST_F(WorkspaceStoreTest, RefreshWithoutAWorkspaceDoesNothing) {
  bool done = false;
  int changes = 0;
  QObject::connect(&workspace, &WorkspaceStore::changed, [&] { ++changes; });
  // Without a root there is nothing to read: done is already true right after the call, with no
  // waiting, and changed never fires.
  workspace.refreshTree([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(changes, 0);
}

TEST_F(WorkspaceStoreTest, RenameAndMoveCarryTheCurrentFileAlong) {
  folder.write("Plan.plenk", documentText("flowchart"));
  folder.write("Other.plenk", documentText("freestyle"));
  folder.mkdir("archive");
  openWorkspace();
  open("Plan.plenk");

  Awaited<std::string> renamed;
  // Renaming a file that is not the current one leaves the current file unchanged.
  workspace.renameEntry(folder.text("Other.plenk"), "Else", renamed.callback());
  ASSERT_TRUE(renamed.wait().ok());
  EXPECT_EQ(currentFile(), folder.text("Plan.plenk"));

  Awaited<std::string> renamedCurrent;
  // The new name is given without an extension; the result, the current file and the display name
  // all show Roadmap.plenk and Roadmap.
  workspace.renameEntry(folder.text("Plan.plenk"), "Roadmap", renamedCurrent.callback());
  ASSERT_TRUE(renamedCurrent.wait().ok());
  EXPECT_EQ(*renamedCurrent.wait(), folder.text("Roadmap.plenk"));
  EXPECT_EQ(currentFile(), folder.text("Roadmap.plenk"));
  EXPECT_EQ(documents.documentDisplayName(), "Roadmap");
  EXPECT_EQ(childNames(*workspace.state().tree),
            (std::vector<std::string>{"archive", "Else.plenk", "Roadmap.plenk"}));

  Awaited<std::string> moved;
  // Moving into archive also moves the current file; archive is children[0] in the tree that is
  // read again afterwards.
  workspace.moveEntry(folder.text("Roadmap.plenk"), folder.text("archive"), moved.callback());
  ASSERT_TRUE(moved.wait().ok());
  EXPECT_EQ(currentFile(), folder.text("archive/Roadmap.plenk"));
  EXPECT_EQ(childNames(workspace.state().tree->children[0]), (std::vector<std::string>{"Roadmap.plenk"}));
}

TEST_F(WorkspaceStoreTest, FailedOperationsChangeNothingAndPassTheHostTextOn) {
  folder.write("a.plenk", documentText("freestyle"));
  folder.write("b.plenk", documentText("freestyle"));
  openWorkspace();
  open("a.plenk");

  Awaited<std::string> renamed;
  // Renaming a to b collides with the existing b.plenk, and the host's message is passed on as the
  // error.
  workspace.renameEntry(folder.text("a.plenk"), "b", renamed.callback());
  ASSERT_FALSE(renamed.wait().ok());
  EXPECT_EQ(renamed.wait().error(), "Target already exists: " + folder.text("b.plenk"));
  EXPECT_EQ(currentFile(), folder.text("a.plenk"));

  Awaited<std::string> made;
  // A name holding a separator is rejected.
  workspace.createFolder(folder.text(), "x/y", made.callback());
  ASSERT_FALSE(made.wait().ok());
  EXPECT_EQ(made.wait().error(), "Folder name must not contain path separators");

  Awaited<Nothing> deleted;
  // The file was never written, so deletion fails and the open document stays as it was.
  workspace.deleteFile(folder.text("gone.plenk"), deleted.callback());
  EXPECT_FALSE(deleted.wait().ok());
  EXPECT_EQ(currentFile(), folder.text("a.plenk"));
}

TEST_F(WorkspaceStoreTest, DeletingTheCurrentFileEmptiesTheCanvasWithoutAsking) {
  folder.write("a.plenk", documentText("flowchart", oneRectangle("rect00000001")));
  openWorkspace();
  open("a.plenk");
  // The unsaved edit matters: deletion must still not prompt, as promptNames shows below.
  edit();
  ASSERT_TRUE(scene.state().dirty);

  Awaited<Nothing> deleted;
  workspace.deleteFile(folder.text("a.plenk"), deleted.callback());
  ASSERT_TRUE(deleted.wait().ok());
  EXPECT_FALSE(currentFile());
  EXPECT_TRUE(scene.state().elements.empty());
  // After deletion the canvas holds no elements, is not dirty, and falls back to the freestyle
  // diagram type.
  EXPECT_EQ(scene.state().diagramType.stringOr(""), "freestyle");
  EXPECT_FALSE(scene.state().dirty);
  EXPECT_TRUE(promptNames.empty());
  EXPECT_TRUE(workspace.state().tree->children.empty());
}

TEST_F(WorkspaceStoreTest, NewFoldersAppearInTheTree) {
  openWorkspace();
  Awaited<std::string> made;
  // On success the tree is read again, so the new folder appears without an explicit refresh.
  workspace.createFolder(folder.text(), "designs", made.callback());
  ASSERT_TRUE(made.wait().ok());
  EXPECT_EQ(childNames(*workspace.state().tree), (std::vector<std::string>{"designs"}));
}

TEST(WorkspaceNodeTest, DisplayNamesAndPathComponents) {
  struct Case {
    const char* name;
    bool isDir;
    const char* display;
  } cases[] = {
      {"Plan.plenk", false, "Plan"},         {"Shapes.PLENKLIB", false, "Shapes"},
      {"notes.txt.plenk", false, "notes.txt"}, {"archive.plenk", true, "archive.plenk"},
      {"plain", false, "plain"},
  };
  for (const Case& c : cases) {
    WorkspaceNode node;
    node.name = c.name;
    node.isDir = c.isDir;
    EXPECT_EQ(nodeDisplayName(node), c.display) << c.name;
  }
  // Both separator kinds are accepted, and a trailing separator is skipped, so the folder's own
  // name comes back.
  EXPECT_EQ(lastPathComponent("C:\\work\\diagrams\\"), "diagrams");
  EXPECT_EQ(lastPathComponent("/home/ann/a.plenk"), "a.plenk");
  EXPECT_EQ(lastPathComponent("mixed/dir\\b.plenk"), "b.plenk");
}

TEST(WorkspaceNodeTest, ConversionReadsOnlyTheKnownFieldsAndSurvivesHostileReplies) {
  const Json reply = Json::object(
      {{"name", Json("root")},
       {"path", Json("/r")},
       {"is_dir", Json(true)},
       {"children", Json::array({Json::object({{"name", Json("a.plenk")},
                                               {"path", Json("/r/a.plenk")},
                                               {"is_dir", Json(false)},
                                               {"diagram_type", Json("er")}}),
                                 Json::object({{"name", Json(5)}, {"is_dir", Json("yes")}, {"diagram_type", Json(3)}}),
                                 Json("not a node")})}});
  const WorkspaceNode node = workspaceNodeFromJson(reply);
  ASSERT_EQ(node.children.size(), 3u);
  EXPECT_EQ(node.children[0].diagramType, "er");
  // Fields of the wrong type are read as absent or default: is_dir "yes" gives false, and a
  // numeric diagram_type gives no type.
  EXPECT_FALSE(node.children[1].isDir);
  EXPECT_FALSE(node.children[1].diagramType);
  // A child that is not an object still takes up a slot, as an empty node, so the count stays at
  // 3.
  EXPECT_EQ(node.children[2].name, "");

  // A reply nested far deeper than any disk is cut, not followed.
  Json deep = Json::object({{"name", Json("leaf")}, {"is_dir", Json(true)}, {"children", Json::array({})}});
  // Wraps the leaf 2000 times, so the reply is 2001 levels deep.
  for (int i = 0; i < 2000; ++i) {
    deep = Json::object({{"name", Json("d")}, {"is_dir", Json(true)}, {"children", Json::array({deep})}});
  }
  const WorkspaceNode cut = workspaceNodeFromJson(deep);
  int depth = 0;
  // Depth is measured along the first child, the only branch at each level of this chain.
  for (const WorkspaceNode* n = &cut; !n->children.empty(); n = &n->children[0]) ++depth;
  EXPECT_LT(depth, 2000);
}

}  // namespace
}  // namespace plenk::test
