#pragma once
// Reads vector path text (the SVG path syntax) into sub-paths of straight and
// cubic segments: quadratic curves become cubics, elliptical arcs become cubics
// of at most a quarter turn each, after the syntax's radius rules (zero radius:
// a straight line; radii too small to reach the end point: both scaled up by
// the same factor until they just do).

#include <string_view>
#include <vector>

#include "platform/sketch/SketchDrawable.h"

namespace plenk::sketch {

struct PathSegment {
  bool cubic = false;  // false: straight line to `end`
  Point c1, c2;        // controls, when cubic
  Point end;
};

struct SubPath {
  Point start;
  std::vector<PathSegment> segments;
  bool closed = false;  // ended by Z (the closing line is not in `segments`)
};

// Parses `text`; stops quietly at the first malformed command, keeping what came before.
std::vector<SubPath> parsePathData(std::string_view text);

// Appends the cubic segments of an elliptical arc from `from` to `to` (SVG
// endpoint parameters); `rotationDeg` rotates the ellipse's axes.
void appendArc(Point from, double rx, double ry, double rotationDeg, bool largeArc, bool sweep,
               Point to, std::vector<PathSegment>& out);

}  // namespace plenk::sketch
