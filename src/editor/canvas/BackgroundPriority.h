#pragma once
// Lowering the calling thread below the UI thread, for background painting.

namespace plenk {

// The calling thread yields to normal threads when both want the processor,
// but is never starved by them: on Linux a nice level of 10 for this thread
// alone, on Windows the below-normal thread priority.
void lowerCurrentThreadPriority();

// The calling thread runs only when nothing else wants the processor: for
// work that merely refines what is already right, such as measuring the
// rest of a huge scene. Threads it starts inherit this.
void idleCurrentThreadPriority();

}  // namespace plenk
