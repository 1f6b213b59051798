#pragma once
// Extents, rotation frames and hit tests of elements. Everything here is a
// pure function of its arguments: no state, no caching of results.
//
// Angles are radians, positive clockwise on screen (y grows downwards); an
// element turns about the centre of its unrotated bounds. Tolerances are in
// scene units (callers divide screen pixels by the zoom).
//
// Elements may hold anything a file can hold: a field of the wrong type reads
// as its default, so every function here is total.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/ElementList.h"
#include "editor/model/Point.h"

namespace plenk {

// An axis-aligned box by its extremes.
struct Bounds {
  double minX = 0;
  double minY = 0;
  double maxX = 0;
  double maxY = 0;

  double width() const noexcept { return maxX - minX; }
  double height() const noexcept { return maxY - minY; }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

// An axis-aligned box by its top-left corner and size.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  friend bool operator==(const Rect&, const Rect&) = default;
};

// A rectangle of a picture or surface in device pixels.
struct DeviceRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const DeviceRect&, const DeviceRect&) = default;
};

inline constexpr double kRotationSnapStep = 0.26179938779914941;  // pi/12, 15 degrees
inline constexpr double kClosedStrokeGapShare = 0.25;
inline constexpr double kClosedStrokeGapMin = 16;
inline constexpr double kClosedStrokeFullness = 0.15;

Rect toRect(const Bounds& b) noexcept;
Bounds toBounds(const Rect& r) noexcept;

// The extent ignoring rotation. Class, entity and mind-node boxes take their
// size from their content, never from the stored `width` and `height`.
Bounds elementBounds(const Element& element);
// Bounds turned by angle about their centre, and the box around the result.
Bounds rotatedBounds(const Bounds& bounds, double angle) noexcept;
// The box enclosing the element after its rotation.
Bounds rotatedBounds(const Element& element);
// The box enclosing every element's rotated bounds; none for no elements.
std::optional<Rect> sceneBounds(std::span<const Element> elements);
std::optional<Rect> sceneBounds(const ElementList& elements);
inline std::optional<Rect> sceneBounds(const std::vector<Element>& elements) {
  return sceneBounds(std::span<const Element>(elements));
}
// The same, with a large scene split over every core: for a scene seen for
// the first time (fitting the view to a document just opened), whose texts
// are all still to be measured. Joins exactly as one pass does.
std::optional<Rect> sceneBoundsOnAllCores(std::span<const Element> elements);
// Measures every element once, on every core (its texts, its box), so that
// measuring it again finds the results kept: for a document just read, on
// the thread that read it, before the window fits and paints it.
void measureAhead(std::span<const Element> elements);

Point boundsCenter(const Bounds& b) noexcept;
// Top-left, top-right, bottom-right, bottom-left, turned by angle about the centre.
std::array<Point, 4> boundsCorners(const Bounds& b, double angle = 0) noexcept;

// p turned by angle about centre; angle 0 returns p unchanged.
Point rotatePoint(Point p, Point centre, double angle) noexcept;
// p turned by minus angle about the centre of b: p in the element's unrotated frame.
Point unrotatePoint(Point p, const Bounds& b, double angle) noexcept;

// The nearest multiple of pi/12 (halves upwards).
double snapAngle(double angle) noexcept;
// The same angle in [0, 2 pi).
double normalizeAngle(double angle) noexcept;

// True when the scene point hits the element within the tolerance.
bool hitTest(const Element& element, Point p, double tolerance);
// The index of the topmost element (last in list order) that hitTest accepts.
std::optional<std::size_t> topmostHit(std::span<const Element> elements, Point p, double tolerance);
std::optional<std::size_t> topmostHit(const ElementList& elements, Point p, double tolerance);
inline std::optional<std::size_t> topmostHit(const std::vector<Element>& elements, Point p, double tolerance) {
  return topmostHit(std::span<const Element>(elements), p, tolerance);
}

// True when every coordinate of the box is finite.
bool isFinite(const Bounds& b) noexcept;

// minX - m <= x <= maxX + m and likewise for y.
bool pointInBounds(Point p, const Bounds& b, double margin = 0) noexcept;
// True when the element's rotated bounds overlap the box; touching counts.
bool intersectsRect(const Element& element, const Bounds& selection);
// The box spanned by two corners given in any order.
Bounds selectionBounds(Point a, Point b) noexcept;

// Shortest distance from p to the segment ab (to a when a == b).
double distanceToSegment(Point p, Point a, Point b) noexcept;
// Even-odd rule over a closed ring of absolute points.
bool pointInPolygon(Point p, std::span<const Point> ring) noexcept;
// Absolute shoelace area of a ring.
double polygonArea(std::span<const Point> ring) noexcept;

// A freehand stroke drawn as a loop: ends close together, enclosing real area.
bool isClosedStroke(const Element& element);
// A closed stroke with a fill colour and a fill style other than `none`.
bool isFilledStroke(const Element& element);

// The `points` translated by (`x`, `y`).
std::vector<Point> absolutePoints(const Element& element);
// The line's points in the scene where they show: lines turn through their
// angle like every element, so point handles are drawn and picked here.
std::vector<Point> shownLinePoints(const Element& line);

// Points are stored in the element's own unturned frame (relative to x, y)
// and shown turned by its angle about the centre of its unrotated bounds.
// The scene point p taken into that frame (absolute, not relative to x, y),
// about the element's current centre; p itself when it is not turned.
Point toElementFrame(const Element& element, Point p);
// Editing the points of a turned line or stroke moves the centre it turns
// about from `before` to `after`, which would carry every other point along
// on screen. This is how far its (x, y) must move so that each point whose
// offset was left alone shows where it did; nothing when not turned.
Point turnedCentreShift(Point before, Point after, double angle) noexcept;
// The edited record with that shift applied, measured from its own bounds;
// the very same record when nothing needs to move.
Element keepPointsInPlace(const Element& edited, Point centreBefore);

}  // namespace plenk
