#pragma once
// Geometry of mind-map nodes: the rounded box of the central idea and the
// tapering ribbon that joins a branch node to its parent.

#include <array>
#include <string>
#include <vector>

#include <QPainterPath>

#include "editor/model/Geometry.h"

namespace plenk {

struct BranchRibbon {
  std::vector<Point> polygon;       // left edge, then right edge reversed
  std::array<Point, 2> underline;   // along the child's bottom edge, from the parent's side
  double startWidth = 0;
  double endWidth = 0;
};

// The ribbon from the parent's box to the child's box for a child at `level`.
// From the central idea it leaves the box's border towards the child; from a
// branch node it leaves that node's bottom corner on the child's side.
BranchRibbon branchRibbon(const Rect& parent, const Rect& child, bool parentIsRoot, double level);

// The corner radius of the central idea's box.
double rootCornerRadius(double width, double height);
// A rectangle with round corners of radius r, clockwise from (x + r, y).
QPainterPath roundedBoxPath(const Rect& box, double radius);

}  // namespace plenk
