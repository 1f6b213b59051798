/*
 * Draws the editing overlays in world units but sizes every stroke, dash and handle in screen
 * pixels. pixelSize turns the camera zoom into world units per pixel, and each drawing function
 * multiplies its pixel sizes by that. Each public function opens an OverlayScope first, so the
 * pen, brush, opacity and any rotation from drawFrameWithHandles are undone when it returns. Boxes
 * and points that are not finite are skipped rather than drawn.
 */
#include "editor/render/Overlays.h"

#include <QColor>
#include <QPen>
#include <QPolygonF>
#include <cmath>
#include <numbers>
#include <vector>

#include "editor/model/ElementTraits.h"
#include "editor/model/SelectionEdits.h"
#include "editor/model/SelectionFrame.h"

namespace plenk {
namespace {

const QColor kInk(kOverlayInk);
// An alpha of 0.18 of 255 is 45.9, which rounds to 46.
const QColor kMarqueeFill(228, 232, 74, qRound(0.18 * 255));
const QColor kHandleFill(Qt::white);
const QColor kInsertionHandleFill(255, 255, 255, qRound(0.85 * 255));

// World units per logical screen pixel. A zoom that is no number or not
// positive draws the overlays as at zoom 1, the way the painter treats it.
double pixelSize(const PaintRequest& request) {
  const double zoom = request.camera.zoom;
  // At zoom 2 a pixel is 0.5 world units. A zoom that is zero, negative or NaN gives 1.
  return std::isfinite(zoom) && zoom > 0 ? 1 / zoom : 1;
}

// Leaves the painter as it found it and draws at full opacity.
class OverlayScope {
 public:
  explicit OverlayScope(QPainter& painter) : painter_(painter) {
    // Saved before the opacity change so that the restore in the destructor undoes it, along with
    // everything the overlay sets.
    painter_.save();
    painter_.setOpacity(1);
  }
  ~OverlayScope() { painter_.restore(); }
  OverlayScope(const OverlayScope&) = delete;
  OverlayScope& operator=(const OverlayScope&) = delete;

 private:
  QPainter& painter_;
};

// A pen `width` screen pixels wide, dashed `on`/`off` screen pixels when `on`
// is set. Ends are cut flat and corners mitred, so a dash is exactly as long
// as it says and frames have square corners.
QPen overlayPen(const QColor& colour, double width, double px, double on = 0, double off = 0) {
  // With width 1.5 at px 0.5 the pen is 0.75 units wide. An on of 2 and off of 2 become dashes of
  // 2 / 1.5 pen widths, which is 1 unit each, or 2 screen pixels.
  QPen pen(colour, width * px);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  // Qt measures dashes in pen widths.
  if (on > 0) pen.setDashPattern({on / width, off / width});
  return pen;
}

QRectF grown(const Bounds& b, double by) { return QRectF(QPointF(b.minX - by, b.minY - by), QPointF(b.maxX + by, b.maxY + by)); }

bool finitePoint(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

void drawLineHandles(QPainter& painter, const Element& line, double px) {
  // Where the points show on the turned line, as the canvas picks them.
  const std::vector<Point> points = shownLinePoints(line);
  painter.setPen(overlayPen(kInk, 1.5, px, 2, 2));
  painter.setBrush(kInsertionHandleFill);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point mid{(points[i - 1].x + points[i].x) / 2, (points[i - 1].y + points[i].y) / 2};
    // A segment whose midpoint is not finite loses only its own handle; the other handles are
    // still drawn.
    if (!finitePoint(mid)) continue;
    painter.drawEllipse(QPointF(mid.x, mid.y), kSegmentHandleRadius * px, kSegmentHandleRadius * px);
  }
  // Point handles are drawn after the segment handles, so where a short segment brings them
  // together, the point handle lies on top.
  painter.setPen(overlayPen(kInk, 1.5, px));
  painter.setBrush(kHandleFill);
  for (const Point& p : points) {
    if (!finitePoint(p)) continue;
    painter.drawEllipse(QPointF(p.x, p.y), kLinePointHandleRadius * px, kLinePointHandleRadius * px);
  }
}

void drawFrameWithHandles(QPainter& painter, const SelectionFrame& frame, double px) {
  const Rect& f = frame.bounds;
  // Returns before the rotation is applied, so a frame with unusable numbers leaves the painter
  // unchanged.
  if (!isFinite(toBounds(f)) || !std::isfinite(frame.angle)) return;
  if (frame.angle != 0) {
    // Turns about the pivot, converting radians to degrees. The rotation stays on the painter
    // until the caller's OverlayScope restores it.
    painter.translate(frame.pivot.x, frame.pivot.y);
    painter.rotate(frame.angle * 180 / std::numbers::pi);
    painter.translate(-frame.pivot.x, -frame.pivot.y);
  }
  const QPen solid = overlayPen(kInk, 1.5, px);
  painter.setPen(solid);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(f.x, f.y, f.width, f.height));

