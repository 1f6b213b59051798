/*
 * Turns a scene into a draft snapshot and writes drafts through one worker thread fed by a
 * mutex-guarded queue. hand and post append work and wake the thread. run takes one item at a time
 * and drops the lock while writing or running a task. It signals idle_ once the queue is empty and
 * nothing is in flight, which is what finish waits for. The destructor sets stopping_, but run
 * returns only after the queue has drained.
 */
#include "editor/workspace/drafts/DraftWriter.h"

#include "editor/model/Document.h"
#include "editor/model/SceneStore.h"

namespace plenk {

DraftSnapshot DraftSnapshot::of(const SceneState& scene, std::optional<std::string> path,
                                std::optional<DiskStamp> base, std::int64_t now) {
  return DraftSnapshot{scene.elements,  scene.diagramType, scene.viewBackgroundColor, scene.erNotation,
                       std::move(path), base,              now};
}

Draft DraftSnapshot::toDraft() const {
  // Serialisation happens here rather than in of, so its cost lands on whichever thread calls
  // toDraft; for DraftWriter that is run's thread.
  return Draft{path, base, takenAt, serializeDocument(elements, diagramType, viewBackgroundColor, erNotation)};
}

bool writeDraft(const DraftFolder& folder, const DraftSnapshot& snapshot) {
  // The file name comes from the snapshot's path, so drafts of one document always land on one
  // name. run ignores the returned result.
  return folder.write(draftFileName(snapshot.path), encodeDraft(snapshot.toDraft()));
}

// thread_ is declared last in the class, so it starts only after the mutex, queue and flags exist;
// run locks mutex_ at once.
DraftWriter::DraftWriter(DraftFolder folder) : folder_(std::move(folder)), thread_([this] { run(); }) {}

DraftWriter::~DraftWriter() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so run cannot test its wait predicate, miss the flag and then sleep for
    // good.
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void DraftWriter::hand(DraftSnapshot snapshot) {
  {
    std::lock_guard lock(mutex_);
    // The newest state of a document is all its draft needs.
    if (!queue_.empty() && queue_.back().snapshot && queue_.back().snapshot->path == snapshot.path) {
      queue_.back().snapshot = std::move(snapshot);
      return;
    }
    queue_.push_back(Work{std::move(snapshot), {}});
  }
  wake_.notify_one();
}

void DraftWriter::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Work{std::nullopt, std::move(task)});
  }
  wake_.notify_one();
}

void DraftWriter::finish() {
  std::unique_lock lock(mutex_);
  // busy_ is part of the test, so finish does not return while the last popped item is still being
  // written.
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void DraftWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, with nothing left to do
    Work work = std::move(queue_.front());
    queue_.pop_front();
    // Set before unlocking, so finish sees the item as in flight even though the queue is empty.
    busy_ = true;
    lock.unlock();
    if (work.snapshot) {
      writeDraft(folder_, *work.snapshot);
    } else if (work.task) {
      work.task();
    }
    work = Work{};  // the snapshot's records are let go off the UI thread too
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace plenk
