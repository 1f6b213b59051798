#pragma once
// Files the system hands over (command line, a double click on a document):
// the host queues their paths and announces them with the open-file event.
// The main view drains the queue once at start and again on every event,
// and opens the paths strictly one after another, in their order: documents
// replace the open one (asking about unsaved changes first), libraries are
// merged. Each outcome is told as a notice.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Subscription.h"

namespace plenk {

class DocumentCommands;
class EventBus;
class NoticeStore;
class WorkspaceHost;

class FileHandOver {
 public:
  // Starts listening (when there is an event bus) and takes the queue once.
  FileHandOver(EventBus* events, WorkspaceHost& host, DocumentCommands& documents, NoticeStore& notices);
  ~FileHandOver();

  // Asks the host for the queued paths and appends them to the chain.
  void drain();
  // Opens paths given directly (files dropped on the window) in the same chain.
  void openPaths(const std::vector<std::string>& paths);
  // Whether the queue is being asked for, or an opening runs or waits.
  bool busy() const { return draining_ > 0 || running_ || !waiting_.empty(); }

 private:
  void runNext();

  WorkspaceHost& host_;
  DocumentCommands& documents_;
  NoticeStore& notices_;
  Subscription openFileEvents_;
  std::deque<std::string> waiting_;
  bool running_ = false;
  int draining_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plenk
