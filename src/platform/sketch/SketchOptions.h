#pragma once
// The options of one sketch call: what the scene painter derives from
// an element's style fields, plus the few drawing parameters that belong to
// the renderer alone (with the defaults that give Plenk's look).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/PaintedColour.h"

namespace plenk::sketch {

enum class FillStyle : std::uint8_t {
  Hachure,     // one set of parallel sketched hatch lines
  CrossHatch,  // two crossing sets
  Dots,        // a pattern of small dots
  Solid,       // a flat fill
};

// Reads `hachure`, `cross-hatch`, `dots`, `solid`; anything else reads as hachure.
FillStyle fillStyleFromName(std::string_view name);

struct SketchOptions {
  // Starts the pseudo-random sequence; equal seed and geometry give equal strokes.
  std::uint32_t seed = 1;
  // 0 draws on the exact geometry; 1 a careful hand sketch, 2 a hasty one.
  double roughness = 1.0;
  // "#rrggbb" (or any colour text the drawer understands). Empty, "none" or
  // "transparent" draws no outline at all (a fill-only shape).
  std::string strokeColor = "#000000";
  double strokeWidth = 1.0;
  // Dash and gap lengths in world units for outline strokes; empty = solid.
  std::vector<double> dashPattern;

  // Fill: a shape is filled only when fillColor is set (not empty, not
  // "transparent", not "none"). Polyline and line are never filled.
  std::string fillColor;
  FillStyle fillStyle = FillStyle::Hachure;
  // Width of hatch lines, or diameter of dots. Below 0: the usual rule
  // (dots: max(1.5, strokeWidth), other styles: strokeWidth / 2).
  double fillWeight = -1.0;

  // Parameters that belong to the renderer alone.
  // Angle of hatch lines in degrees (0 = horizontal, negative = rising to the right).
  double hachureAngle = -41.0;
  // Distance between hatch lines (and dots); below 0: 4 x strokeWidth (at least 1).
  double hachureGap = -1.0;
  // How much straight strokes bow out, relative to their length.
  double bowing = 1.0;
  // Draw outlines twice with different wobble (only when roughness > 0).
  bool doubleStroke = true;
};

// The `dashPattern` rule for an element's `strokeStyle`: with
// w = max(strokeWidth, 1), `dashed` gives dash 4w and gap 4w, `dotted` dash w
// and gap 3w, anything else no pattern.
std::vector<double> dashPatternFor(std::string_view strokeStyle, double strokeWidth);

// The fill weight: dots max(1.5, strokeWidth), other styles strokeWidth / 2.
double fillWeightFor(FillStyle style, double strokeWidth);

// True when `color` names a colour that paints (not empty, "none", "transparent").
inline bool isPaintedColor(std::string_view color) { return isPaintedColour(color); }

}  // namespace plenk::sketch
