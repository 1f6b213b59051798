#pragma once
// Switches for the painter's shortcuts, for tests and benchmarks: each one
// must leave every painted pixel as it is, and turning them off is how that
// is checked. Process-wide; the program never changes them.

namespace plenk {

struct PaintTuning {
  // Keep generated sketch shapes and wrapped notes between paints.
  bool caches = true;
  // Skip elements whose painted extent lies wholly outside the surface.
  bool culling = true;
  // Set and reset only opacity and rotation around each element instead of
  // saving and restoring the whole painter state.
  bool leanState = true;
};

void setPaintTuning(const PaintTuning& tuning);
PaintTuning paintTuning();

// Forgets everything the calling thread's own caches keep.
void clearPaintCaches();

}  // namespace plenk
