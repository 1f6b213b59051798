/*
 * Opens handed-over paths strictly one at a time: the constructor and drain() feed the waiting_
 * queue, and runNext() takes its front and continues only from the openAnyFile callback, so
 * running_ stays true while an opening waits. Every reply is wrapped by guarded(alive_), which the
 * destructor disarms.
 */
#include "editor/workspace/FileHandOver.h"

#include "editor/feedback/NoticeStore.h"
#include "editor/workspace/DocumentCommands.h"
#include "editor/workspace/ReplyGuard.h"
#include "editor/workspace/WorkspaceHost.h"
#include "host/EventBus.h"

namespace plenk {

FileHandOver::FileHandOver(EventBus* events, WorkspaceHost& host, DocumentCommands& documents, NoticeStore& notices)
    : host_(host), documents_(documents), notices_(notices) {
  if (events) openFileEvents_ = events->listen(kEventOpenFile, [this](const Json&) { drain(); });
  // What start-up queued is taken at once, so that the first document is
  // read and parsed while the window is still being built.
  openPaths(host_.takePendingFilesNow());
}

FileHandOver::~FileHandOver() { *alive_ = false; }

void FileHandOver::drain() {
  // Counted so busy() still reports true while the host's reply is on its way; the count drops
  // first thing in the reply.
  ++draining_;
  host_.takePendingFiles(guarded(alive_, [this](const Result<std::vector<std::string>>& paths) {
    --draining_;
    if (!paths) return;  // nothing to open then
    for (const std::string& path : *paths) waiting_.push_back(path);
    // An opening already waiting on its callback will reach these paths itself through runNext().
    if (!running_) runNext();
  }));
}

void FileHandOver::openPaths(const std::vector<std::string>& paths) {
  waiting_.insert(waiting_.end(), paths.begin(), paths.end());
  if (!running_) runNext();
}

void FileHandOver::runNext() {
  if (waiting_.empty()) {
    running_ = false;
    return;
  }
  running_ = true;
  const std::string path = waiting_.front();
  waiting_.pop_front();
  const std::string fileName = lastPathComponent(path);
  documents_.openAnyFile(path, guarded(alive_, [this, fileName](const Result<OpenedFile>& result) {
    if (!result) {
      notices_.notify("Could not open " + fileName + ": " + result.error());
    } else if (result->kind == OpenedFile::Kind::library) {
      // Three assets give "Imported 3 assets from shapes.lib.", one gives "asset", and zero gives
      // "shapes.lib has no new assets."; opened documents and cancels get no notice.
      const int n = result->imported;
      notices_.notify(n > 0 ? "Imported " + std::to_string(n) + " asset" + (n == 1 ? "" : "s") + " from " +
                                  fileName + "."
                            : fileName + " has no new assets.");
    }
    // Reached after failures too, so one bad path does not stop the rest of the queue.
    runNext();
  }));
}

}  // namespace plenk
