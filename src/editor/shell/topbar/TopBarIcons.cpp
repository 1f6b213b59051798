/*
 * Draws the top bar's line icons and the product mark as painter paths on one 24-unit grid. Each
 * shape function below builds an outline in grid units. The two paint functions translate and
 * scale the painter so the grid fills the caller's box, set pen and brush, draw, and restore the
 * painter's saved state. Redo has no path of its own: it is the undo arrow drawn under a
 * horizontal mirror.
 */
#include "editor/shell/topbar/TopBarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <cmath>

namespace plenk {
namespace {

// Every drawing below is on this grid; the box scales it.
constexpr double kGrid = 24;

// Points joined by straight lines, left open.
QPainterPath polyline(const QPolygonF& points) {
  QPainterPath path;
  path.addPolygon(points);
  return path;
}

// A curved arrow turning back on itself: the head at the left, pointing left.
// Redo is the same drawing mirrored.
QPainterPath turnBackArrow() {
  // The head's two strokes meet at (4,9), where the shaft starts. The arc's rectangle is centred
  // at (14.5,14.5) with radius 5.5, so its 90-degree start is the top point (14.5,9), exactly
  // where the shaft ends. The -180 sweep then runs clockwise on screen down to (14.5,20), and the
  // tail heads left to (11,20).
  QPainterPath path = polyline({{9, 14}, {4, 9}, {9, 4}});
  path.moveTo(4, 9);
  path.lineTo(14.5, 9);
  path.arcTo(QRectF(9, 9, 11, 11), 90, -180);
  path.lineTo(11, 20);
  return path;
}

QPainterPath trash() {
  QPainterPath path = polyline({{3.5, 6}, {20.5, 6}});
  path.addPath(polyline({{9, 6}, {9, 3.5}, {15, 3.5}, {15, 6}}));
  path.addPath(polyline({{5.5, 6}, {6.5, 20.5}, {17.5, 20.5}, {18.5, 6}}));
  path.addPath(polyline({{10, 10}, {10, 16.5}}));
  path.addPath(polyline({{14, 10}, {14, 16.5}}));
  return path;
}

QPainterPath presentationScreen() {
  QPainterPath path;
  path.addRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
  path.addPath(polyline({{12, 16}, {12, 20.5}}));
  path.addPath(polyline({{8, 20.5}, {16, 20.5}}));
  return path;
}

QPainterPath playMark() {
  QPainterPath path = polyline({{10.5, 7.5}, {14.5, 10}, {10.5, 12.5}});
  path.closeSubpath();
  return path;
}

QPainterPath gear() {
  // Eight teeth: each a flat top between two flanks, valleys between them.
  constexpr int kTeeth = 8;
  constexpr double kOuter = 9.5;
  constexpr double kInner = 7.2;
  QPainterPath path;
  // Tooth i is centred at i*45 degrees with four corners: inner at -14, outer at -8 and +8 (a
  // 16-degree flat top), inner at +14. The straight line to the next tooth's corner at +31 forms
  // the valley, and the closing segment joins 329 degrees back to the start at 346.
  for (int i = 0; i < kTeeth; ++i) {
    const double centre = i * 360.0 / kTeeth;
    for (const auto& [offset, radius] : {std::pair{-14.0, kInner}, {-8.0, kOuter}, {8.0, kOuter}, {14.0, kInner}}) {
      const double a = qDegreesToRadians(centre + offset);
      const QPointF p(12 + radius * std::cos(a), 12 + radius * std::sin(a));
      if (path.elementCount() == 0) path.moveTo(p);
      else path.lineTo(p);
    }
  }
  path.closeSubpath();
  // The hub is a separate subpath; with no brush only its ring is stroked.
  path.addEllipse(QPointF(12, 12), 3, 3);
  return path;
}

QPainterPath picture() {
  QPainterPath path;
  path.addRoundedRect(QRectF(3.5, 3.5, 17, 17), 2.5, 2.5);
  path.addEllipse(QPointF(9, 9), 1.6, 1.6);
  path.addPath(polyline({{20.5, 15}, {15.5, 10}, {4.5, 20.5}}));
  return path;
}

QPainterPath disk() {
  QPainterPath path = polyline({{16, 3.5}, {5.5, 3.5}, {3.5, 5.5}, {3.5, 18.5}, {5.5, 20.5}, {18.5, 20.5},
                                {20.5, 18.5}, {20.5, 8}});
  // Closing draws the disk's cut corner, from (20.5,8) back to (16,3.5).
  path.closeSubpath();
  path.addPath(polyline({{8, 3.5}, {8, 8}, {15, 8}, {15, 3.5}}));
  path.addPath(polyline({{7.5, 20.5}, {7.5, 14}, {16.5, 14}, {16.5, 20.5}}));
  return path;
}

}  // namespace

void paintTopBarIcon(QPainter& painter, TopBarIcon icon, const QRectF& box, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(box.topLeft());
  painter.scale(box.width() / kGrid, box.height() / kGrid);
  // The stroke is given in grid units so that after scaling it comes out at kTopBarIconStroke
  // logical pixels. For a 16-pixel box the scale is 16/24 and the stroke is 1.6*24/16 = 2.4 units,
  // drawn 1.6 pixels wide. Only the width enters this sum.
  const double stroke = kTopBarIconStroke * kGrid / box.width();
  painter.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  switch (icon) {
    case TopBarIcon::undo:
      painter.drawPath(turnBackArrow());
      break;
    case TopBarIcon::redo:
      // Maps x to 24 - x, mirroring the undo arrow within the same grid.
      painter.translate(kGrid, 0);
      painter.scale(-1, 1);
      painter.drawPath(turnBackArrow());
      break;
    case TopBarIcon::trash:
      painter.drawPath(trash());
      break;
    case TopBarIcon::presentation:
      painter.drawPath(presentationScreen());
      // Fills the closed play triangle as well as stroking it; restore() undoes the brush.
      painter.setBrush(colour);
      painter.drawPath(playMark());
      break;
    case TopBarIcon::gear:
      painter.drawPath(gear());
      break;
    case TopBarIcon::exportImage:
      painter.drawPath(picture());
      break;
    case TopBarIcon::disk:
      painter.drawPath(disk());
      break;
  }
  painter.restore();
}

void paintProductMark(QPainter& painter, const QRectF& box, const QColor& tile, const QColor& ink) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(box.topLeft());
  painter.scale(box.width() / kGrid, box.height() / kGrid);
  painter.setPen(Qt::NoPen);
  painter.setBrush(tile);
  painter.drawRoundedRect(QRectF(0, 0, kGrid, kGrid), 6, 6);
  // Unlike the icons' pen, this one is fixed at 2 grid units, so its drawn width grows with the
  // box.
  painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  // A box and a circle joined by a connector, the strokes slightly off true
  // like the canvas's sketched shapes.
  QPainterPath square = polyline({{5, 5.4}, {12.2, 5}, {12, 12.3}, {5.2, 12}});
  square.closeSubpath();
  painter.drawPath(square);
  painter.drawEllipse(QPointF(16.5, 16.5), 3.3, 3.3);
  painter.drawLine(QPointF(12, 12.3), QPointF(14.2, 14.2));
  painter.restore();
}

}  // namespace plenk
