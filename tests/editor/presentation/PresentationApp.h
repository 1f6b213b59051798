#pragma once
// Presentation tests share the widget tests' application, and wait for the
// event bus to deliver what was emitted so far.

#include "../shell/WidgetsApp.h"
#include "host/EventBus.h"

namespace plenk::testing {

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
