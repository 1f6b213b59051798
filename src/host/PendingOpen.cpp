/*
 * Queues path strings behind one mutex; takeAll swaps the whole list for an empty one.
 */
#include "host/PendingOpen.h"

namespace plenk {

void PendingOpen::append(const std::vector<std::string>& paths) {
  std::lock_guard lock(mutex_);
  paths_.insert(paths_.end(), paths.begin(), paths.end());
}

std::vector<std::string> PendingOpen::takeAll() {
  std::lock_guard lock(mutex_);
  return std::exchange(paths_, {});
}

}  // namespace plenk
