/*
 * Builds the floating buttons' icons by running one drawing routine at four scale factors and
 * packing the resulting pixmaps into a single QIcon, so Qt can pick the one that fits the screen.
 * floatingIcon supplies that routine: it sets a round-capped pen in the given colour, then draws
 * either the checklist or the books on a shelf.
 */
#include "editor/shell/ShellIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace plenk {

namespace {

constexpr int kIconSize = 18;

// Draws one icon on a 24 × 24 design grid at each common scale factor.
QIcon paintedIcon(const std::function<void(QPainter&)>& draw) {
  QIcon icon;
  for (const qreal scale : {1.0, 1.5, 2.0, 3.0}) {
    // At scale 1.5, for example, the side is qRound(27.0) = 27 pixels, and the painter scale of
    // 27/24 = 1.125 maps the 24-unit grid onto it.
    const int side = qRound(kIconSize * scale);
    QPixmap pixmap(side, side);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before the lines are
    // drawn.
    pixmap.fill(Qt::transparent);
    {
      // The painter lives in its own scope, so it has finished with the pixmap before the pixmap
      // is marked and added.
      QPainter painter(&pixmap);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.scale(side / 24.0, side / 24.0);
      draw(painter);
    }
    // With the ratio set, the 27-pixel pixmap counts as 18 logical pixels, so all four pixmaps
    // share one logical size.
    pixmap.setDevicePixelRatio(scale);
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QIcon floatingIcon(FloatingIcon which, const QColor& color) {
  return paintedIcon([which, color](QPainter& painter) {
    QPen pen(color, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Any value other than validate draws the books.
    if (which == FloatingIcon::validate) {
      // Two ticked lines and an open one.
      for (const double y : {6.0, 12.0}) {
        QPainterPath tick;
        tick.moveTo(3.5, y);
        tick.lineTo(5.5, y + 2);
        tick.lineTo(9, y - 2);
        painter.drawPath(tick);
        painter.drawLine(QPointF(12, y), QPointF(21, y));
      }
      painter.drawEllipse(QPointF(6, 18.5), 1.8, 1.8);
      painter.drawLine(QPointF(12, 18.5), QPointF(21, 18.5));
      return;
    }
    // Two upright books and a leaning one on a shelf.
    painter.drawRoundedRect(QRectF(3.5, 5, 4.5, 14), 1, 1);
    painter.drawRoundedRect(QRectF(9, 7, 4.5, 12), 1, 1);
    painter.save();
    // The leaning book is drawn with its base at the origin, so the rotation of -16 degrees tips
    // it about the point where it stands on the shelf.
    painter.translate(17.5, 19);
    painter.rotate(-16);
    painter.drawRoundedRect(QRectF(-2, -13, 4.5, 13), 1, 1);
    painter.restore();
    painter.drawLine(QPointF(2.5, 20.5), QPointF(21.5, 20.5));
  });
}

}  // namespace plenk
