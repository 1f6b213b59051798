#pragma once
// The toolbar's line icons, drawn as paths so they stay sharp at any device
// pixel ratio: one drawing per icon role, all on the same 24-unit grid with
// the same stroke, round caps and round joins.

#include <QColor>
#include <QRectF>

#include "editor/canvas/palette/ToolPalettes.h"

class QPainter;

namespace plenk {

// The stroke width of every icon line, in logical pixels whatever the icon's size.
inline constexpr double kToolIconStroke = 1.5;

// Paints the role's icon into box (logical pixels) in colour. The painter's
// state is left as it was.
void paintToolIcon(QPainter& painter, ToolIconRole role, const QRectF& box, const QColor& colour);

}  // namespace plenk