  painter.setBrush(kHandleFill);
  // At zoom 2, half is 4.5 * 0.5 = 2.25 units, which draws a 9-pixel square centred on each handle
  // point.
  const double half = kResizeHandleSide / 2 * px;
  for (const ResizeHandle& handle : selectionHandles(f)) {
    painter.drawRect(QRectF(handle.point.x - half, handle.point.y - half, 2 * half, 2 * half));
  }
  if (!frame.grip) return;
  const Point grip = rotationHandlePoint(f, px);
  // The stem runs from the middle of the top edge to the grip, in the same solid pen.
  painter.drawLine(QPointF(f.x + f.width / 2, f.y), QPointF(grip.x, grip.y));
  painter.drawEllipse(QPointF(grip.x, grip.y), kRotationHandleDotRadius * px, kRotationHandleDotRadius * px);
}

}  // namespace

void drawMarquee(PaintContext& ctx, const Bounds& marquee) {
  if (!isFinite(marquee)) return;
  const double px = pixelSize(ctx.request);
  OverlayScope scope(ctx.painter);
  // normalized lets the marquee be dragged in any direction.
  const QRectF box = QRectF(QPointF(marquee.minX, marquee.minY), QPointF(marquee.maxX, marquee.maxY)).normalized();
  ctx.painter.fillRect(box, kMarqueeFill);
  ctx.painter.setPen(overlayPen(kInk, 1, px));
  ctx.painter.setBrush(Qt::NoBrush);
  ctx.painter.drawRect(box);
}

void drawHighlight(PaintContext& ctx, const Element& element) {
  const Bounds b = elementBounds(element);
  if (!isFinite(b)) return;
  const double px = pixelSize(ctx.request);
  OverlayScope scope(ctx.painter);
  ctx.painter.setPen(overlayPen(QColor(kHighlightColour), 3, px));
  ctx.painter.setBrush(Qt::NoBrush);
  ctx.painter.drawRect(grown(b, 3 * px));
}

void drawErrorFrames(PaintContext& ctx, std::span<const Element* const> elements) {
  if (elements.empty()) return;
  const double px = pixelSize(ctx.request);
  OverlayScope scope(ctx.painter);
  ctx.painter.setPen(overlayPen(QColor(kErrorFrameColour), 2, px, 5, 4));
  ctx.painter.setBrush(Qt::NoBrush);
  for (const Element* element : elements) {
    const Bounds b = elementBounds(*element);
    if (isFinite(b)) ctx.painter.drawRect(grown(b, 4 * px));
  }
}

void drawSelection(PaintContext& ctx, std::span<const Element* const> elements, std::span<const Bounds> bounds,
                   bool presentation) {
  // Mismatched spans draw nothing, because bounds[i] must belong to elements[i].
  if (elements.empty() || bounds.size() != elements.size()) return;
  const double px = pixelSize(ctx.request);
  QPainter& painter = ctx.painter;
  OverlayScope scope(painter);

  // In the presentation view a lone line or arrow skips this branch and gets only the dashed box.
  if (elements.size() == 1 && !presentation) {
    if (isConnector(elements.front()->elementType())) {
      drawLineHandles(painter, *elements.front(), px);
      return;
    }
  }

  painter.setPen(overlayPen(kInk, 1, px, 4, 4));
  painter.setBrush(Qt::NoBrush);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const double angle = elements[i]->angle();
    if (!isFinite(bounds[i]) || !std::isfinite(angle)) continue;
    QPolygonF box;
    for (const Point& corner : boundsCorners(bounds[i], angle)) box << QPointF(corner.x, corner.y);
    painter.drawPolygon(box);
  }

  const std::optional<SelectionFrame> frame = selectionFrame(elements, bounds);
  if (!frame) return;
  if (presentation) {
    // The presentation view outlines the group only when there are two or more elements; a single
    // element keeps just its dashed box.
    if (elements.size() < 2 || !isFinite(toBounds(frame->bounds))) return;
    const Rect& around = frame->bounds;
    painter.setPen(overlayPen(kInk, 1.5, px));
    painter.drawRect(QRectF(around.x, around.y, around.width, around.height));
    return;
  }
  drawFrameWithHandles(painter, *frame, px);
}

void updateDotGrid(const PaintRequest&) {}

}  // namespace plenk
