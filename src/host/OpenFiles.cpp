#include "host/OpenFiles.h"

#include "host/EventBus.h"
#include "host/HostWindow.h"
#include "host/PathText.h"
#include "host/PendingOpen.h"
#include "host/WindowRegistry.h"

namespace plenk {

std::vector<std::string> filesToOpen(const std::vector<std::filesystem::path>& arguments) {
  std::vector<std::string> files;
  for (const auto& argument : arguments) {
    if (!isDiagramPath(argument) && !isLibraryPath(argument)) continue;
    if (!pathExists(argument) || isFolder(argument)) continue;
    files.push_back(textFromPath(argument));
  }
  return files;
}

void handOverFiles(const std::vector<std::filesystem::path>& arguments, PendingOpen& pending,
                   const WindowRegistry& windows, EventBus& events) {
  const auto files = filesToOpen(arguments);
  if (files.empty()) return;
  pending.append(files);
  if (QWidget* main = windows.find(kMainWindowLabel)) bringToFront(*main);
  events.emitEvent(kEventOpenFile);
}

}  // namespace plenk
