#pragma once
// The top bar's line icons, drawn as paths so they stay sharp at every scale
// factor: all on one 24-unit grid with the same stroke, round caps and joins.

#include <QColor>
#include <QRectF>

class QPainter;

namespace plenk {

enum class TopBarIcon { undo, redo, trash, presentation, gear, exportImage, disk };

// The stroke width of every icon line, in logical pixels whatever the box.
inline constexpr double kTopBarIconStroke = 1.6;

// Paints the icon into box (logical pixels) in colour. The painter's state is
// left as it was.
void paintTopBarIcon(QPainter& painter, TopBarIcon icon, const QRectF& box, const QColor& colour);

// The product mark: a rounded tile in the accent colour with a sketched
// square joined to a circle in the accent's ink, filling box.
void paintProductMark(QPainter& painter, const QRectF& box, const QColor& tile, const QColor& ink);

}  // namespace plenk
