#pragma once
// The freehand outliner: turns pointer samples with pressures into
// one polygon that outlines a stroke of varying width. Standard library only.
//
// Meaning of the options:
// - size: the stroke's width at pressure 0.5;
// - thinning: how pressure changes the width: width = size x (1 + thinning x (2p - 1)),
//   so at thinning 0.6 it runs 0.4 x size (p 0), size (p 0.5), 1.6 x size (p 1);
// - smoothing: outline points closer than size x smoothing to the last kept one
//   on their side are skipped;
// - streamline: each sample is taken t = 0.15 + 0.85 x (1 - streamline) of the way
//   from the previous steadied point towards it (0.575 at streamline 0.5);
// - simulatePressure: ignore the given pressures and derive them from drawing
//   speed: the longer the step between samples relative to size, the thinner.
// Both ends are capped round, never tapered, and the last sample is not
// treated as final: the stroke ends at the last steadied point. An empty input
// gives an empty polygon; a single point (or samples that never move) a dot.

#include <span>
#include <vector>

namespace plenk::freehand {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct StrokeSample {
  double x = 0;
  double y = 0;
  double pressure = 0.5;
};

struct FreehandOptions {
  double size = 16;
  double thinning = 0.5;
  double smoothing = 0.5;
  double streamline = 0.5;
  bool simulatePressure = true;
};

// Fills `outline` (cleared first) with the polygon, reusing its memory.
void freehandOutline(std::span<const StrokeSample> samples, const FreehandOptions& options,
                     std::vector<Point>& outline);
std::vector<Point> freehandOutline(std::span<const StrokeSample> samples,
                                   const FreehandOptions& options);

// The stroke width the outliner uses at a pressure (0..1, clamped).
double strokeWidthAt(double pressure, const FreehandOptions& options);

}  // namespace plenk::freehand
