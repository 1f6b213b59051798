#include "platform/clip/PolygonClip.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace plenk {

namespace {

namespace cl = ClipperLib;

// The operands are moved so that the middle of their extent sits at the
// integer origin: shapes far out in the scene keep the clipper on its fast
// 64-bit path, and whole-number input survives the round trip exactly.
struct Grid {
  double originX = 0;
  double originY = 0;
};

bool makeGrid(const std::vector<ClipShape>& operands, Grid& grid) {
  double minX = std::numeric_limits<double>::infinity();
  double minY = minX;
  double maxX = -minX;
  double maxY = -minX;
  for (const ClipShape& shape : operands) {
    for (const ClipRing& ring : shape) {
      for (const ClipPoint& p : ring) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
      }
    }
  }
  if (minX > maxX) return true;  // no points at all
  // Halves first: the sum of two huge coordinates would overflow.
  grid.originX = std::round(minX / 2 + maxX / 2);
  grid.originY = std::round(minY / 2 + maxY / 2);
  const double reach = std::max({maxX - grid.originX, grid.originX - minX, maxY - grid.originY,
                                 grid.originY - minY});
  return reach <= kClipMaxSpan;
}

cl::Paths toPaths(const ClipShape& shape, const Grid& grid) {
  cl::Paths paths;
  paths.reserve(shape.size());
  for (const ClipRing& ring : shape) {
    if (ring.size() < 3) continue;
    cl::Path path;
    path.reserve(ring.size());
    for (const ClipPoint& p : ring) {
      path.emplace_back(std::llround((p.x - grid.originX) * kClipScale),
                        std::llround((p.y - grid.originY) * kClipScale));
    }
    paths.push_back(std::move(path));
  }
  return paths;
}

ClipRing toRing(const cl::Path& path, const Grid& grid) {
  ClipRing ring;
  ring.reserve(path.size() + 1);
  for (const cl::IntPoint& p : path) {
    ring.push_back({static_cast<double>(p.X) / kClipScale + grid.originX,
                    static_cast<double>(p.Y) / kClipScale + grid.originY});
  }
  if (!ring.empty()) ring.push_back(ring.front());
  return ring;
}

// Outer rings with their holes; an island inside a hole starts a polygon of
// its own, after the polygon whose hole holds it.
void collectPolygons(const cl::PolyNode& parent, const Grid& grid, std::vector<ClipPolygon>& out) {
  for (const cl::PolyNode* outer : parent.Childs) {
    ClipPolygon polygon;
    polygon.outer = toRing(outer->Contour, grid);
    for (const cl::PolyNode* hole : outer->Childs) polygon.holes.push_back(toRing(hole->Contour, grid));
    out.push_back(std::move(polygon));
    for (const cl::PolyNode* hole : outer->Childs) collectPolygons(*hole, grid, out);
  }
}

cl::ClipType clipType(ClipOperation op) {
  switch (op) {
    case ClipOperation::Union: return cl::ctUnion;
    case ClipOperation::Intersection: return cl::ctIntersection;
    case ClipOperation::Difference: return cl::ctDifference;
    case ClipOperation::Xor: return cl::ctXor;
  }
  return cl::ctUnion;
}

}  // namespace

ClipResult clipShapes(const std::vector<ClipShape>& operands, ClipOperation op) {
  ClipResult result;
  if (operands.empty()) return result;
  Grid grid;
  if (!makeGrid(operands, grid)) {
    result.status = ClipStatus::BadCoordinates;
    return result;
  }

  // Every operand enters as a clip operand filled even-odd, so each keeps its
  // own even-odd area. The running result is a clipper output (no overlaps),
  // for which even-odd and non-zero agree. The operation is associative, so
  // folding it operand by operand gives the area the whole list asks for.
  try {
    cl::PolyTree tree;
    if (operands.size() == 1) {
      cl::Clipper clipper;
      clipper.AddPaths(toPaths(operands[0], grid), cl::ptSubject, true);
      if (!clipper.Execute(cl::ctUnion, tree, cl::pftEvenOdd, cl::pftEvenOdd)) {
        result.status = ClipStatus::Failed;
        return result;
      }
    } else {
      const cl::ClipType type = clipType(op);
      cl::Paths running = toPaths(operands[0], grid);
      for (std::size_t i = 1; i < operands.size(); ++i) {
        cl::Clipper clipper;
        clipper.AddPaths(running, cl::ptSubject, true);
        clipper.AddPaths(toPaths(operands[i], grid), cl::ptClip, true);
        const bool last = i + 1 == operands.size();
        const bool done = last ? clipper.Execute(type, tree, cl::pftEvenOdd, cl::pftEvenOdd)
                               : clipper.Execute(type, running, cl::pftEvenOdd, cl::pftEvenOdd);
        if (!done) {
          result.status = ClipStatus::Failed;
          return result;
        }
      }
    }
    collectPolygons(tree, grid, result.polygons);
  } catch (const std::exception&) {
    // The clipper throws only for coordinates beyond its range, which the
    // grid check above already refuses; report rather than trust that.
    result.status = ClipStatus::Failed;
    result.polygons.clear();
  }
  return result;
}

}  // namespace plenk
