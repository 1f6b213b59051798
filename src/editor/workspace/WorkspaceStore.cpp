/*
 * Holds the workspace state and changes it only through replace, which installs a whole new
 * WorkspaceState and emits changed once. Each host or dialog reply is wrapped with alive_, which
 * the destructor clears, before it touches the store. A file operation first runs the host
 * command. On failure the caller's done gets the host's result as it is. On success the operation
 * moves currentFile along if needed, then re-reads the tree, and calls done only after that
 * refresh.
 */
#include "editor/workspace/WorkspaceStore.h"

#include "editor/model/SceneStore.h"
#include "editor/workspace/NativeDialogs.h"
#include "editor/workspace/ReplyGuard.h"

namespace plenk {

namespace {

// Callers may pass no callback; an empty function is skipped.
void finish(const std::function<void()>& done) {
  if (done) done();
}

}  // namespace

WorkspaceStore::WorkspaceStore(WorkspaceHost& host, NativeDialogs& dialogs, SceneStore& scene, QObject* parent)
    : QObject(parent), host_(host), dialogs_(dialogs), scene_(scene) {}

// alive_ is shared with pending reply callbacks; clearing it marks the store as gone for replies
// that arrive later.
WorkspaceStore::~WorkspaceStore() { *alive_ = false; }

void WorkspaceStore::replace(WorkspaceState next) {
  state_ = std::move(next);
  Q_EMIT changed();
}

void WorkspaceStore::openFolder(std::function<void()> done) {
  dialogs_.chooseFolder(guarded(alive_, [this, done](const std::optional<std::string>& path) {
    // A cancelled chooser still reports completion.
    if (!path) return finish(done);
    openFolderAt(*path, done);
  }));
}

void WorkspaceStore::openFolderAt(const std::string& path, std::function<void()> done) {
  // An old error is cleared at once. On failure rootPath and tree keep the previous folder and
  // only error is set.
  if (state_.error) {
    WorkspaceState next = state_;
    next.error.reset();
    replace(std::move(next));
  }
  host_.readTree(path, guarded(alive_, [this, path, done](const Result<WorkspaceNode>& tree) {
    WorkspaceState next = state_;
    if (tree) {
      next.rootPath = path;
      next.tree = std::make_shared<const WorkspaceNode>(*tree);
    } else {
      next.error = tree.error();
    }
    replace(std::move(next));
    finish(done);
  }));
}

void WorkspaceStore::refreshTree(std::function<void()> done) {
  // With no folder open nothing is read and done runs at once.
  if (!state_.rootPath) return finish(done);
  // The root is copied because state_ may name another folder by the time the reply comes.
  const std::string root = *state_.rootPath;
  host_.readTree(root, guarded(alive_, [this, root, done](const Result<WorkspaceNode>& tree) {
    // A folder opened meanwhile has read its own tree; this one is stale.
    if (state_.rootPath != root) return finish(done);
    WorkspaceState next = state_;
    if (tree) {
      next.tree = std::make_shared<const WorkspaceNode>(*tree);
    } else {
      next.error = tree.error();
    }
    replace(std::move(next));
    finish(done);
  }));
}

void WorkspaceStore::setCurrentFile(std::optional<std::string> path) {
  // The same path keeps its stamp; only a different path reaches the two-argument form, which
  // clears it.
  if (state_.currentFile == path) return;
  setCurrentFile(std::move(path), std::nullopt);
}

void WorkspaceStore::setCurrentFile(std::optional<std::string> path, std::optional<DiskStamp> stamp) {
  // Nothing changed, so no changed signal is emitted.
  if (state_.currentFile == path && state_.currentStamp == stamp) return;
  WorkspaceState next = state_;
  next.currentFile = std::move(path);
  next.currentStamp = stamp;
  replace(std::move(next));
}

void WorkspaceStore::createFolder(const std::string& dir, const std::string& name, Done<std::string> done) {
  done = orIgnore(std::move(done));
  host_.createFolder(dir, name, guarded(alive_, [this, done](const Result<std::string>& created) {
    if (!created) return done(created);
    // done receives the created path even if the refresh fails; that failure is stored in
    // state_.error.
    refreshTree([done, created] { done(created); });
  }));
}

void WorkspaceStore::renameEntry(const std::string& path, const std::string& newName, Done<std::string> done) {
  done = orIgnore(std::move(done));
  host_.rename(path, newName, guarded(alive_, [this, path, done](const Result<std::string>& renamed) {
    if (!renamed) return done(renamed);
    // The same file under a new name: what it holds is still known.
    if (state_.currentFile == path) setCurrentFile(*renamed, state_.currentStamp);
    refreshTree([done, renamed] { done(renamed); });
  }));
}

void WorkspaceStore::moveEntry(const std::string& path, const std::string& destDir, Done<std::string> done) {
  done = orIgnore(std::move(done));
  host_.move(path, destDir, guarded(alive_, [this, path, done](const Result<std::string>& moved) {
    if (!moved) return done(moved);
    // moved is the entry's new path; the stamp carries over as for a rename.
    if (state_.currentFile == path) setCurrentFile(*moved, state_.currentStamp);
    refreshTree([done, moved] { done(moved); });
  }));
}

void WorkspaceStore::deleteFile(const std::string& path, Done<Nothing> done) {
  done = orIgnore(std::move(done));
  host_.remove(path, guarded(alive_, [this, path, done](const Result<Nothing>& removed) {
    if (!removed) return done(removed);
    // currentFile is cleared before the scene is reset, so the reset scene belongs to no file.
    if (state_.currentFile == path) {
      setCurrentFile(std::nullopt);
      scene_.resetScene();
    }
    refreshTree([done, removed] { done(removed); });
  }));
}

}  // namespace plenk
