#pragma once
// The scene painter. One function of the whole scene: every call
// clears the surface and draws everything again, in list order, then the
// preview and the overlays.

#include <QImage>
#include <QPainter>
#include <string>

#include "editor/render/PaintRequest.h"

namespace plenk {

// Draws the request onto the painter's device, whose backing store the caller
// has sized. An inactive painter draws nothing. The camera transform maps a
// world point (wx, wy) to device pixel ((wx - x) s, (wy - y) s), s = zoom x dpr;
// a device with a pixel ratio of its own (a widget) keeps that ratio.
void paintScene(QPainter& painter, const PaintRequest& request);
// The same onto an image (antialiased).
void paintScene(QImage& image, const PaintRequest& request);

// One element with its opacity (clamped to 0..1) and rotation; used for the
// list and the preview.
void paintElement(PaintContext& ctx, const Element& element);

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
