/*
 * Keeps the painter's three process-wide switches in atomics that setPaintTuning writes and
 * paintTuning reads back together; clearPaintCaches empties the calling thread's RenderCaches and
 * the shaped-line store.
 */
#include "editor/render/PaintTuning.h"

#include <atomic>

#include "editor/render/RenderCaches.h"

namespace plenk {
namespace {

std::atomic<bool> cachesOn{true};
std::atomic<bool> cullingOn{true};
std::atomic<bool> leanStateOn{true};

}  // namespace

void setPaintTuning(const PaintTuning& tuning) {
  // Relaxed stores: a paint running meanwhile may see some switches old and some new.
  cachesOn.store(tuning.caches, std::memory_order_relaxed);
  cullingOn.store(tuning.culling, std::memory_order_relaxed);
  leanStateOn.store(tuning.leanState, std::memory_order_relaxed);
}

PaintTuning paintTuning() {
  return {cachesOn.load(std::memory_order_relaxed), cullingOn.load(std::memory_order_relaxed),
          leanStateOn.load(std::memory_order_relaxed)};
}

void clearPaintCaches() {
  RenderCaches::forThisThread().clear();
  forgetLineShapes();
}

}  // namespace plenk
