#pragma once
// Boolean operations on polygon areas: union, intersection, difference and
// exclusive-or. Each operand is a set of rings filled by the even-odd rule (a
// ring inside another makes a hole, separate rings all count). The result is a
// set of polygons, each an outer ring with its holes.
//
// Coordinates are doubles; the work is done on integers (see kClipScale), so
// results lie on a grid of 1/kClipScale units. Operands with coordinates that
// are not finite or lie too far apart are refused, never clipped wrongly.

#include <cstdint>
#include <vector>

namespace plenk {

struct ClipPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const ClipPoint&, const ClipPoint&) = default;
};

// A ring: its last point joins its first whether or not it repeats it.
using ClipRing = std::vector<ClipPoint>;
// One operand: rings under the even-odd rule.
using ClipShape = std::vector<ClipRing>;

enum class ClipOperation : std::uint8_t { Union, Intersection, Difference, Xor };

struct ClipPolygon {
  ClipRing outer;  // closed: the first point is repeated at the end
  std::vector<ClipRing> holes;  // each closed, lying inside outer
};

enum class ClipStatus : std::uint8_t {
  Ok,
  // A coordinate is NaN or infinite, or the operands span more than
  // kClipMaxSpan units: nothing was computed.
  BadCoordinates,
  // The clipper itself gave up (it reports this for degenerate input only).
  Failed,
};

struct ClipResult {
  ClipStatus status = ClipStatus::Ok;
  std::vector<ClipPolygon> polygons;

  bool ok() const noexcept { return status == ClipStatus::Ok; }
};

// Integer grid steps per unit.
inline constexpr double kClipScale = 65536.0;
// The largest distance of any point from the middle of all operands' extent.
// Times kClipScale it stays well inside the clipper's 62-bit coordinate range.
inline constexpr double kClipMaxSpan = 1e13;

// Applies op across the operands in order: the first is the subject (for
// Difference, the others are cut out of it; for Xor, the result covers what an
// odd number of operands cover). A single operand yields its own even-odd
// area; no operands yield nothing. Rings with fewer than 3 points are ignored.
//
// Polygons come in the clipper's order; holes follow their outer ring, and an
// island inside a hole is a polygon of its own.
ClipResult clipShapes(const std::vector<ClipShape>& operands, ClipOperation op);

}  // namespace plenk
