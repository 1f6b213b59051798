/*
 * Draws the sidebar's icons as vector paths on a 16-unit grid that is scaled to any box. drawing
 * builds each icon's outline and optional tint. paintExplorerIcon fills the tint faintly, then
 * strokes the outline with round caps and joins. ExplorerIconEngine wraps that painter so a QIcon
 * is redrawn at every size it is asked for. kindIcon and nodeIcon map diagram kinds and workspace
 * nodes onto these icons.
 */
#include "editor/workspace/explorer/ExplorerIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "editor/workspace/WorkspaceNode.h"

namespace plenk {
namespace {

// Every drawing is on this grid; the box scales it.
constexpr double kGrid = 16;
// Line width in grid units: about 1.3 logical pixels at the usual 16-pixel size.
constexpr double kStroke = 1.3;

// The polygon stays open unless closed is set; lines and chevrons stay open, while shapes join
// back to their first point.
QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false) {
  QPainterPath path;
  path.addPolygon(QPolygonF(points));
  if (closed) path.closeSubpath();
  return path;
}

QPainterPath roundedRect(double x, double y, double w, double h, double radius) {
  QPainterPath path;
  path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
  return path;
}

QPainterPath circle(QPointF centre, double radius) {
  QPainterPath path;
  path.addEllipse(centre, radius, radius);
  return path;
}

// The outline of each icon, and for some a light fill under it.
struct IconDrawing {
  QPainterPath outline;
  QPainterPath tint;  // filled with the colour at low opacity
};

IconDrawing drawing(ExplorerIcon icon) {
  IconDrawing d;
  // The switch has no default branch: a value without a case yields empty paths and draws nothing.
  switch (icon) {
    case ExplorerIcon::freestyle:  // a pencil
      d.outline = polyline({{10.6, 2.2}, {13.8, 5.4}, {5.6, 13.6}, {2.2, 13.8}, {2.4, 10.4}}, true);
      d.outline.addPath(polyline({{8.8, 4.0}, {12.0, 7.2}}));
      d.tint = polyline({{10.6, 2.2}, {13.8, 5.4}, {12.0, 7.2}, {8.8, 4.0}}, true);
      break;
    case ExplorerIcon::flowchart:  // a box above a decision
      d.outline = roundedRect(3.0, 1.4, 10.0, 4.6, 1.0);
      d.outline.addPath(polyline({{8, 6.0}, {8, 8.2}}));
      d.outline.addPath(polyline({{8, 8.2}, {13.4, 11.6}, {8, 15.0}, {2.6, 11.6}}, true));
      d.tint = polyline({{8, 8.2}, {13.4, 11.6}, {8, 15.0}, {2.6, 11.6}}, true);
      break;
    case ExplorerIcon::object:  // a class box with its compartments
      d.outline = roundedRect(2.4, 2.0, 11.2, 12.0, 1.4);
      d.outline.addPath(polyline({{2.4, 5.8}, {13.6, 5.8}}));
      d.outline.addPath(polyline({{2.4, 9.8}, {13.6, 9.8}}));
      d.tint = roundedRect(2.4, 2.0, 11.2, 3.8, 1.4);
      break;
    case ExplorerIcon::er:  // two tables joined by a crow's foot
      d.outline = roundedRect(1.4, 1.8, 6.0, 4.6, 1.0);
      d.outline.addPath(roundedRect(8.6, 9.6, 6.0, 4.6, 1.0));
      d.outline.addPath(polyline({{7.4, 4.1}, {11.6, 4.1}, {11.6, 9.6}}));
      d.outline.addPath(polyline({{10.0, 9.6}, {11.6, 7.6}, {13.2, 9.6}}));
      d.tint = roundedRect(1.4, 1.8, 6.0, 4.6, 1.0);
      break;
    case ExplorerIcon::mindmap: {  // a central idea with four branches
      const QPointF centre(8, 8);
      d.outline = circle(centre, 2.4);
      const QPointF leaves[] = {{2.6, 3.2}, {13.4, 3.2}, {2.6, 12.8}, {13.4, 12.8}};
      for (const QPointF& leaf : leaves) {
        d.outline.addPath(circle(leaf, 1.5));
        // Each branch runs between the two circles' rims. For the leaf (2.6, 3.2), towards is
        // (-5.4, -4.8) with length about 7.22. The unit is about (-0.747, -0.664), so the line
        // runs from about (6.21, 6.41) to (3.72, 4.20).
        const QPointF towards = leaf - centre;
        const double length = std::hypot(towards.x(), towards.y());
        const QPointF unit = towards / length;
        d.outline.addPath(polyline({centre + unit * 2.4, leaf - unit * 1.5}));
      }
      d.tint = circle(centre, 2.4);
      break;
    }
    case ExplorerIcon::library:  // two upright books and one leaning
      d.outline = roundedRect(1.8, 3.0, 3.2, 11.0, 0.6);
      d.outline.addPath(roundedRect(6.0, 1.8, 3.2, 12.2, 0.6));
      d.outline.addPath(polyline({{10.2, 4.0}, {12.8, 3.2}, {15.0, 13.2}, {12.4, 14.0}}, true));
      d.outline.addPath(polyline({{1.8, 6.0}, {5.0, 6.0}}));
      d.outline.addPath(polyline({{6.0, 5.0}, {9.2, 5.0}}));
      d.tint = roundedRect(6.0, 1.8, 3.2, 12.2, 0.6);
      break;
    case ExplorerIcon::folder:
      d.outline = polyline({{1.6, 12.6}, {1.6, 3.2}, {6.0, 3.2}, {7.6, 4.9}, {14.4, 4.9}, {14.4, 12.6}}, true);
      // The folder's tint is its whole outline, so the shape is filled throughout.
      d.tint = d.outline;
      break;
    case ExplorerIcon::document:  // a page with a folded corner
      d.outline = polyline({{3.4, 1.6}, {9.6, 1.6}, {12.6, 4.6}, {12.6, 14.4}, {3.4, 14.4}}, true);
      d.outline.addPath(polyline({{9.6, 1.6}, {9.6, 4.6}, {12.6, 4.6}}));
      break;
    case ExplorerIcon::chevronDown:
      d.outline = polyline({{4.5, 6.2}, {8, 9.7}, {11.5, 6.2}});
      break;
    case ExplorerIcon::chevronRight:
      d.outline = polyline({{6.3, 4.5}, {9.8, 8}, {6.3, 11.5}});
      break;
    case ExplorerIcon::plus:
      d.outline = polyline({{8, 3.2}, {8, 12.8}});
      d.outline.addPath(polyline({{3.2, 8}, {12.8, 8}}));
      break;
    case ExplorerIcon::collapseSidebar:
    case ExplorerIcon::expandSidebar:
      d.outline = roundedRect(1.8, 2.6, 12.4, 10.8, 1.8);
      d.outline.addPath(polyline({{6.0, 2.6}, {6.0, 13.4}}));
      // Both sidebar icons share the frame and divider. Collapse adds a left-pointing chevron, and
      // expand a right-pointing one.
      if (icon == ExplorerIcon::collapseSidebar) d.outline.addPath(polyline({{11.0, 5.8}, {8.8, 8}, {11.0, 10.2}}));
      else d.outline.addPath(polyline({{9.0, 5.8}, {11.2, 8}, {9.0, 10.2}}));
      break;
  }
  return d;
}

// Redraws the icon for every size and pixel ratio a button asks for, so it is
// never a scaled bitmap.
class ExplorerIconEngine : public QIconEngine {
 public:
  ExplorerIconEngine(ExplorerIcon icon, QColor colour) : icon_(icon), colour_(colour) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    QColor colour = colour_;
    // Disabled icons keep 40% of the colour's alpha.
    if (mode == QIcon::Disabled) colour.setAlphaF(colour.alphaF() * 0.4);
    paintExplorerIcon(*painter, icon_, rect, colour);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // A plain pixmap request is drawn at ratio 1 through the same path.
    return scaledPixmap(size, mode, state, 1.0);
  }
  // Qt asks with the size in device pixels and sets the pixmap's ratio
  // itself: draw the icon across exactly those pixels.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
    QPixmap pixmap(size);
    // Filled transparent so pixels the icon does not cover show what is behind the button.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
  }
  QIconEngine* clone() const override { return new ExplorerIconEngine(icon_, colour_); }

 private:
  ExplorerIcon icon_;
  QColor colour_;
};

}  // namespace

