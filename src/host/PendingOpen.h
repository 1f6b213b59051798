#pragma once
// Paths handed over on the command line that wait for the editor to open
// them. Shared between start-up and the commands; one lock guards it.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace plenk {

class PendingOpen {
 public:
  void append(const std::vector<std::string>& paths);
  // Takes every queued path, oldest first, and leaves the queue empty.
  std::vector<std::string> takeAll();

 private:
  std::mutex mutex_;
  std::vector<std::string> paths_;
};

}  // namespace plenk
