#pragma once
// What dragging the handles of a selection does: resizing, rotating and
// editing the points of a single line or arrow. Pure functions; the canvas
// stores their results and re-routes bound connectors afterwards.

#include <optional>
#include <string>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/ElementList.h"
#include "editor/model/Geometry.h"
#include "editor/model/Point.h"
#include "editor/model/SelectionFrame.h"

namespace plenk {

// A frame never shrinks below this many scene units on an axis while resized.
inline constexpr double kMinResizeExtent = 5;
// An interior point whose two segments turn by less than this sine is dropped.
inline constexpr double kRedundantPointSine = 0.14;

// Held by the canvas from pointer-down to release.
struct ResizeGesture {
  std::string dir;  // the handle's direction name
  Rect oldBounds;   // the frame's bounds at pointer-down
  double angle = 0;
  Point pivot;
  std::vector<Element> snapshot;  // the selected elements at pointer-down
};

struct RotateGesture {
  Point pivot;
  double grabAngle = 0;  // radians, of the pointer seen from the pivot at pointer-down
  bool single = false;   // exactly one element selected
  std::vector<Element> snapshot;
};

ResizeGesture startResize(const SelectionFrame& frame, std::string dir, std::vector<Element> selected);
RotateGesture startRotate(const SelectionFrame& frame, Point pointer, std::vector<Element> selected);

// The snapshot elements rebuilt for the pointer at p; other records are shared.
ElementList resizeSelection(const ElementList& elements, const ResizeGesture& gesture, Point p);
// The turn for the pointer at p: its angle about the pivot minus the grab
// angle; with `snap`, the single element's resulting angle (or, for several,
// the turn itself) snapped to 15 degrees.
double rotationDelta(const RotateGesture& gesture, Point p, bool snap);
// The snapshot elements turned by delta about the gesture's pivot.
ElementList rotateSelection(const ElementList& elements, const RotateGesture& gesture, double delta);

// The index of the first point of the line (where it shows) within `radius` of p.
std::optional<int> findLinePoint(const Element& line, Point p, double radius);

struct SegmentMidpoint {
  int insertAt = 0;  // the index the new point takes (the segment's second point's)
  Point point;       // the midpoint, absolute, in the line's own unturned frame
};
// The first segment whose midpoint shows within `radius` of p; `point` is that
// midpoint among the stored points, so inserting it keeps the line's shape.
std::optional<SegmentMidpoint> findSegmentMidpoint(const Element& line, Point p, double radius);
// The line with a new point taking index `index`, at p in the line's own
// unturned frame (absolute, like `SegmentMidpoint::point`); every other point
// still shows where it did.
Element insertLinePoint(const Element& line, int index, Point p);
// The line without point `index`, every other point still showing where it
// did; unchanged for an index outside its points.
Element removeLinePoint(const Element& line, int index);
// Whether interior point `index` runs on in (nearly) the same direction, or
// sits on a neighbour, so that it may be dropped.
bool isRedundantPoint(const Element& line, int index);

}  // namespace plenk
