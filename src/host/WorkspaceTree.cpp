// read_workspace_tree: the workspace folder as a tree of folders, documents
// and libraries, sorted for display.

#include <QString>
#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#include "host/DiagramTypeScanner.h"
#include "host/HostCommands.h"
#include "host/NativeFile.h"
#include "host/PathText.h"

namespace plenk {
namespace {

struct TreeNode {
  std::string name;
  std::string path;
  bool isDir = false;
  std::vector<TreeNode> children;
  std::optional<std::string> diagramType;
  std::string sortKey;  // the name lower-cased, compared as UTF-8 bytes
  fs::path document;    // a diagram file whose kind is yet to be read, else empty
};

// Folders that hold tools' output or version control, never diagrams.
bool isSkippedFolder(const std::string& name) {
  return name.starts_with('.') || name == "node_modules" || name == "target" || name == "dist";
}

// The kind a document names, read into buffer (kept from file to file, so
// its memory is reused). A file that cannot be read or held just has none.
std::optional<std::string> readDiagramType(const fs::path& file, std::string& buffer) {
  try {
    if (readWholeFile(file, buffer)) return std::nullopt;
    return scanDiagramType(buffer);
  } catch (const std::exception&) {  // a file too large to hold in memory
    buffer = std::string();
    return std::nullopt;
  }
}

void collectDocuments(TreeNode& node, std::vector<TreeNode*>& documents) {
  if (!node.document.empty()) documents.push_back(&node);
  for (TreeNode& child : node.children) collectDocuments(child, documents);
}

// Reading and checking every document is most of the tree's cost, and files
// are independent, so a few threads share them; each node receives its own
// kind, so the tree is the same whoever read which file.
void readDiagramTypes(TreeNode& root) {
  std::vector<TreeNode*> documents;
  collectDocuments(root, documents);
  std::atomic<std::size_t> next{0};
  const auto readSome = [&] {
    std::string buffer;
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < documents.size();) {
      documents[i]->diagramType = readDiagramType(documents[i]->document, buffer);
    }
  };
  constexpr std::size_t kDocumentsPerThread = 32;  // fewer are not worth a thread
  constexpr unsigned kMostThreads = 8;
  const std::size_t wanted = std::min<std::size_t>(
      {std::max(1u, std::thread::hardware_concurrency()), kMostThreads, documents.size() / kDocumentsPerThread});
  std::vector<std::jthread> helpers;  // joined when they go, even if this thread throws
  helpers.reserve(wanted);
  for (std::size_t i = 1; i < wanted; ++i) {
    try {
      helpers.emplace_back(readSome);
    } catch (const std::system_error&) {  // no more threads to be had: the others do it all
      break;
    }
  }
  readSome();
}

// Takes the node's texts over rather than copying them.
Json toJson(TreeNode&& node) {
  JsonObject members;
  members.reserve(4);
  members.push_back({"name", Json(std::move(node.name))});
  members.push_back({"path", Json(std::move(node.path))});
  members.push_back({"is_dir", Json(node.isDir)});
  if (node.isDir) {
    JsonArray children;
    children.reserve(node.children.size());
    for (TreeNode& child : node.children) children.push_back(toJson(std::move(child)));
    members.push_back({"children", Json(std::move(children))});
  }
  if (node.diagramType) members.push_back({"diagram_type", Json(std::move(*node.diagramType))});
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
    // Links are never followed: the tree stays inside the workspace and
    // cannot loop. The entry's type comes with the listing where the file
    // system gives it, which spares a status query per entry.
    std::error_code statusError;
    if (it->is_symlink(statusError) || statusError) continue;
    const bool folder = it->is_directory(statusError);
    if (statusError) continue;
    const fs::path entryName = it->path().filename();
    const std::string name = textFromPath(entryName);
    const std::string pathText = textFromPath(folderPath / entryName);
    if (folder) {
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
    if (diagram && it->is_regular_file(statusError)) file.document = it->path();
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

Result<Json> HostCommands::readWorkspaceTree(const std::string& path) {
  const fs::path folder = pathFromText(path);
  std::error_code error;
  if (containsNul(path) || !fs::is_directory(folder, error)) return Result<Json>::fail("Not a directory: " + path);
  const auto name = lastName(folder);
  TreeNode root = folderNode(folder, name ? textFromPath(*name) : path, path);
  readDiagramTypes(root);
  return toJson(std::move(root));
}

}  // namespace plenk
