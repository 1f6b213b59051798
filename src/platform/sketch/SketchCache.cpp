#include "platform/sketch/SketchCache.h"

#include <QPainter>

#include "platform/sketch/BandedPaint.h"
#include "platform/sketch/SketchDrawer.h"

namespace plenk::sketch {
namespace {

// Path elements (24 bytes each) the cache keeps across paints: a few tens of
// megabytes, enough for the shapes of a scene of tens of thousands of elements.
constexpr std::size_t kBudget = 4'000'000;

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
    if (set.kind == SetKind::Outline || set.kind == SetKind::FillStrokes) strokePathInBands(painter, set.path, set.pen);
    else fillPathInBands(painter, set.path, set.brush);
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

SketchCache::SketchCache() : shapes_(kBudget) {}

const PaintedSketch* SketchCache::insert(std::string_view key, PaintedSketch sketch) {
  const std::size_t cost = sketch.cost();
  return shapes_.insert(key, std::move(sketch), cost);
}

}  // namespace plenk::sketch
