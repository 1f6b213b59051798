/*
 * Picks the diagram and library files out of the command-line arguments and queues them in
 * PendingOpen at start-up. Later it brings the main window forward and emits the open-file event.
 * announceHandedOverFiles takes the list that queueHandedOverFiles returned, so it must run after
 * it.
 */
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
    // An existing folder whose name has the right extension is skipped too.
    if (!pathExists(argument) || isFolder(argument)) continue;
    files.push_back(textFromPath(argument));
  }
  return files;
}

std::vector<std::string> queueHandedOverFiles(const std::vector<std::filesystem::path>& arguments,
                                              PendingOpen& pending) {
  std::vector<std::string> files = filesToOpen(arguments);
  if (!files.empty()) pending.append(files);
  return files;
}

void announceHandedOverFiles(const std::vector<std::string>& files, const WindowRegistry& windows,
                             EventBus& events) {
  if (files.empty()) return;
  if (QWidget* main = windows.find(kMainWindowLabel)) bringToFront(*main);
  events.emitEvent(kEventOpenFile);
}

}  // namespace plenk
