#pragma once
// Keeps the open document's unsaved changes as a draft while it is dirty,
// and offers a document's draft back when it is opened (the untitled one at
// start). A draft is written about a second after the last change (at the
// latest a few seconds into a run of changes), at once when the session
// ends, and removed when the document is saved or its changes are
// discarded.

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "editor/workspace/DocumentServices.h"
#include "editor/workspace/drafts/DraftWriter.h"
#include "platform/base/Subscription.h"

namespace plenk {

struct PromptQuestion;

inline constexpr int kDraftQuietMs = 1000;  // after the last change
inline constexpr int kDraftLatestMs = 5000;  // into a run of changes

class DraftKeeper : public QObject {
  Q_OBJECT
 public:
  using Services = DocumentServices;
  DraftKeeper(Services services, DraftFolder folder, QObject* parent = nullptr);
  // Waits for the writer; a pending draft is not written (see keepNow).
  ~DraftKeeper() override;

  // What a draft of the open document would hold now.
  DraftSnapshot snapshot() const;
  // Writes the draft of a dirty document now and waits until it is on disk
  // (with whatever the writer still had to do): the session is ending.
  void keepNow();
  // Offers the draft of the document at path (nothing: the untitled one),
  // when there is one newer than its file and the document is open and
  // unchanged by then.
  void offer(const std::optional<std::string>& path);
  // Waits until the writer has done everything handed to it (tests).
  void finishWriting() { writer_.finish(); }
  // Offers still being looked into.
  int offersPending() const { return offering_; }
  const DraftFolder& folder() const { return writer_.folder(); }

  // The clock, in milliseconds since 1970; tests set their own.
  std::function<std::int64_t()> now;

 private:
  void sceneChanged(bool wasDirty, bool isDirty, bool contentChanged);
  void write();
  void forgetWritten();
  void removeDraft(const std::string& fileName);
  void offerRead(const std::optional<std::string>& path, const Result<std::optional<std::string>>& bytes);
  void ask(const Draft& draft, const PromptQuestion& question);
  void restore(const Draft& draft);

  Services s_;
  DraftWriter writer_;
  Subscription sceneWatch_;
  QTimer quiet_;
  std::int64_t firstPendingAt_ = 0;
  int offering_ = 0;
  // The draft this session wrote last: the one a save or a discard removes.
  std::optional<std::string> written_;
  // Drafts found damaged or put off by the user: moved aside before a new
  // draft takes their name.
  std::set<std::string> putAside_;
};

}  // namespace plenk
