/*
 * Owns the program's shared parts and builds windows from pages. createWindow hands each page its
 * label, the command-line paths, the bridge and the event bus, then registers the window by label.
 * start queues the handed-over files, builds and shows the main window, ties its closing to
 * quitting and to closing the presentation window, installs the session-end hook and only then
 * announces the files.
 */
#include "host/Host.h"

#include <QCoreApplication>
#include <exception>

#include "host/HostWindow.h"
#include "host/OpenFiles.h"
#include "host/PathText.h"
#include "host/PresentationWindow.h"
#include "host/SessionEnd.h"

namespace plenk {

Host::Host(AppContext context, std::vector<std::filesystem::path> arguments, PageFactory pageFactory)
    : context_(std::move(context)),
      arguments_(std::move(arguments)),
      pageFactory_(std::move(pageFactory)),
      presentation_(std::make_unique<PresentationWindow>(*this)) {
  // bridge_ is declared before presentation_, so it already exists when the presentation window's
  // commands are added.
  for (HostCommand& command : presentation_->commands()) bridge_.addCommand(std::move(command));
}

Host::~Host() = default;

HostWindow* Host::createWindow(const WindowConfig& config) {
  PageContext page;
  page.windowLabel = config.label;
  for (const auto& argument : arguments_) {
    page.arguments << QString::fromStdString(textFromPath(argument));
  }
  page.bridge = &bridge_;
  page.events = &events_;
  QWidget* content = nullptr;
  // A factory that throws counts as one that built no page, so start answers false instead of
  // ending the program.
  try {
    content = pageFactory_ ? pageFactory_(page) : nullptr;
  } catch (const std::exception&) {
    content = nullptr;
  }
  if (!content) return nullptr;
  auto* window = new HostWindow(config, content);
  windows_.add(config.label, window);
  return window;
}

void Host::keepUnsavedWork() {
  for (const QString& label : {kMainWindowLabel, kPresentationWindowLabel}) {
    auto* window = qobject_cast<HostWindow*>(windows_.find(label));
    // Only pages that are CloseGuards are asked; a missing window is skipped.
    if (auto* guard = window ? dynamic_cast<CloseGuard*>(window->page()) : nullptr) guard->keepUnsavedWork();
  }
}

bool Host::start() {
  const std::vector<std::string> handedOver = queueHandedOverFiles(arguments_, pending_);
  mainWindow_.reset(createWindow(context_.mainWindow));
  if (!mainWindow_) return false;
  // The program ends with its main window, whatever other windows are open.
  QObject::connect(mainWindow_.get(), &HostWindow::closed, QCoreApplication::instance(),
                   &QCoreApplication::quit, Qt::QueuedConnection);
  // The presentation window does not outlive the window it presents.
  QObject::connect(mainWindow_.get(), &HostWindow::closed, mainWindow_.get(), [this] { (void)presentation_->close(); });
  mainWindow_->show();
  // A logout or a termination request keeps unsaved work, then ends the program.
  sessionEnd_ = std::make_unique<SessionEnd>([this] { keepUnsavedWork(); });
  announceHandedOverFiles(handedOver, windows_, events_);
  return true;
}

}  // namespace plenk
