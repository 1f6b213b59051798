#pragma once
// A start-up measurement: with PLENK_STARTUP_PROBE=1 in the environment the
// program prints "first-frame <milliseconds>" on stderr as soon as the
// first exact frame showing the handed-over document (or the empty scene,
// when none was given) has been painted, counted from the process's
// creation, and then ends.

namespace plenk {

class MainView;

bool startupProbeRequested();
void installStartupProbe(MainView& view);

}  // namespace plenk
