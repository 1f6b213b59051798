/*
 * A timer calls check every kDiskWatchIntervalMs. check stats the current file through the host;
 * compare decides whether the answer needs a read; changed reloads or notifies. looking_ allows
 * one look at a time, and each reply tests a QPointer guard first because it may arrive after the
 * watcher is gone. told_ keeps the last reported file state, so one outside change is announced
 * once.
 */
#include "editor/workspace/DiskWatch.h"

#include <QPointer>

#include "editor/feedback/NoticeStore.h"
#include "editor/feedback/PromptStore.h"
#include "editor/model/Document.h"
#include "editor/model/SceneStore.h"
#include "editor/workspace/DocumentCommands.h"
#include "editor/workspace/WorkspaceHost.h"
#include "editor/workspace/WorkspaceStore.h"

namespace plenk {

namespace {

// False while nothing has been told, so the first difference is always reported.
bool sameStat(const std::optional<FileStat>& a, const FileStat& b) {
  return a && a->exists == b.exists && a->size == b.size && a->modified == b.modified;
}

}  // namespace

DiskWatch::DiskWatch(Services services, QObject* parent) : QObject(parent), s_(services) {
  timer_.setInterval(kDiskWatchIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &DiskWatch::check);
  timer_.start();
}

void DiskWatch::check() {
  const WorkspaceState& workspace = s_.workspace.state();
  // A save or a question under way settles the file itself.
  if (looking_ || s_.documents.isSaving() || s_.prompts.question()) return;
  // An untitled or unstamped document has nothing to compare with.
  if (!workspace.currentFile || !workspace.currentStamp) return;
  const std::string path = *workspace.currentFile;
  const DiskStamp stamp = *workspace.currentStamp;
  looking_ = true;
  s_.host.statFile(path, [this, guard = QPointer<DiskWatch>(this), path, stamp](const Result<FileStat>& stat) {
    if (!guard) return;
    // Cleared even when the stat failed, so the next tick tries again.
    looking_ = false;
    if (!stat) return;
    compare(path, stamp, *stat);
  });
}

void DiskWatch::compare(const std::string& path, const DiskStamp& stamp, const FileStat& now) {
  // A save or open between the look and its reply changes the file or stamp, and the stale answer
  // is then dropped.
  const auto unchangedSince = [this, path, stamp] {
    const WorkspaceState& workspace = s_.workspace.state();
    return workspace.currentFile == path && workspace.currentStamp == stamp && !s_.documents.isSaving();
  };
  // A state equal to the one already told about stays quiet.
  if (!unchangedSince() || !statDiffers(stamp, now) || sameStat(told_, now)) return;
  if (!now.exists) {
    // Remembered so the notice comes once, until the file's state changes again.
    told_ = now;
    s_.notices.notify(quotedName(documentDisplayName(path)) + " is no longer on disk. Saving it writes it again.");
    return;
  }
  looking_ = true;
  s_.host.readFile(path, [this, guard = QPointer<DiskWatch>(this), path, stamp, now,
                          unchangedSince](const Result<std::string>& text) {
    if (!guard) return;
    looking_ = false;
    if (!text || !unchangedSince()) return;
    if (sameText(stamp, *text)) {
      // Touched, not changed: the stamp learns the new time.
      s_.workspace.setCurrentFile(path, stampOf(now, *text));
      return;
    }
    changed(path, now, *text);
  });
}

void DiskWatch::changed(const std::string& path, const FileStat& now, const std::string& text) {
  const std::string name = quotedName(documentDisplayName(path));
  // Set before the dirty check, so a document with unsaved changes is told of each outside version
  // once.
  told_ = now;
  if (s_.scene.state().dirty) {
    s_.notices.notify(name + " was changed on disk by another program. Saving asks before replacing it.");
    return;
  }
  const Result<Document> document = parseDocument(text);
  if (!document) {
    s_.notices.notify(name + " was changed on disk and cannot be read now: " + document.error());
    return;
  }
  // The same document in a newer version: the view stays where the user
  // left it instead of fitting the content as a fresh open does.
  const Camera camera = s_.scene.state().camera;
  s_.scene.loadDocument(*document);
  s_.scene.setCamera(camera);
  // The new stamp makes the next look compare with the reloaded version.
  s_.workspace.setCurrentFile(path, stampOf(now, text));
  s_.notices.notify(name + " was changed on disk and has been reloaded.");
}

}  // namespace plenk
