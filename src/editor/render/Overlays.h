#pragma once
// The editing overlays, drawn by paintScene after the elements (steps 8 to 12):
// marquee, candidate-target highlight, validation error frames, selection and
// the dot grid. Hooks only for now: they draw nothing until the canvas issue
// fills them in. The painter already calls each with the data it will need.

#include <span>

#include "editor/render/PaintContext.h"

namespace plenk {

// Step 8: `marquee` in world units.
void drawMarquee(PaintContext& ctx, const Bounds& marquee);
// Step 9: the element named by `highlightId`.
void drawHighlight(PaintContext& ctx, const Element& element);
// Step 10: the elements whose ids are in `errorIds`, in list order.
void drawErrorFrames(PaintContext& ctx, std::span<const Element* const> elements);
// Step 11: the selected elements in list order, and the presentation flag.
void drawSelection(PaintContext& ctx, std::span<const Element* const> elements, bool presentation);
// Step 12: moves and scales the surface's dot grid to the camera. The grid is
// the surface's own background, never part of the painted picture.
void updateDotGrid(const PaintRequest& request);

}  // namespace plenk
