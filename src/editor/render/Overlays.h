#pragma once
// The editing overlays, drawn by paintScene after the elements: marquee,
// candidate-target highlight, validation error frames and the selection with
// its handles. They are drawn in world units under the camera transform, but
// every width, dash, handle size and margin is fixed in logical screen pixels
// (n pixels are drawn as n / zoom units), so they look the same at any zoom.

#include <span>
#include <vector>

#include "editor/render/PaintContext.h"

namespace plenk {

// Overlay colours.
inline constexpr const char* kOverlayInk = "#26262e";
inline constexpr const char* kHighlightColour = "#e4e84a";
inline constexpr const char* kErrorFrameColour = "#e03131";

// Screen-pixel sizes of the selection's handles.
inline constexpr double kResizeHandleSide = 9;
inline constexpr double kRotationHandleDotRadius = 5;
inline constexpr double kLinePointHandleRadius = 5;
inline constexpr double kSegmentHandleRadius = 4;

// Fills and outlines `marquee` (world units, corners in any order).
void drawMarquee(PaintContext& ctx, const Bounds& marquee);
// Outlines the element's unrotated bounds, 3 pixels outside them.
void drawHighlight(PaintContext& ctx, const Element& element);
// A dashed red frame 4 pixels outside each element's unrotated bounds, in
// list order; frames never turn with their elements.
void drawErrorFrames(PaintContext& ctx, std::span<const Element* const> elements);
// The selected elements in list order. A lone line or arrow shows its point
// and segment handles; anything else a dashed box per element and, outside
// the presentation view, the turned frame with its resize and rotation
// handles. The presentation view shows no handles at all. bounds holds each
// element's `elementBounds`, in the same order.
void drawSelection(PaintContext& ctx, std::span<const Element* const> elements, std::span<const Bounds> bounds,
                   bool presentation);

// Elements an overlay is drawn around, in list order, with their bounds.
struct OverlayTargets {
  std::vector<const Element*> elements;
  std::vector<Bounds> bounds;
};
// The dot grid is the surface's own background (see DotGrid.h), painted by the
// canvas behind its picture of the scene, never into it: nothing to do here.
void updateDotGrid(const PaintRequest& request);

}  // namespace plenk
