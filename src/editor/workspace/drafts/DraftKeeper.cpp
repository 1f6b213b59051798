#include "editor/workspace/drafts/DraftKeeper.h"

#include <QDateTime>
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

bool sameDocumentValues(const SceneState& a, const SceneState& b) {
  return a.elements.sameAs(b.elements) && a.diagramType == b.diagramType &&
         a.viewBackgroundColor == b.viewBackgroundColor && a.erNotation == b.erNotation;
}

std::string whenText(std::int64_t ms) {
  // The C locale's month names: the program speaks English throughout.
  return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("d MMM yyyy 'at' HH:mm")).toStdString();
}

enum class FileNow { unchanged, changed, gone };

PromptQuestion restoreQuestion(const std::string& name, std::int64_t writtenAt, FileNow file) {
  PromptQuestion question;
  question.name = name;
  question.title = "Restore unsaved changes?";
  question.text = quotedName(name) + " has changes from " + whenText(writtenAt) + " that were never saved.";
  if (file == FileNow::changed) question.text += " The file on disk has changed since then.";
  if (file == FileNow::gone) question.text += " The file is no longer on disk.";
  question.choices = {{"Discard", PromptAnswer::discard, PromptChoice::Kind::danger, true},
                      {"Restore", PromptAnswer::restore, PromptChoice::Kind::primary, false}};
  question.onEnter = PromptAnswer::restore;
  question.onEscape = PromptAnswer::cancel;
  return question;
}

}  // namespace

DraftKeeper::DraftKeeper(Services services, DraftFolder folder, QObject* parent)
    : QObject(parent), s_(services), writer_(std::move(folder)) {
  now = [] { return QDateTime::currentMSecsSinceEpoch(); };
  quiet_.setSingleShot(true);
  connect(&quiet_, &QTimer::timeout, this, &DraftKeeper::write);
  sceneWatch_ = s_.scene.subscribe([this](const SceneState& before, const SceneState& after) {
    sceneChanged(before.dirty, after.dirty, !sameDocumentValues(before, after));
  });
  s_.documents.setDiscardListener([this] {
    quiet_.stop();
    forgetWritten();
  });
}

DraftKeeper::~DraftKeeper() {
  s_.documents.setDiscardListener({});
  writer_.finish();
}

DraftSnapshot DraftKeeper::snapshot() const {
  const WorkspaceState& workspace = s_.workspace.state();
  return DraftSnapshot::of(s_.scene.state(), workspace.currentFile, workspace.currentStamp, now());
}

void DraftKeeper::sceneChanged(bool wasDirty, bool isDirty, bool contentChanged) {
  if (isDirty && (contentChanged || !wasDirty)) {
    // Restarted by every change, but not for ever: a long run of changes
    // (a drag that goes on) is still kept every few seconds.
    const std::int64_t at = now();
    if (!quiet_.isActive()) firstPendingAt_ = at;
    if (at - firstPendingAt_ < kDraftLatestMs - kDraftQuietMs) quiet_.start(kDraftQuietMs);
    return;
  }
  if (wasDirty && !isDirty) {
    // Saved, or replaced by another document after the question.
    quiet_.stop();
    forgetWritten();
  }
}

void DraftKeeper::removeDraft(const std::string& fileName) {
  writer_.post([folder = writer_.folder(), fileName] { folder.remove(fileName); });
}

void DraftKeeper::forgetWritten() {
  if (written_) removeDraft(*written_);
  written_.reset();
}

void DraftKeeper::write() {
  if (!s_.scene.state().dirty) return;
  DraftSnapshot next = snapshot();
  const std::string fileName = draftFileName(next.path);
  // The document now lives under another name: its old draft goes.
  if (written_ && *written_ != fileName) removeDraft(*written_);
  if (putAside_.erase(fileName)) {
    writer_.post([folder = writer_.folder(), fileName] { folder.keepAside(fileName); });
  }
  writer_.hand(std::move(next));
  written_ = fileName;
}

void DraftKeeper::keepNow() {
  quiet_.stop();
  // Handed over like any draft, then waited for: the program ends next.
  write();
  writer_.finish();
}

