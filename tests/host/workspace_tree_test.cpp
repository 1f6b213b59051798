#include <gtest/gtest.h>

#include "TempFolder.h"
#include "host/HostCommands.h"
#include "host/PendingOpen.h"
#include "platform/json/JsonWriter.h"

namespace plenk {
namespace {

using test::TempFolder;

class WorkspaceTree : public ::testing::Test {
 protected:
  Json tree(const std::string& path) {
    auto result = commands.readWorkspaceTree(path);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error());
    return result.ok() ? *result : Json();
  }
  static std::vector<std::string> childNames(const Json& node) {
    std::vector<std::string> names;
    for (const Json& child : node["children"].asArray()) names.push_back(child["name"].asString());
    return names;
  }
  static const Json& child(const Json& node, const std::string& name) {
    for (const Json& c : node["children"].asArray()) {
      if (c["name"].asString() == name) return c;
    }
    return Json::null();
  }

  TempFolder ws;
  PendingOpen pending;
  HostCommands commands{pending};
};

TEST_F(WorkspaceTree, ListsFoldersThenDocumentsAndSkipsTheRest) {
  ws.write("b.plenk", "{}");
  ws.write("A.PLENK", "{}");
  ws.write("notes.txt", "");
  for (const char* folder : {"zeta", ".cache", "node_modules", "Alpha", "target", "dist", "Target",
                             "DIST", ".git"}) {
    ws.mkdir(folder);
  }
  ws.write(".hidden.plenk", "{}");
  ws.write("shapes.plenklib", "{}");
  const Json root = tree(ws.text());
  EXPECT_EQ(childNames(root), (std::vector<std::string>{"Alpha", "DIST", "Target", "zeta",
                                                        ".hidden.plenk", "A.PLENK", "b.plenk",
                                                        "shapes.plenklib"}));
}

TEST_F(WorkspaceTree, NodesCarryTheirKeysInOrder) {
  ws.write("docs/plan.plenk", R"({"type":"plenk","diagramType":"flowchart"})");
  ws.write("lib.plenklib", R"({"diagramType":"er"})");
  const Json root = tree(ws.text());
  EXPECT_EQ(root["name"].asString(), ws.root().filename().string());
  EXPECT_EQ(root["path"].asString(), ws.text());
  const Json& docs = child(root, "docs");
  const Json& plan = docs["children"][0];
  EXPECT_EQ(writeJson(plan, JsonStyle::Compact),
            R"({"name":"plan.plenk","path":")" + ws.text("docs/plan.plenk") +
                R"(","is_dir":false,"diagram_type":"flowchart"})");
  EXPECT_EQ(writeJson(docs.without("children"), JsonStyle::Compact),
            R"({"name":"docs","path":")" + ws.text("docs") + R"(","is_dir":true})");
  // A library never carries a kind, even when its text names one.
  EXPECT_EQ(child(root, "lib.plenklib").find("diagram_type"), nullptr);
}

TEST_F(WorkspaceTree, UnreadableDocumentsStayListedWithoutKind) {
  const std::pair<const char*, const char*> files[] = {
      {"brace.plenk", "{"},
      {"array.plenk", R"(["diagramType"])"},
      {"number.plenk", R"({"diagramType": 3})"},
      {"latin1.plenk", "{\"diagramType\":\"caf\xE9\"}"},
      {"empty.plenk", ""},
  };
  for (const auto& [name, content] : files) ws.write(name, content);
  const Json root = tree(ws.text());
  ASSERT_EQ(root["children"].size(), std::size(files));
  for (const Json& node : root["children"].asArray()) {
    EXPECT_EQ(node.find("diagram_type"), nullptr) << node["name"].asString();
  }
}

TEST_F(WorkspaceTree, SortIsCaseInsensitiveByteOrderAndStable) {
  for (const char* name : {"b.plenk", "B.plenk.plenk", "a.plenk", "\xC3\x89t\xC3\xA9.plenk", "Zed.plenk"}) {
    ws.write(name, "{}");
  }
  const auto names = childNames(tree(ws.text()));
  // "b.plenk" is a prefix of "b.plenk.plenk" after lower-casing; É lower-cases
  // to é, whose UTF-8 bytes sort after every ASCII letter.
  EXPECT_EQ(names, (std::vector<std::string>{"a.plenk", "b.plenk", "B.plenk.plenk", "Zed.plenk",
                                             "\xC3\x89t\xC3\xA9.plenk"}));
}

TEST_F(WorkspaceTree, ChildPathsJoinTheRootAsReceived) {
  ws.write("sub/x.plenk", "{}");
  const Json root = tree(ws.text() + "/");
  EXPECT_EQ(root["path"].asString(), ws.text() + "/");
  EXPECT_EQ(root["name"].asString(), ws.root().filename().string());
  EXPECT_EQ(root["children"][0]["path"].asString(), ws.text() + "/sub");
}

TEST_F(WorkspaceTree, EmptyFoldersAreListedWithEmptyChildren) {
  ws.mkdir("empty");
  const Json root = tree(ws.text());
  const Json& empty = root["children"][0];
  ASSERT_NE(empty.find("children"), nullptr);
  EXPECT_TRUE(empty["children"].isArray());
  EXPECT_EQ(empty["children"].size(), 0u);
}

TEST_F(WorkspaceTree, LinksAreNeverFollowed) {
  ws.write("real/in.plenk", "{}");
  ws.write("doc.plenk", "{}");
  std::error_code error;
  std::filesystem::create_directory_symlink(ws / "real", ws / "linked", error);
  if (error) GTEST_SKIP() << "links cannot be created here";
  std::filesystem::create_symlink(ws / "doc.plenk", ws / "link.plenk");
  EXPECT_EQ(childNames(tree(ws.text())), (std::vector<std::string>{"real", "doc.plenk"}));
}

TEST_F(WorkspaceTree, RootMustBeAFolder) {
  ws.write("file.plenk", "{}");
  for (const std::string& path : {ws.text("file.plenk"), ws.text("missing"), std::string()}) {
    const auto result = commands.readWorkspaceTree(path);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "Not a directory: " + path);
  }
}

TEST_F(WorkspaceTree, UnlistableSubfolderShowsEmpty) {
  ws.write("locked/in.plenk", "{}");
  std::filesystem::permissions(ws / "locked", std::filesystem::perms::none);
  std::error_code probe;
  if (std::filesystem::directory_iterator(ws / "locked", probe), !probe) {
    GTEST_SKIP() << "folder permissions are not enforced for this user";
  }
  const Json root = tree(ws.text());
  const Json& locked = root["children"][0];
  EXPECT_EQ(locked["name"].asString(), "locked");
  EXPECT_EQ(locked["children"].size(), 0u);
}

}  // namespace
}  // namespace plenk
