#pragma once
// The host's file commands: each takes plain texts, runs its checks in a fixed
// order and answers with a JSON result or the error text of the first check
// that failed. Nothing on disk changes before the last check has passed.
//
// The commands keep no state of their own apart from the pending-file queue,
// so any of them may run on any thread, several at once; the file commands
// touch no object at all, so one still running after its bridge has gone
// harms nothing.

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "platform/json/Json.h"

namespace plenk {

class PendingOpen;

// One argument a command expects: its key and its JSON kind.
struct CommandArgument {
  std::string key;
  Json::Kind kind;
};

// Where the bridge runs a command.
enum class CommandLane {
  // Reads and the workspace tree: a few workers side by side.
  Reads,
  // Saves and every other change to the disk, and the look at a file a save
  // takes first: their own worker, so no read (of a slow disk, a huge file)
  // ever delays a save, and one at a time in the order asked, so the later of
  // two saves of a document always wins.
  Writes,
  // Window commands.
  UiThread,
};

// A row of the command table: what the bridge checks and what it runs.
struct HostCommand {
  std::string name;
  std::vector<CommandArgument> arguments;
  // Receives the checked arguments object.
  std::function<Result<Json>(const Json& args)> run;
  CommandLane lane = CommandLane::Reads;
  // Only looks at the disk (a save's look at its file): may also run with
  // the reads (CommandBridge::invokeInOrderElsewhere).
  bool looksOnly = false;
};

class HostCommands {
 public:
  explicit HostCommands(PendingOpen& pending) : pending_(pending) {}

  // Workspace tree (WorkspaceTree.cpp).
  static Result<Json> readWorkspaceTree(const std::string& path);

  // Diagram and picture files (FileCommands.cpp).
  static Result<Json> readDiagramFile(const std::string& path);
  static Result<Json> writeDiagramFile(const std::string& path, const std::string& content);
  static Result<Json> createDiagramFile(const std::string& dir, const std::string& name,
                                        const std::string& content);
  static Result<Json> deleteDiagramFile(const std::string& path);
  static Result<Json> writePng(const std::string& path, const std::string& dataUrl);
  // {exists, size, modified}: what a file looks like now, so the editor can
  // tell whether another program changed it. modified is in milliseconds
  // since 1970; a missing file answers exists false, size and modified 0.
  static Result<Json> statFile(const std::string& path);

  // Folders and moves (PathCommands.cpp).
  static Result<Json> createFolder(const std::string& dir, const std::string& name);
  static Result<Json> renamePath(const std::string& path, const std::string& newName);
  static Result<Json> movePath(const std::string& src, const std::string& destDir);

  // The pending-file queue.
  Result<Json> takePendingFiles() const;

  // Every command above as a table row, in the order they are listed here.
  std::vector<HostCommand> table() const;

 private:
  PendingOpen& pending_;
};

}  // namespace plenk
