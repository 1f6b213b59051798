#pragma once
// Files handed over on the command line: picked up once at start-up, queued in
// PendingOpen before the window is built and announced with the open-file event, so the editor finds them
// whether it listens already or asks later.

#include <filesystem>
#include <string>
#include <vector>

namespace plenk {

class EventBus;
class PendingOpen;
class WindowRegistry;

// The arguments that name an existing document or library file, as text, in
// their order; everything else is ignored. Relative paths stay relative.
std::vector<std::string> filesToOpen(const std::vector<std::filesystem::path>& arguments);

// The start-up hook, before the window is built: queues the files, so that
// the page takes them while it is built and reads them meanwhile. Answers
// the files queued.
std::vector<std::string> queueHandedOverFiles(const std::vector<std::filesystem::path>& arguments,
                                              PendingOpen& pending);
// Once the main window shows: brings it forward and emits the open-file
// event for the files queued. Without files it changes nothing.
void announceHandedOverFiles(const std::vector<std::string>& files, const WindowRegistry& windows,
                             EventBus& events);

}  // namespace plenk
