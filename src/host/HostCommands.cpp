/*
 * Builds the command table the bridge checks and runs, and the one command that needs an object.
 * Each row names a command, the keys and JSON kinds of its arguments, a runner that reads those
 * keys and calls the matching static command, and a lane. Rows with no lane run with the reads;
 * the changes to disk run one at a time on the write lane.
 */
#include "host/HostCommands.h"

#include "host/PendingOpen.h"

namespace plenk {

Result<Json> HostCommands::takePendingFiles() const {
  JsonArray paths;
  // Each taken path becomes one string in the returned array, in the order takeAll gives them.
  for (std::string& path : pending_.takeAll()) paths.push_back(Json(std::move(path)));
  return Json(std::move(paths));
}

std::vector<HostCommand> HostCommands::table() const {
  using K = Json::Kind;
  // Reads a string argument without a kind check, relying on the bridge having checked the
  // arguments object; the reference points into args and lasts while it does.
  const auto text = [](const Json& args, const char* key) -> const std::string& {
    return args[key].asString();
  };
  constexpr CommandLane write = CommandLane::Writes;
  // stat_file sits on the write lane so it runs in order with saves, and is marked looksOnly so it
  // may also run with the reads; take_pending_files is the only row that captures this, and it
  // stays on the read lane.
  return {
      {"read_workspace_tree", {{"path", K::String}}, [text](const Json& a) { return readWorkspaceTree(text(a, "path")); }},
      {"read_diagram_file", {{"path", K::String}}, [text](const Json& a) { return readDiagramFile(text(a, "path")); }},
      {"write_diagram_file", {{"path", K::String}, {"content", K::String}},
       [text](const Json& a) { return writeDiagramFile(text(a, "path"), text(a, "content")); }, write},
      {"create_diagram_file", {{"dir", K::String}, {"name", K::String}, {"content", K::String}},
       [text](const Json& a) { return createDiagramFile(text(a, "dir"), text(a, "name"), text(a, "content")); },
       write},
      {"delete_diagram_file", {{"path", K::String}},
       [text](const Json& a) { return deleteDiagramFile(text(a, "path")); }, write},
      {"create_folder", {{"dir", K::String}, {"name", K::String}},
       [text](const Json& a) { return createFolder(text(a, "dir"), text(a, "name")); }, write},
      {"rename_path", {{"path", K::String}, {"newName", K::String}},
       [text](const Json& a) { return renamePath(text(a, "path"), text(a, "newName")); }, write},
      {"move_path", {{"src", K::String}, {"destDir", K::String}},
       [text](const Json& a) { return movePath(text(a, "src"), text(a, "destDir")); }, write},
      {"write_png", {{"path", K::String}, {"dataUrl", K::String}},
       [text](const Json& a) { return writePng(text(a, "path"), text(a, "dataUrl")); }, write},
      {"stat_file", {{"path", K::String}}, [text](const Json& a) { return statFile(text(a, "path")); }, write,
       true},
      {"take_pending_files", {}, [this](const Json&) { return takePendingFiles(); }},
  };
}

}  // namespace plenk
