#include "app/ParentConsole.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#endif

namespace plenk {

void attachParentConsole() {
#ifdef _WIN32
  // Output redirected to a file or pipe already has somewhere to go.
  const HANDLE current = GetStdHandle(STD_OUTPUT_HANDLE);
  if (current != nullptr && current != INVALID_HANDLE_VALUE) return;
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    FILE* ignored = nullptr;
    freopen_s(&ignored, "CONOUT$", "w", stdout);
  }
#endif
}

}  // namespace plenk
