/*
 * Works out which logical pixels of a canvas frame must change and paints them: the kept backdrop
 * is copied for that region, then the request's overlays are painted over it, clipped to the
 * region. overlayExtent bounds where preview, marquee, highlight, error frames and selection
 * handles can reach on screen. frameDirtyRegion joins that extent with the surface's damage and
 * with the previous frame's overlay area, then records the new extent for the next call. In the
 * dark theme, showFrame composes into a caller-kept image, filters only the region and copies it
 * out.
 */
#include "editor/canvas/CanvasFrame.h"

#include <cmath>

#include "editor/canvas/CanvasPicture.h"
#include "editor/model/Geometry.h"
#include "editor/model/PaintExtent.h"
#include "editor/model/SelectionFrame.h"
#include "editor/render/DarkFilter.h"
#include "editor/render/ScenePainter.h"

namespace plenk {

namespace {

// How far, in screen pixels, overlays reach past the boxes they are drawn
// about: the rotation handle and its circle above the frame, handle squares
// and pen widths.
constexpr double kSelectionReach = kRotationHandleOffset + 5 + kHandleRadius + 4;
constexpr double kFrameReach = 12;

}  // namespace

QRectF overlayExtent(const PaintRequest& request) {
  // A non-finite or non-positive zoom falls back to 1, so a broken camera still yields a
  // rectangle.
  const double zoom = std::isfinite(request.camera.zoom) && request.camera.zoom > 0 ? request.camera.zoom : 1;
  const auto toScreen = [&](const Bounds& b, double reach) {
    // Non-finite bounds give a huge rectangle, so the overlay is repainted everywhere rather than
    // missed. For bounds (10,10)-(20,20), camera x 0, zoom 2 and reach 12, the left edge is
    // 10*2-12 = 8 and the right is 20*2+12 = 52.
    if (!std::isfinite(b.minX) || !std::isfinite(b.minY) || !std::isfinite(b.maxX) || !std::isfinite(b.maxY))
      return QRectF(-1e6, -1e6, 2e6, 2e6);
    return QRectF(QPointF((b.minX - request.camera.x) * zoom - reach, (b.minY - request.camera.y) * zoom - reach),
                  QPointF((b.maxX - request.camera.x) * zoom + reach, (b.maxY - request.camera.y) * zoom + reach));
  };
  QRectF area;
  // The request's index is used only when it was built for this exact element list; otherwise ids
  // are looked up in the list itself.
  const ElementIndex* byId = request.index && request.index->isFor(request.elements) ? &request.index->byId() : nullptr;
  const auto find = [&](std::string_view id) -> const Element* {
    return byId ? byId->find(id) : request.elements.find(id);
  };
  if (request.preview) {
    const ElementIndex empty;
    // A preview whose extent cannot be worked out takes the huge rectangle.
    const std::optional<Bounds> extent = paintExtent(*request.preview, byId ? *byId : empty);
    area |= extent ? toScreen(*extent, kFrameReach) : QRectF(-1e6, -1e6, 2e6, 2e6);
  }
  if (request.marquee) area |= toScreen(*request.marquee, 2);
  if (!request.highlightId.empty()) {
    if (const Element* e = find(request.highlightId)) area |= toScreen(elementBounds(*e), kFrameReach);
  }
  for (const std::string& id : request.errorIds) {
    if (const Element* e = find(id)) area |= toScreen(elementBounds(*e), kFrameReach);
  }
  const SceneIndex* index = request.index && request.index->isFor(request.elements) ? request.index.get() : nullptr;
  for (const std::string& id : request.selectedIds) {
    // When the index matches, the element's position gives the index's stored bounds without
    // measuring the element again.
    const std::optional<std::size_t> at = index ? index->byId().positionOf(id) : std::nullopt;
    const Element* e = at ? &request.elements[*at] : find(id);
    if (!e) continue;
    const Bounds b = at ? index->boundsAt(*at) : elementBounds(*e);
    area |= toScreen(rotatedBounds(b, e->angle()), kSelectionReach);
    // A turned frame's handles stand off its corners.
    const double half = std::hypot(b.width(), b.height()) / 2;
    const Point c = boundsCenter(b);
    area |= toScreen(Bounds{c.x - half, c.y - half, c.x + half, c.y + half}, kSelectionReach);
  }
  return area;
}

QRegion logicalRegion(const QRegion& devicePixels, double dpr) {
  if (dpr == 1) return devicePixels;
  QRegion logical;
  for (const QRect& r : devicePixels) {
    // Rounding is outwards. At dpr 2, a device rect at x 3 with width 4 gives left floor(1.5) = 1
    // and right ceil(3.5) = 4, so it becomes x 1 with width 3.
    const int l = static_cast<int>(std::floor(r.x() / dpr));
    const int t = static_cast<int>(std::floor(r.y() / dpr));
    const int right = static_cast<int>(std::ceil((r.x() + r.width()) / dpr));
    const int bottom = static_cast<int>(std::ceil((r.y() + r.height()) / dpr));
    logical += QRect(l, t, right - l, bottom - t);
  }
  return logical;
}

void composeFrame(QPainter& painter, const CanvasPicture& surface, const QRegion& region, RenderCaches& caches) {
  const QImage& backdrop = surface.backdrop();
  if (backdrop.isNull() || region.isEmpty()) return;
  const double dpr = backdrop.devicePixelRatio();
  painter.save();
  // Source mode copies the backdrop's pixels, alpha included, over whatever was there.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect& r : region) {
    const QRectF device(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr);
    painter.drawImage(QRectF(r), backdrop, device);
  }
  painter.restore();
  painter.save();
  painter.setClipRegion(region, Qt::IntersectClip);
  PaintScope scope;
  // The elements are already in the backdrop, so only the overlays are painted here.
  scope.clear = false;
  scope.elements = false;
  paintScene(painter, surface.request(), scope, &caches);
  painter.restore();
}

