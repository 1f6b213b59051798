#pragma once
// Putting one frame of the canvas on screen: the kept backdrop (dot grid and
// element picture) for the pixels that changed, then the overlays over it.
// The widget and the benchmarks compose frames the same way.

#include <QPainter>
#include <QRectF>
#include <QRegion>

#include "editor/render/PaintRequest.h"
#include "editor/render/RenderCaches.h"

namespace plenk {

class CanvasPicture;

// Logical pixels of the surface the request's overlays (preview, marquee,
// highlight, error frames, selection and its handles) may touch; empty when
// there are none.
QRectF overlayExtent(const PaintRequest& request);

// Device pixels of the surface to logical ones, rounded outwards.
QRegion logicalRegion(const QRegion& devicePixels, double dpr);

// Paints the region (logical pixels) of the frame onto a painter whose
// device is the surface's size.
void composeFrame(QPainter& painter, const CanvasPicture& surface, const QRegion& region, RenderCaches& caches);

// The same for a widget of logicalSize, in the dark theme through the colour
// filter; darkFrame keeps the filtered frame between calls.
void showFrame(QPainter& painter, const CanvasPicture& surface, const QRegion& region, RenderCaches& caches,
               bool dark, QSize logicalSize, QImage& darkFrame);

// The logical pixels a frame must repaint after the surface's update
// returned `damage`: those, where overlays were shown last and where they
// are now, within `bounds`. `shownOverlays` is brought up to date.
QRegion frameDirtyRegion(const CanvasPicture& surface, const QRegion& damage, QRectF& shownOverlays,
                         const QRect& bounds);

}  // namespace plenk
