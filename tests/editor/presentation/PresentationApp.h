#pragma once
// Presentation tests share one widgets application, and wait for the event
// bus to deliver what was emitted so far.

#include <QApplication>

#include "host/EventBus.h"

namespace plenk::testing {

inline QApplication& presentationApp() {
  static int argc = 1;
  static char name[] = "presentation_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Everything emitted before this call (and whatever its listeners emitted
// while it was delivered) has reached its listeners.
inline void drain(EventBus& bus) {
  for (int round = 0; round < 4; ++round) {
    bool done = false;
    bus.emitEvent("test://drain", Json(), {}, [&] { done = true; });
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace plenk::testing
