#pragma once
// The application's fixed configuration: identity and the main window. Built
// once at start-up on a thread of its own with a large stack.

#include <QString>

#include "host/HostWindow.h"
#include "platform/base/Result.h"

namespace plenk {

struct AppContext {
  QString productName;
  QString version;
  QString description;
  WindowConfig mainWindow;
};

AppContext makeAppContext();

inline constexpr unsigned kContextThreadStackSize = 8u * 1024u * 1024u;

// Builds the context on a new thread with an 8 MiB stack and waits for it.
// The error is the fatal start-up message.
Result<AppContext> buildAppContextOnOwnThread();

}  // namespace plenk
