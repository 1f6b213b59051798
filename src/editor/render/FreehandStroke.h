#pragma once
// Freehand strokes. The body is the freehand outliner's outline,
// filled non-zero in the stroke colour; a closed, filled stroke also gets a
// sketched fill inside, without an outline.

#include <QPainterPath>
#include <string>

#include "editor/model/Element.h"
#include "platform/base/BoundedCache.h"
#include "platform/freehand/Freehand.h"

namespace plenk {

struct PaintContext;

// Outlines of freehand strokes kept between paints, relative to each
// stroke's origin, so a moved stroke keeps its outline. Not thread-safe (see
// RenderCaches).
class FreehandOutlines {
 public:
  FreehandOutlines();
  void beginPaint() { outlines_.beginPaint(); }
  void clear() { outlines_.clear(); }
  std::size_t cost() const { return outlines_.cost(); }
  // The outline of the stroke's points about its origin (x, y).
  const QPainterPath& outlineOf(const Element& element);

 private:
  struct Entry {
    // The keys name these arrays by address: holding them keeps the address
    // from being reused by other points while the entry lives.
    Json points;
    Json pressures;
    QPainterPath path;
  };
  BoundedCache<Entry> outlines_;
  std::string key_;
};

// The outline options a `draw` element is outlined with.
freehand::FreehandOptions freehandOptionsFor(const Element& element);
// The closed outline path of a `draw` element in world coordinates (non-zero
// fill rule); empty for a stroke without points.
QPainterPath freehandOutline(const Element& element);
// The same about the element's origin (x, y): what the painter draws moved into place.
QPainterPath relativeFreehandOutline(const Element& element);
// The `draw` case of paintElement: inside fill, then body.
void drawFreehandStroke(PaintContext& ctx, const Element& element);

}  // namespace plenk
