#pragma once
// What the host gives the editor layer when a window needs its page, and the
// factory through which the editor layer builds it.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace plenk {

class CommandBridge;
class EventBus;

struct PageContext {
  QString windowLabel;     // "main" or "presentation"
  QStringList arguments;   // the program's command-line arguments after the program path
  CommandBridge* bridge = nullptr;
  EventBus* events = nullptr;
};

// A page that may hold unsaved work. Its window asks before it closes:
// mayClose answers true when the window may close now; otherwise the page
// asks the user itself and calls closeNow once they agree (never, when they
// cancel).
class CloseGuard {
 public:
  virtual ~CloseGuard() = default;
  virtual bool mayClose(std::function<void()> closeNow) = 0;
  // The session is ending (a logout, a shutdown, a termination signal) and
  // the program ends right after this returns: keep whatever is unsaved
  // where the next start finds it, now, without asking anything.
  virtual void keepUnsavedWork() {}
};

// Builds the editor page shown inside a host window. The window takes
// ownership of the returned widget.
using PageFactory = std::function<QWidget*(const PageContext& context)>;

}  // namespace plenk
