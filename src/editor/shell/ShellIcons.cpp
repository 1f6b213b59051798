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
    const int side = qRound(kIconSize * scale);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
      QPainter painter(&pixmap);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.scale(side / 24.0, side / 24.0);
      draw(painter);
    }
    pixmap.setDevicePixelRatio(scale);
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QIcon sidebarIcon(SidebarIconAction action, const QColor& color) {
  return paintedIcon([action, color](QPainter& painter) {
    QPen pen(color, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(3, 4, 18, 16), 2.5, 2.5);
    painter.drawLine(QPointF(9, 4), QPointF(9, 20));
    QPainterPath chevron;
    if (action == SidebarIconAction::collapse) {
      chevron.moveTo(16, 9);
      chevron.lineTo(13, 12);
      chevron.lineTo(16, 15);
    } else {
      chevron.moveTo(13, 9);
      chevron.lineTo(16, 12);
      chevron.lineTo(13, 15);
    }
    painter.drawPath(chevron);
  });
}

}  // namespace plenk