void DraftKeeper::offer(const std::optional<std::string>& path) {
  const std::string fileName = draftFileName(path);
  // This session's own draft is the document's current state, not a loss.
  if (written_ == fileName) return;
  ++offering_;
  writer_.post([this, folder = writer_.folder(), fileName, path] {
    Result<std::optional<std::string>> bytes = folder.read(fileName);
    // Back on the UI thread; dropped if the keeper has gone by then.
    QMetaObject::invokeMethod(
        this, [this, path, bytes = std::move(bytes)] { offerRead(path, bytes); }, Qt::QueuedConnection);
  });
}

void DraftKeeper::offerRead(const std::optional<std::string>& path,
                            const Result<std::optional<std::string>>& bytes) {
  // Settled when this returns, unless the file is still to be looked at.
  struct Settled {
    int& count;
    bool waiting = false;
    ~Settled() {
      if (!waiting) --count;
    }
  } settled{offering_};
  const std::string fileName = draftFileName(path);
  const std::string name = documentDisplayName(path);
  if (bytes && !*bytes) return;  // nothing kept
  const Result<Draft> draft = bytes ? decodeDraft(**bytes) : Result<Draft>::fail(bytes.error());
  if (!draft) {
    // Left where it is, and moved aside before a new draft could replace it.
    putAside_.insert(fileName);
    s_.notices.notify("Could not read the unsaved changes kept for " + quotedName(name) + ": " + draft.error());
    return;
  }
  // Another document's draft under this name (the names are hashes): not ours to offer.
  if (draft->path != path) {
    putAside_.insert(fileName);
    return;
  }
  const auto stillOpen = [this, path] {
    return s_.workspace.state().currentFile == path && !s_.scene.state().dirty;
  };
  if (!stillOpen()) return;
  if (!path) return ask(*draft, restoreQuestion(name, draft->writtenAt, FileNow::unchanged));
  settled.waiting = true;
  s_.host.statFile(*path, [this, guard = QPointer<DraftKeeper>(this), draft = *draft, name,
                           stillOpen](const Result<FileStat>& stat) {
    if (!guard) return;
    --offering_;
    if (!stillOpen()) return;
    FileNow file = FileNow::unchanged;
    if (stat && stat->exists) {
      // A file saved after the draft was written holds newer work.
      if (stat->modified >= draft.writtenAt) return;
      if (!draft.base || statDiffers(*draft.base, *stat)) file = FileNow::changed;
    } else if (stat) {
      file = FileNow::gone;
    }
    ask(draft, restoreQuestion(name, draft.writtenAt, file));
  });
}

void DraftKeeper::ask(const Draft& draft, const PromptQuestion& question) {
  const std::string fileName = draftFileName(draft.path);
  s_.prompts.ask(question, [this, guard = QPointer<DraftKeeper>(this), draft, fileName](PromptAnswer answer) {
    if (!guard) return;
    switch (answer) {
      case PromptAnswer::restore:
        return restore(draft);
      case PromptAnswer::discard:
        return removeDraft(fileName);
      default:
        // Put off: kept, and moved aside before a new draft takes its name.
        putAside_.insert(fileName);
        return;
    }
  });
}

void DraftKeeper::restore(const Draft& draft) {
  const std::string name = documentDisplayName(draft.path);
  if (s_.workspace.state().currentFile != draft.path || s_.scene.state().dirty) {
    putAside_.insert(draftFileName(draft.path));
    s_.notices.notify("The unsaved changes of " + quotedName(name) + " were kept for later.");
    return;
  }
  const Result<Document> document = parseDocument(draft.document);
  if (!document) {
    putAside_.insert(draftFileName(draft.path));
    s_.notices.notify("Could not restore the unsaved changes of " + quotedName(name) + ": " + document.error());
    return;
  }
  // Nothing is written to the file until the user saves, and the draft
  // stays until then.
  s_.scene.loadUnsavedDocument(*document);
  s_.workspace.setCurrentFile(draft.path, draft.base);
  written_ = draftFileName(draft.path);
}

}  // namespace plenk
