#pragma once
// Files handed over on the command line: picked up once at start-up, queued in
// PendingOpen and announced with the open-file event, so the editor finds them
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

// The start-up hook: queues the files, brings the main window forward and
// emits the open-file event. Without files it changes nothing.
void handOverFiles(const std::vector<std::filesystem::path>& arguments, PendingOpen& pending,
                   const WindowRegistry& windows, EventBus& events);

}  // namespace plenk
