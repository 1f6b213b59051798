#pragma once
// The host's file commands: each takes plain texts, runs its checks in a fixed
// order and answers with a JSON result or the error text of the first check
// that failed. Nothing on disk changes before the last check has passed.
//
// The commands keep no state of their own apart from the pending-file queue,
// so any of them may run on any thread, several at once.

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

// A row of the command table: what the bridge checks and what it runs.
struct HostCommand {
  std::string name;
  std::vector<CommandArgument> arguments;
  // Receives the checked arguments object.
  std::function<Result<Json>(const Json& args)> run;
  // Window commands must run on the UI thread; file commands run on a worker.
  bool needsUiThread = false;
};

class HostCommands {
 public:
  explicit HostCommands(PendingOpen& pending) : pending_(pending) {}

  // Workspace tree (WorkspaceTree.cpp).
  Result<Json> readWorkspaceTree(const std::string& path) const;

  // Diagram and picture files (FileCommands.cpp).
  Result<Json> readDiagramFile(const std::string& path) const;
  Result<Json> writeDiagramFile(const std::string& path, const std::string& content) const;
  Result<Json> createDiagramFile(const std::string& dir, const std::string& name,
                                 const std::string& content) const;
  Result<Json> deleteDiagramFile(const std::string& path) const;
  Result<Json> writePng(const std::string& path, const std::string& dataUrl) const;
  // {exists, size, modified}: what a file looks like now, so the editor can
  // tell whether another program changed it. modified is in milliseconds
  // since 1970; a missing file answers exists false, size and modified 0.
  Result<Json> statFile(const std::string& path) const;

  // Folders and moves (PathCommands.cpp).
  Result<Json> createFolder(const std::string& dir, const std::string& name) const;
  Result<Json> renamePath(const std::string& path, const std::string& newName) const;
  Result<Json> movePath(const std::string& src, const std::string& destDir) const;

  // The pending-file queue.
  Result<Json> takePendingFiles() const;

  // Every command above as a table row, in the order they are listed here.
  std::vector<HostCommand> table() const;

 private:
  PendingOpen& pending_;
};

}  // namespace plenk
