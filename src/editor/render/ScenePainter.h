#pragma once
// The scene painter. A paint clears the surface (or one rectangle of it) and
// draws the elements that reach it, in list order, then the preview and the
// overlays. The two passes can also be made apart, so that pictures of the
// elements kept by a canvas never hold a selection frame, marquee or grid.

#include <QImage>
#include <QPainter>
#include <optional>
#include <span>
#include <string>

#include "editor/render/PaintContext.h"
#include "editor/render/PaintRequest.h"
#include "editor/render/RenderCaches.h"

namespace plenk {

// What one paint covers.
struct PaintScope {
  // Device pixels of the painter's device to paint; none: the whole surface.
  // Pixels inside come out exactly as in a paint of the whole surface;
  // pixels outside are left untouched.
  std::optional<DeviceRect> region;
  bool clear = true;     // clear (the region of) the surface to transparent first
  bool elements = true;  // the element list
  bool overlays = true;  // the preview, marquee, highlight, error frames, selection and grid
};

// Draws the request onto the painter's device, whose backing store the caller
// has sized. An inactive painter draws nothing. The camera transform maps a
// world point (wx, wy) to device pixel ((wx - x) s, (wy - y) s), s = zoom x dpr;
// a device with a pixel ratio of its own (a widget) keeps that ratio.
// `caches`: what the painting view or thread keeps between paints; null
// takes the calling thread's own.
void paintScene(QPainter& painter, const PaintRequest& request, const PaintScope& scope = {},
                RenderCaches* caches = nullptr);
// The same onto an image (antialiased), whole.
void paintScene(QImage& image, const PaintRequest& request, RenderCaches* caches = nullptr);
// Several rectangles of the surface (device pixels) in one paint, exactly as
// in a paint of the whole surface: each is cleared (when the scope clears)
// and every element reaching any of them is painted once. The scope's own
// region is ignored.
void paintRegions(QPainter& painter, const PaintRequest& request, std::span<const DeviceRect> rects,
                  const PaintScope& scope, RenderCaches* caches = nullptr);
// One rectangle of the surface, elements and overlays.
void paintRegion(QPainter& painter, const PaintRequest& request, const DeviceRect& region,
                 RenderCaches* caches = nullptr);

// One element with its opacity (clamped to 0..1) and rotation; used for the
// list and the preview.
void paintElement(PaintContext& ctx, const Element& element);
// The overlay pass: preview, marquee, highlight, error frames, selection, grid.
void paintOverlays(PaintContext& ctx);

// The sketched outline and fill of a closed shape (rectangle, ellipse,
// connector, diamond, parallelogram, stadium, path), or a line's or arrow's
// body and heads; other types draw nothing.
void drawShape(PaintContext& ctx, const Element& element);
// A picture stretched into the element's box, or the grey placeholder.
void drawImage(PaintContext& ctx, const Element& element);

// The vector path text of a stadium x, y, w, h.
std::string stadiumPathData(double x, double y, double w, double h);

// Colours of the picture placeholder.
inline constexpr const char* kImagePlaceholderFill = "#f1f1f5";
inline constexpr const char* kImagePlaceholderOutline = "#c9c9d6";

}  // namespace plenk