void showFrame(QPainter& painter, const CanvasPicture& surface, const QRegion& region, RenderCaches& caches,
               bool dark, QSize logicalSize, QImage& darkFrame) {
  if (!dark) {
    composeFrame(painter, surface, region, caches);
    return;
  }
  // The dark theme shows the light picture through a colour filter.
  const double ratio = surface.backdrop().isNull() ? 1 : surface.backdrop().devicePixelRatio();
  const QSize pixels(std::max(1, static_cast<int>(std::lround(logicalSize.width() * ratio))),
                     std::max(1, static_cast<int>(std::lround(logicalSize.height() * ratio))));
  // The image is reallocated only when its size or ratio changes; otherwise only the region is
  // recomposed into it.
  if (darkFrame.size() != pixels || darkFrame.devicePixelRatio() != ratio) {
    darkFrame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    darkFrame.setDevicePixelRatio(ratio);
  }
  {
    QPainter framePainter(&darkFrame);
    composeFrame(framePainter, surface, region, caches);
  }
  for (const QRect& r : region) {
    const QRect device(static_cast<int>(std::floor(r.x() * ratio)), static_cast<int>(std::floor(r.y() * ratio)),
                       static_cast<int>(std::ceil(r.width() * ratio)), static_cast<int>(std::ceil(r.height() * ratio)));
    applyDarkFilter(darkFrame, device);
  }
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect& r : region) {
    painter.drawImage(QRectF(r), darkFrame, QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
  }
  painter.restore();
}

QRegion frameDirtyRegion(const CanvasPicture& surface, const QRegion& damage, QRectF& shownOverlays,
                         const QRect& bounds) {
  const QRectF overlays = overlayExtent(surface.request());
  QRegion dirty = logicalRegion(damage, surface.request().dpr);
  // The previous overlay area is repainted so that overlays which moved or vanished are erased.
  if (!shownOverlays.isEmpty()) dirty += shownOverlays.toAlignedRect();
  if (!overlays.isEmpty()) dirty += overlays.toAlignedRect();
  shownOverlays = overlays;
  return dirty & bounds;
}

}  // namespace plenk
