#pragma once
// Plenk is a windowed program; on Windows it has no console of its own, so
// text for the terminal it was started from needs that terminal attached.

namespace plenk {

// Sends standard output to the console of the process that started this one,
// when there is one and standard output goes nowhere yet. Elsewhere a no-op.
void attachParentConsole();

}  // namespace plenk
