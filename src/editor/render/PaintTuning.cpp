#include "editor/render/PaintTuning.h"

#include <atomic>

#include "platform/sketch/SketchCache.h"

namespace plenk {
namespace {

std::atomic<bool> cullingOn{true};
std::atomic<bool> leanStateOn{true};

}  // namespace

void setPaintTuning(const PaintTuning& tuning) {
  sketch::SketchCache::setEnabled(tuning.sketchCache);
  cullingOn.store(tuning.culling, std::memory_order_relaxed);
  leanStateOn.store(tuning.leanState, std::memory_order_relaxed);
}

PaintTuning paintTuning() {
  return {sketch::SketchCache::enabled(), cullingOn.load(std::memory_order_relaxed),
          leanStateOn.load(std::memory_order_relaxed)};
}

void clearPaintCaches() { sketch::SketchCache::local().clear(); }

}  // namespace plenk
