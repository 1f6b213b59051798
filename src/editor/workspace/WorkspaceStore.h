#pragma once
// The open workspace: its folder, the last tree read for it, the path of the
// document in the editor and the last failure of reading the tree. Also the
// Explorer's file operations, which keep currentFile following the document
// they touch and refresh the tree after every success.

#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "editor/workspace/WorkspaceHost.h"

namespace plenk {

class NativeDialogs;
class SceneStore;

struct WorkspaceState {
  std::optional<std::string> rootPath;
  std::shared_ptr<const WorkspaceNode> tree;  // null until a tree was read
  std::optional<std::string> currentFile;     // null for an untitled document
  // The current file as it was last read or written by the editor; null
  // when unknown (untitled, or not yet looked at).
  std::optional<DiskStamp> currentStamp;
  std::optional<std::string> error;
};

class WorkspaceStore : public QObject {
  Q_OBJECT
 public:
  WorkspaceStore(WorkspaceHost& host, NativeDialogs& dialogs, SceneStore& scene, QObject* parent = nullptr);
  ~WorkspaceStore() override;

  const WorkspaceState& state() const { return state_; }

  // Asks for a folder and reads its tree; rootPath and tree change together,
  // only on success. done (optional) runs when it has finished either way.
  void openFolder(std::function<void()> done = {});
  // Opens `path` as the workspace without asking (the chooser's second half).
  void openFolderAt(const std::string& path, std::function<void()> done = {});
  void refreshTree(std::function<void()> done = {});
  // A new current file forgets the stamp of the old one.
  void setCurrentFile(std::optional<std::string> path);
  void setCurrentFile(std::optional<std::string> path, std::optional<DiskStamp> stamp);

  // The Explorer's operations: each fails with the host's text and changes
  // nothing then.
  void createFolder(const std::string& dir, const std::string& name, Done<std::string> done);
  void renameEntry(const std::string& path, const std::string& newName, Done<std::string> done);
  void moveEntry(const std::string& path, const std::string& destDir, Done<std::string> done);
  // Deleting the current document also resets the scene, without a prompt.
  void deleteFile(const std::string& path, Done<Nothing> done);

 Q_SIGNALS:
  void changed();

 private:
  void replace(WorkspaceState next);

  WorkspaceHost& host_;
  NativeDialogs& dialogs_;
  SceneStore& scene_;
  WorkspaceState state_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plenk
