// read_workspace_tree: the workspace folder as a tree of folders, documents
// and libraries, sorted for display.

#include <QString>
#include <algorithm>

#include "host/HostCommands.h"
#include "host/NativeFile.h"
#include "host/PathText.h"
#include "platform/json/JsonReader.h"

namespace plenk {
namespace {

struct TreeNode {
  std::string name;
  std::string path;
  bool isDir = false;
  std::vector<TreeNode> children;
  std::optional<std::string> diagramType;
  std::string sortKey;  // the name lower-cased, compared as UTF-8 bytes
};

// Folders that hold tools' output or version control, never diagrams.
bool isSkippedFolder(const std::string& name) {
  return name.starts_with('.') || name == "node_modules" || name == "target" || name == "dist";
}

std::optional<std::string> readDiagramType(const fs::path& file) {
  const auto text = readTextFile(file);
  if (!text) return std::nullopt;
  const auto document = parseJson(*text);
  if (!document || !document->isObject()) return std::nullopt;
  const Json& type = (*document)["diagramType"];
  if (!type.isString()) return std::nullopt;
  return type.asString();
}

Json toJson(const TreeNode& node) {
  JsonObject members;
  members.push_back({"name", Json(node.name)});
  members.push_back({"path", Json(node.path)});
  members.push_back({"is_dir", Json(node.isDir)});
  if (node.isDir) {
    JsonArray children;
    children.reserve(node.children.size());
    for (const TreeNode& child : node.children) children.push_back(toJson(child));
    members.push_back({"children", Json(std::move(children))});
  }
  if (node.diagramType) members.push_back({"diagram_type", Json(*node.diagramType)});
  return Json(std::move(members));
}

std::vector<TreeNode> walkFolder(const fs::path& folder, const std::string& folderText);

TreeNode folderNode(const fs::path& path, std::string name, std::string pathText) {
  TreeNode node;
  node.name = std::move(name);
  node.path = std::move(pathText);
  node.isDir = true;
  node.children = walkFolder(path, node.path);
  return node;
}

std::vector<TreeNode> walkFolder(const fs::path& folder, const std::string& folderText) {
  std::vector<TreeNode> nodes;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return nodes;  // an unreadable folder simply shows empty
  const fs::path folderPath = pathFromText(folderText);
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    std::error_code statusError;
    const fs::file_status status = it->symlink_status(statusError);
    if (statusError) continue;
    const fs::path entryName = it->path().filename();
    const std::string name = textFromPath(entryName);
    const std::string pathText = textFromPath(folderPath / entryName);
    // Links are never followed: the tree stays inside the workspace and
    // cannot loop.
    if (fs::is_symlink(status)) continue;
    if (fs::is_directory(status)) {
      if (isSkippedFolder(name)) continue;
      nodes.push_back(folderNode(it->path(), name, pathText));
      continue;
    }
    const bool diagram = isDiagramPath(entryName);
    if (!diagram && !isLibraryPath(entryName)) continue;
    TreeNode file;
    file.name = name;
    file.path = pathText;
    // Only regular files are read: a pipe or device named like a document
    // would block the walk.
    if (diagram && fs::is_regular_file(status)) file.diagramType = readDiagramType(it->path());
    nodes.push_back(std::move(file));
  }
  for (TreeNode& node : nodes) {
    node.sortKey = QString::fromStdString(node.name).toLower().toStdString();
  }
  std::stable_sort(nodes.begin(), nodes.end(), [](const TreeNode& a, const TreeNode& b) {
    if (a.isDir != b.isDir) return a.isDir;
    return a.sortKey < b.sortKey;  // std::string compares bytes as unsigned
  });
  return nodes;
}

}  // namespace

Result<Json> HostCommands::readWorkspaceTree(const std::string& path) const {
  const fs::path folder = pathFromText(path);
  std::error_code error;
  if (containsNul(path) || !fs::is_directory(folder, error)) return Result<Json>::fail("Not a directory: " + path);
  const auto name = lastName(folder);
  return toJson(folderNode(folder, name ? textFromPath(*name) : path, path));
}

}  // namespace plenk
