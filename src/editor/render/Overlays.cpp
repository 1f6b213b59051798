#include "editor/render/Overlays.h"

namespace plenk {

// Empty until the canvas draws its overlays: nothing of an overlay may show yet.
void drawMarquee(PaintContext&, const Bounds&) {}
void drawHighlight(PaintContext&, const Element&) {}
void drawErrorFrames(PaintContext&, std::span<const Element* const>) {}
void drawSelection(PaintContext&, std::span<const Element* const>, bool) {}
void updateDotGrid(const PaintRequest&) {}

}  // namespace plenk
