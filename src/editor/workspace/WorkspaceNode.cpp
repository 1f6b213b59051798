/*
 * Turns the host's tree reply into WorkspaceNode values, recursing into folders, and derives names
 * from paths: the last path component, and a display name with a final diagram or library
 * extension dropped in any letter case. Every field is read with a default, so a missing or
 * mistyped name, path or flag becomes empty or false instead of failing. Recursion stops adding
 * children at a fixed depth.
 */
#include "editor/workspace/WorkspaceNode.h"

#include <algorithm>
#include <cctype>

#include "host/PathText.h"

namespace plenk {

namespace {

// Shorter text is rejected first, so the iterator arithmetic below never steps before the start of
// text. Example: "Flow.PLENK" against ".plenk" compares the last six bytes after lowering both
// sides.
bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) {
                      // The cast to unsigned char keeps bytes above 127 valid for std::tolower,
                      // which is undefined for negative values.
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

// Deep trees come from deep folders; a reply deeper than this is cut rather
// than risking the stack on a hostile or looping reply.
constexpr int kMaxDepth = 256;

// The root is depth 0. Nodes at depths 0 to 255 read their children; a folder at depth 256 keeps
// its name and path but gets no children.
WorkspaceNode convert(const Json& reply, int depth) {
  WorkspaceNode node;
  node.name = std::string(reply["name"].stringOr(""));
  node.path = std::string(reply["path"].stringOr(""));
  node.isDir = reply["is_dir"].asBool(false);
  if (node.isDir && depth < kMaxDepth) {
    const Json& children = reply["children"];
    node.children.reserve(children.size());
    for (const Json& child : children.asArray()) node.children.push_back(convert(child, depth + 1));
  }
  // A diagram_type that is absent or not a string leaves diagramType empty.
  if (const Json* type = reply.find("diagram_type"); type && type->isString()) node.diagramType = type->asString();
  return node;
}

}  // namespace

WorkspaceNode workspaceNodeFromJson(const Json& reply) { return convert(reply, 0); }

// Trailing separators are skipped first, so "a/b/" and "a\\b\\" both give "b". An empty path, or
// one made only of separators, gives "".
std::string lastPathComponent(std::string_view path) {
  std::size_t end = path.size();
  while (end > 0 && (path[end - 1] == '/' || path[end - 1] == '\\')) --end;
  std::size_t start = end;
  while (start > 0 && path[start - 1] != '/' && path[start - 1] != '\\') --start;
  return std::string(path.substr(start, end - start));
}

bool isLibraryFileName(std::string_view path) { return endsWithNoCase(path, ".plenklib"); }
bool isDiagramFileName(std::string_view path) { return endsWithNoCase(path, ".plenk"); }

std::string nodeDisplayName(const WorkspaceNode& node) {
  if (node.isDir) return readablePathText(node.name);
  std::string_view name = node.name;
  // 9 and 6 are the lengths of ".plenklib" and ".plenk". Example: "Net.PlenkLib" is shown as
  // "Net".
  if (isLibraryFileName(name)) name.remove_suffix(9);
  else if (isDiagramFileName(name)) name.remove_suffix(6);
  return readablePathText(name);
}

}  // namespace plenk
