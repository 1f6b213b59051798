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
// Each thread has its own cache: QPainterPath fills in lazy state of its own
// while it is drawn, so one path must not be drawn by two threads at once.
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
#include <unordered_map>
#include <vector>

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

class SketchCache {
 public:
  // The calling thread's cache.
  static SketchCache& local();

  // Switches caching on or off for every thread (on by default). Off, every
  // call generates its shape anew.
  static void setEnabled(bool enabled);
  static bool enabled();

  // Marks the start of a paint: entries unused for the last few paints are
  // dropped when the cache holds more than its budget.
  void beginPaint();
  // The cached shape for the key, or null.
  const PaintedSketch* find(std::string_view key);
  // Stores the shape under the key; returns it (or null when the cache is full).
  const PaintedSketch* insert(std::string_view key, PaintedSketch sketch);
  void clear();

  std::size_t size() const { return entries_.size(); }
  std::size_t cost() const { return cost_; }

 private:
  struct Entry {
    PaintedSketch sketch;
    std::size_t cost = 0;
    std::uint64_t lastPaint = 0;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  void evictUnused(std::uint64_t olderThan);

  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> entries_;
  std::size_t cost_ = 0;
  std::uint64_t paint_ = 0;
};

}  // namespace plenk::sketch
