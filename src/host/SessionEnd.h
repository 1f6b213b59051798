#pragma once
// Tells the program that its session is ending so that unsaved work can be
// kept before it goes: the system's termination requests (SIGTERM, SIGHUP
// and SIGINT on Unix-like systems) and the desktop session's end (Qt's
// session management). The signals are caught without doing anything in the
// handler but waking the event loop, which then runs `ending` on the UI
// thread and quits; at the session's end `ending` runs inside the request,
// and the session manager decides what happens next.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace plenk {

class SessionEnd : public QObject {
  Q_OBJECT
 public:
  // At most one per process: the signal handlers are the process's.
  explicit SessionEnd(std::function<void()> ending, QObject* parent = nullptr);
  ~SessionEnd() override;

 private:
  void signalled();

  std::function<void()> ending_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace plenk
