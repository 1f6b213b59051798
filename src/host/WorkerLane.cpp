#include "host/WorkerLane.h"

#include <mutex>
#include <vector>

namespace plenk {
namespace {

// Worker threads get a stack as large as the context thread's, so a deep
// workspace walks the same on every platform.
constexpr unsigned kWorkerStackSize = 8u * 1024u * 1024u;

// Pools left with a task still running. Deleting one would wait for it, so
// they are kept for good, reachable, and never destroyed at exit either.
void keepAbandoned(QThreadPool* pool) {
  static std::mutex mutex;
  static auto* abandoned = new std::vector<QThreadPool*>;
  const std::scoped_lock lock(mutex);
  abandoned->push_back(pool);
}

}  // namespace

WorkerLane::WorkerLane(int threads) : pool_(new QThreadPool) {
  pool_->setMaxThreadCount(threads);
  pool_->setStackSize(kWorkerStackSize);
}

WorkerLane::~WorkerLane() {
  pool_->clear();
  // A zero wait only asks whether anything still runs; the pool's own
  // destructor would wait for it however long it takes.
  if (pool_->waitForDone(0)) {
    delete pool_;
  } else {
    keepAbandoned(pool_);
  }
}

void WorkerLane::start(std::function<void()> task) { pool_->start(std::move(task)); }

}  // namespace plenk
