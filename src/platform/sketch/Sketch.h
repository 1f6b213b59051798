#pragma once
// The sketch generator: turns geometry plus SketchOptions into the drawing
// operations of a hand-drawn-looking shape.
//
// Promises the scene relies on:
// - deterministic: the same options and geometry give the same operations on
//   every call and every platform (own random sequence from `seed`, own trig);
// - roughness 0 draws on the exact geometry;
// - the dash pattern belongs to outline strokes only, never to fill lines;
// - polygon and path fills use the even-odd rule, so holes stay empty.
//
// Every function has a form that fills a caller's drawable (reusing its
// memory) and one that returns a new drawable.

#include <span>
#include <string_view>

#include "platform/sketch/SketchDrawable.h"
#include "platform/sketch/SketchOptions.h"

namespace plenk::sketch {

// Axis-aligned rectangle; negative width or height are allowed.
void sketchRectangle(double x, double y, double width, double height, const SketchOptions& o,
                     SketchDrawable& out);
// Ellipse centred at (cx, cy) with the given full width and height.
void sketchEllipse(double cx, double cy, double width, double height, const SketchOptions& o,
                   SketchDrawable& out);
// Circle centred at (cx, cy) with the given diameter.
void sketchCircle(double cx, double cy, double diameter, const SketchOptions& o,
                  SketchDrawable& out);
// Polygon through the points, closed automatically.
void sketchPolygon(std::span<const Point> points, const SketchOptions& o, SketchDrawable& out);
// Vector path text (SVG path syntax: M L H V C S Q T A Z, absolute and relative).
// Malformed text draws the commands read before the fault.
void sketchPath(std::string_view pathData, const SketchOptions& o, SketchDrawable& out);
// Open polyline; never filled.
void sketchPolyline(std::span<const Point> points, const SketchOptions& o, SketchDrawable& out);
// One line; never filled.
void sketchLine(double x1, double y1, double x2, double y2, const SketchOptions& o,
                SketchDrawable& out);

SketchDrawable sketchRectangle(double x, double y, double width, double height,
                               const SketchOptions& o);
SketchDrawable sketchEllipse(double cx, double cy, double width, double height,
                             const SketchOptions& o);
SketchDrawable sketchCircle(double cx, double cy, double diameter, const SketchOptions& o);
SketchDrawable sketchPolygon(std::span<const Point> points, const SketchOptions& o);
SketchDrawable sketchPath(std::string_view pathData, const SketchOptions& o);
SketchDrawable sketchPolyline(std::span<const Point> points, const SketchOptions& o);
SketchDrawable sketchLine(double x1, double y1, double x2, double y2, const SketchOptions& o);

}  // namespace plenk::sketch