void paintExplorerIcon(QPainter& painter, ExplorerIcon icon, const QRectF& box, const QColor& colour) {
  const IconDrawing d = drawing(icon);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The shorter side is used so the icon stays square and centred. A 24×16 box gives side 16 and a
  // 4-pixel horizontal shift.
  const double side = std::min(box.width(), box.height());
  painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  // The scale is side/16: at 16 pixels the stroke is 1.3 pixels, and at 32 it is 2.6.
  painter.scale(side / kGrid, side / kGrid);
  if (!d.tint.isEmpty()) {
    QColor tint = colour;
    // The tint keeps 22% of the colour's alpha.
    tint.setAlphaF(colour.alphaF() * 0.22);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawPath(d.tint);
  }
  painter.setPen(QPen(colour, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(d.outline);
  // Restoring leaves the caller's painter transform, pen and brush as they were.
  painter.restore();
}

QIcon explorerIcon(ExplorerIcon icon, const QColor& colour) { return QIcon(new ExplorerIconEngine(icon, colour)); }

namespace {

struct KindIcon {
  DiagramKind kind;
  ExplorerIcon icon;
};

constexpr auto kKindIcons = kindTable<KindIcon>({
    {DiagramKind::Freestyle, ExplorerIcon::freestyle},
    {DiagramKind::Flowchart, ExplorerIcon::flowchart},
    {DiagramKind::Object, ExplorerIcon::object},
    {DiagramKind::Er, ExplorerIcon::er},
    {DiagramKind::Mindmap, ExplorerIcon::mindmap},
    {DiagramKind::Other, ExplorerIcon::document},
});

}  // namespace

ExplorerIcon kindIcon(DiagramKind kind) { return kindRowFor(kKindIcons, kind).icon; }

ExplorerIcon nodeIcon(const WorkspaceNode& node) {
  // Order of checks: folders first, then library files by name whatever their diagram type, then
  // the diagram type, and a plain page when there is none.
  if (node.isDir) return ExplorerIcon::folder;
  if (isLibraryFileName(node.path)) return ExplorerIcon::library;
  return node.diagramType ? kindIcon(diagramKindOf(*node.diagramType)) : ExplorerIcon::document;
}

}  // namespace plenk
