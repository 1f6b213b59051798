#include "platform/sketch/SketchCache.h"

#include <QPainter>
#include <atomic>
#include <cstring>

#include "platform/sketch/SketchDrawer.h"

namespace plenk::sketch {
namespace {

// Path elements (24 bytes each) the cache keeps across paints: a few tens of
// megabytes, enough for the shapes of a scene of tens of thousands of elements.
constexpr std::size_t kBudget = 4'000'000;
// Within one paint nothing is dropped, but beyond this nothing more is kept.
constexpr std::size_t kCeiling = 3 * kBudget;

std::atomic<bool> cacheEnabled{true};

}  // namespace

std::size_t PaintedSketch::cost() const {
  std::size_t n = 1;
  for (const PaintedSet& set : sets) n += static_cast<std::size_t>(set.path.elementCount()) + 1;
  return n;
}

PaintedSketch paintedSketch(const SketchDrawable& d) {
  PaintedSketch out;
  out.sets.reserve(d.sets().size());
  for (const OpSet& set : d.sets()) {
    PaintedSet& painted = out.sets.emplace_back();
    painted.kind = set.kind;
    painted.path = sketchPainterPath(d, set);
    switch (set.kind) {
      case SetKind::Outline:
      case SetKind::FillStrokes:
        painted.pen = sketchPen(d, set.kind);
        break;
      case SetKind::FillArea:
        painted.brush = QBrush(sketchFillColor(d));
        break;
      case SetKind::FillDots:
        // Dots may touch; non-zero keeps overlapping dots solid.
        painted.path.setFillRule(Qt::WindingFill);
        painted.brush = QBrush(sketchFillColor(d));
        break;
    }
  }
  return out;
}

void drawPainted(QPainter& painter, const PaintedSketch& sketch) {
  // strokePath and fillPath take their pen and brush as arguments and leave
  // the painter's own untouched, so no state needs saving here.
  for (const PaintedSet& set : sketch.sets) {
    if (set.kind == SetKind::Outline || set.kind == SetKind::FillStrokes) painter.strokePath(set.path, set.pen);
    else painter.fillPath(set.path, set.brush);
  }
}

void SketchKey::raw(const void* data, std::size_t size) {
  bytes_.append(static_cast<const char*>(data), size);
}

void SketchKey::begin(Op op, const SketchOptions& o) {
  bytes_.clear();
  bytes_.push_back(static_cast<char>(op));
  raw(&o.seed, sizeof o.seed);
  add(o.roughness);
  add(o.strokeWidth);
  add(o.fillWeight);
  add(o.hachureAngle);
  add(o.hachureGap);
  add(o.bowing);
  bytes_.push_back(static_cast<char>(o.fillStyle));
  bytes_.push_back(o.doubleStroke ? 1 : 0);
  add(o.strokeColor);
  add(o.fillColor);
  const auto dashes = static_cast<std::uint32_t>(o.dashPattern.size());
  raw(&dashes, sizeof dashes);
  for (double v : o.dashPattern) add(v);
}

void SketchKey::add(double v) { raw(&v, sizeof v); }

void SketchKey::add(std::span<const Point> points) {
  const auto n = static_cast<std::uint32_t>(points.size());
  raw(&n, sizeof n);
  if (!points.empty()) raw(points.data(), points.size_bytes());
}

void SketchKey::add(std::string_view text) {
  // Length first, so "ab" + "c" and "a" + "bc" differ.
  const auto n = static_cast<std::uint32_t>(text.size());
  raw(&n, sizeof n);
  bytes_.append(text);
}

SketchCache& SketchCache::local() {
  thread_local SketchCache cache;
  return cache;
}

void SketchCache::setEnabled(bool enabled) { cacheEnabled.store(enabled, std::memory_order_relaxed); }
bool SketchCache::enabled() { return cacheEnabled.load(std::memory_order_relaxed); }

void SketchCache::beginPaint() {
  ++paint_;
  // Shapes not drawn in the last two paints are what a changed scene left behind.
  if (cost_ > kBudget && paint_ > 2) evictUnused(paint_ - 2);
}

const PaintedSketch* SketchCache::find(std::string_view key) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.lastPaint = paint_;
  return &it->second.sketch;
}

const PaintedSketch* SketchCache::insert(std::string_view key, PaintedSketch sketch) {
  const std::size_t cost = sketch.cost() + key.size() / 16 + 4;
  if (cost_ + cost > kCeiling) return nullptr;
  auto [it, added] = entries_.try_emplace(std::string(key));
  if (!added) cost_ -= it->second.cost;
  it->second = Entry{std::move(sketch), cost, paint_};
  cost_ += cost;
  return &it->second.sketch;
}

void SketchCache::evictUnused(std::uint64_t olderThan) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastPaint < olderThan) {
      cost_ -= it->second.cost;
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void SketchCache::clear() {
  entries_.clear();
  cost_ = 0;
}

}  // namespace plenk::sketch
