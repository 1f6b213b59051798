#pragma once
// Starting the program: shared state, the context built on its own thread, the
// frameless main window, the command-line hand-over, the event loop.

#include "host/Page.h"

namespace plenk {

// Runs the whole application and returns the process exit code. The
// QApplication must already exist (fonts are registered before this call).
int runHost(int argc, char** argv, PageFactory pageFactory);

}  // namespace plenk
