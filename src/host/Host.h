#pragma once
// The running host: the pending-file queue, the event bus, the commands and
// their bridge, and the windows by label. Lives for the whole program.

#include <QObject>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/AppContext.h"
#include "host/CommandBridge.h"
#include "host/EventBus.h"
#include "host/HostCommands.h"
#include "host/Page.h"
#include "host/PendingOpen.h"
#include "host/WindowRegistry.h"

namespace plenk {

class HostWindow;
class PresentationWindow;
class SessionEnd;

class Host {
 public:
  Host(AppContext context, std::vector<std::filesystem::path> arguments, PageFactory pageFactory);
  ~Host();

  // Creates and shows the main window, then hands over the command-line
  // files. Closing the main window quits the application. False when the
  // page or the window cannot be built.
  bool start();

  PendingOpen& pending() { return pending_; }
  EventBus& events() { return events_; }
  CommandBridge& bridge() { return bridge_; }
  WindowRegistry& windows() { return windows_; }
  const AppContext& context() const { return context_; }

  // A new window for the page of label, registered under that label.
  HostWindow* createWindow(const WindowConfig& config);
  // Asks every page to keep its unsaved work now: the session is ending.
  void keepUnsavedWork();

 private:
  AppContext context_;
  std::vector<std::filesystem::path> arguments_;
  PageFactory pageFactory_;
  PendingOpen pending_;
  EventBus events_;
  HostCommands commands_{pending_};
  CommandBridge bridge_{commands_};
  WindowRegistry windows_;
  std::unique_ptr<HostWindow> mainWindow_;
  std::unique_ptr<SessionEnd> sessionEnd_;
  // Last, so that its window goes first.
  std::unique_ptr<PresentationWindow> presentation_;
};

}  // namespace plenk
