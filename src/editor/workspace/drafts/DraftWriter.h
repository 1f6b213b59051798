#pragma once
// Writes drafts on a thread of its own, so that keeping a draft never costs
// the editor a frame: the UI thread hands over a snapshot (the immutable
// element list and a few values, shared, not copied) and the writer turns it
// into text and puts it in place. Work runs in the order it was handed over;
// a snapshot handed over while an older one for the same file still waits
// replaces it, so a burst of edits writes once.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "editor/model/ElementList.h"
#include "editor/workspace/drafts/DraftFile.h"
#include "editor/workspace/drafts/DraftFolder.h"
#include "platform/json/Json.h"

namespace plenk {

struct SceneState;

// What a draft holds, as the scene had it at one moment.
struct DraftSnapshot {
  ElementList elements;
  Json diagramType, viewBackgroundColor, erNotation;
  std::optional<std::string> path;
  std::optional<DiskStamp> base;
  std::int64_t takenAt = 0;  // milliseconds since 1970

  static DraftSnapshot of(const SceneState& scene, std::optional<std::string> path, std::optional<DiskStamp> base,
                          std::int64_t now);
  // Serialises the document: the expensive part, for the writer's thread.
  Draft toDraft() const;
};

// Serialises the snapshot and puts it in the folder at once, on this thread.
bool writeDraft(const DraftFolder& folder, const DraftSnapshot& snapshot);

class DraftWriter {
 public:
  explicit DraftWriter(DraftFolder folder);
  // Finishes what was handed over, then stops.
  ~DraftWriter();
  DraftWriter(const DraftWriter&) = delete;
  DraftWriter& operator=(const DraftWriter&) = delete;

  const DraftFolder& folder() const { return folder_; }
  // Writes the snapshot's draft, later.
  void hand(DraftSnapshot snapshot);
  // Runs a task on the writer's thread after everything handed over before.
  void post(std::function<void()> task);
  // Waits until everything handed over is done.
  void finish();

 private:
  struct Work {
    std::optional<DraftSnapshot> snapshot;  // a draft to write, or
    std::function<void()> task;             // something else to do
  };
  void run();

  DraftFolder folder_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Work> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace plenk
