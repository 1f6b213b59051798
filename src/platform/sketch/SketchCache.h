#pragma once
// Generated shapes ready to draw, and a cache of them.
//
// A canvas repaints the same scene over and over; generating the rough strokes
// and turning them into QPainterPaths is most of the work of a sketch call.
// The cache keeps the finished paths and pens of each shape, keyed by every
// input that shapes them (operation, geometry, every option), compared exactly.
// Drawing a cached shape issues the very same QPainter calls as drawing a
// freshly generated one, so the pixels are the same.
//
// Shapes are keyed by what shapes them, never by where they stand: the canvas
// generates each shape at its own origin and draws it moved into place, so a
// shape dragged across the scene is generated once.
// Memory stays bounded: entries not used in the last paints go first, and a
// hard ceiling stops caching altogether.

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/BoundedCache.h"
#include "platform/sketch/SketchDrawable.h"
#include "platform/sketch/SketchOptions.h"

class QPainter;

namespace plenk::sketch {

// One set of a generated shape, converted for QPainter.
struct PaintedSet {
  SetKind kind = SetKind::Outline;
  QPainterPath path;
  QPen pen;      // stroked sets
  QBrush brush;  // filled sets
};

// A generated shape as QPainter draws it: its sets in drawing order.
struct PaintedSketch {
  std::vector<PaintedSet> sets;
  std::size_t cost() const;  // path elements held, a measure of memory
};

PaintedSketch paintedSketch(const SketchDrawable& drawable);
// Strokes and fills the sets; leaves the painter's state as it found it.
void drawPainted(QPainter& painter, const PaintedSketch& sketch);

// The exact identity of one sketch call: operation, geometry and options as
// raw bytes. Two calls with equal keys generate equal shapes.
class SketchKey {
 public:
  enum class Op : std::uint8_t { Rectangle, Ellipse, Circle, Polygon, Path, Polyline, Line };

  void begin(Op op, const SketchOptions& o);
  void add(double v);
  void add(std::span<const Point> points);
  void add(std::string_view text);

  std::string_view bytes() const { return bytes_; }

 private:
  void raw(const void* data, std::size_t size);
  std::string bytes_;
};

// Generated shapes by their key. Not thread-safe: QPainterPath fills in lazy
// state of its own while it is drawn, so one path must not be drawn by two
// threads at once; each painting thread (or view) owns its own cache.
class SketchCache {
 public:
  SketchCache();

  // Marks the start of a paint (see BoundedCache).
  void beginPaint() { shapes_.beginPaint(); }
  // The cached shape for the key, or null.
  const PaintedSketch* find(std::string_view key) { return shapes_.find(key); }
  // Stores the shape under the key; returns it (or null when the cache is full).
  const PaintedSketch* insert(std::string_view key, PaintedSketch sketch);
  void clear() { shapes_.clear(); }

  std::size_t size() const { return shapes_.size(); }
  std::size_t cost() const { return shapes_.cost(); }

 private:
  BoundedCache<PaintedSketch> shapes_;
};

}  // namespace plenk::sketch
