#pragma once
// The editor's calls of the host's file commands: one command each, with
// exactly the command's argument keys. Results and error texts pass through
// unchanged. Replies come later on the UI thread; a reply whose owner (the
// WorkspaceHost) is gone is dropped.

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "editor/workspace/DiskStamp.h"
#include "editor/workspace/WorkspaceNode.h"
#include "platform/base/Result.h"

namespace plenk {

class CommandBridge;

using Nothing = std::monostate;
template <typename T>
using Done = std::function<void(const Result<T>&)>;

class WorkspaceHost {
 public:
  // Without a bridge every call fails with "Error: the host is not available".
  explicit WorkspaceHost(CommandBridge* bridge);
  ~WorkspaceHost();
  bool hasHost() const { return bridge_ != nullptr; }

  void readTree(const std::string& path, Done<WorkspaceNode> done);
  void readFile(const std::string& path, Done<std::string> done);
  void writeFile(const std::string& path, const std::string& content, Done<Nothing> done);
  // Answers the new file's path.
  void createFile(const std::string& dir, const std::string& name, const std::string& content,
                  Done<std::string> done);
  void createFolder(const std::string& dir, const std::string& name, Done<std::string> done);
  void move(const std::string& src, const std::string& destDir, Done<std::string> done);
  void rename(const std::string& path, const std::string& newName, Done<std::string> done);
  void remove(const std::string& path, Done<Nothing> done);
  void takePendingFiles(Done<std::vector<std::string>> done);
  // The queue taken at once, on the calling thread: it only hands over what
  // start-up put there, and touches no disk. Empty without a host.
  std::vector<std::string> takePendingFilesNow();
  // Looks at a file, then reads it, both on one worker, and hands both
  // results to `then` on that worker (not the UI thread): what comes next,
  // such as parsing, need not wait for the window. `then` must not use this
  // object; nothing is handed when there is no host or the host went.
  void statAndReadElsewhere(const std::string& path,
                            std::function<void(Result<FileStat> stat, Result<std::string> text)> then);
  void writePng(const std::string& path, const std::string& dataUrl, Done<Nothing> done);
  void statFile(const std::string& path, Done<FileStat> done);

 private:
  template <typename T>
  void call(const char* command, Json args, std::function<Result<T>(const Json&)> convert,
            Done<T> done);

  CommandBridge* bridge_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plenk
