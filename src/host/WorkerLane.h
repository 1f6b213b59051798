#pragma once
// A set of worker threads that closing never waits for. A task stuck in the
// system (a read of a hung network disk, say) keeps its thread, and the lane
// lets it be when it goes instead of holding up the window's close or the
// program's exit; tasks not yet started are dropped.

#include <QThreadPool>
#include <functional>

namespace plenk {

class WorkerLane {
 public:
  explicit WorkerLane(int threads);
  ~WorkerLane();
  WorkerLane(const WorkerLane&) = delete;
  WorkerLane& operator=(const WorkerLane&) = delete;

  // Runs the task on a worker, in the order started once a worker is free.
  void start(std::function<void()> task);

 private:
  QThreadPool* pool_;  // owned; left running when a task is stuck at the end
};

}  // namespace plenk
