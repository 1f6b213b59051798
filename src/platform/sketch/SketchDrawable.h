#pragma once
// What the generator produces for one shape: plain drawing operations in world
// coordinates, grouped in sets that say how to draw them. No Qt here; the
// drawer (SketchDrawer.h) turns a SketchDrawable into QPainter calls.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plenk::sketch {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

enum class OpKind : std::uint8_t {
  Move,   // start a new sub-path at a
  Line,   // straight line to a
  Cubic,  // cubic Bezier with controls a, b ending at c
  Dot,    // a filled ellipse centred at a with radii b.x, b.y (FillDots sets only)
};

struct Op {
  OpKind kind = OpKind::Move;
  Point a, b, c;
  friend bool operator==(const Op&, const Op&) = default;
};

enum class SetKind : std::uint8_t {
  Outline,      // stroked: stroke colour, stroke width, dash pattern
  FillStrokes,  // stroked: fill colour, fill weight, never dashed
  FillArea,     // filled: fill colour, even-odd rule
  FillDots,     // filled dots: fill colour
};

// A run of ops [begin, end) of one kind.
struct OpSet {
  SetKind kind = SetKind::Outline;
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  friend bool operator==(const OpSet&, const OpSet&) = default;
};

struct SketchDrawable {
  std::vector<Op> ops;
  // Fill first, outline last: drawn in this order. At most one fill set and one
  // outline set, kept inline so generating a shape allocates only `ops`.
  OpSet setStore[2];
  std::uint8_t setCount = 0;

  // Style, copied from the options.
  std::string strokeColor;
  double strokeWidth = 1.0;
  std::vector<double> dashPattern;
  std::string fillColor;
  double fillWeight = 0.5;

  std::span<const OpSet> sets() const { return {setStore, setCount}; }
  std::span<const Op> opsOf(const OpSet& set) const {
    return std::span<const Op>(ops).subspan(set.begin, set.end - set.begin);
  }
  friend bool operator==(const SketchDrawable& l, const SketchDrawable& r) {
    return l.ops == r.ops && l.sets().size() == r.sets().size() &&
           std::equal(l.sets().begin(), l.sets().end(), r.sets().begin()) &&
           l.strokeColor == r.strokeColor && l.strokeWidth == r.strokeWidth &&
           l.dashPattern == r.dashPattern && l.fillColor == r.fillColor &&
           l.fillWeight == r.fillWeight;
  }
};

}  // namespace plenk::sketch
