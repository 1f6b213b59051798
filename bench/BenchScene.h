#pragma once
// Scenes for benchmarks: the same seed always gives the same scene, so runs
// and implementations compare on equal terms.

#include "editor/model/ElementList.h"

namespace plenk::bench {

// `count` elements of every type with the fields the editor writes: shapes,
// notes and images; lines and arrows with bindings and labels; freehand
// strokes (some closed and filled); combined paths with holes; class boxes,
// entities and texts (a tenth of the scene together); a mind map; some
// elements rotated, some grouped. Spread over a square about 220 units per
// element on a side, so density stays alike at every count.
ElementList makeMixedScene(int count, unsigned seed);

// Creates the GUI application (offscreen) if none exists, registers the
// bundled fonts and installs the Qt text measurer, so boxes are sized with the
// real fonts as in the program.
void useRealFonts();

}  // namespace plenk::bench
