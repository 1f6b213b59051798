/*
 * Draws the palette's tool icons as vector paths on a 24-unit grid. paintToolIcon finds the role's
 * drawing in kIcons by index, maps the grid onto the largest centred square of the box and passes
 * the drawing an IconPen, through which every stroke, fill and dash goes in one colour with round
 * caps and joins. The class relation icons share one level line, their end marks built at the
 * origin and shifted onto its end.
 */
#include "editor/canvas/palette/ToolIcons.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <cmath>
#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace plenk {
namespace {

// Every drawing below is on this grid; the box scales it.
constexpr double kGrid = 24;

// The pen and brush an icon drawing works with, in grid units.
class IconPen {
 public:
  // gridStroke is in grid units; paintToolIcon divides the pixel width by its scale, so lines come
  // out equally thick at any box size.
  IconPen(QPainter& painter, double gridStroke, const QColor& colour)
      : painter_(painter), pen_(colour, gridStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin), colour_(colour) {}

  void stroke(const QPainterPath& path) const {
    // Pen and brush are set on each call, since an earlier fill may have left a brush on the
    // painter.
    painter_.setPen(pen_);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
  }
  // Filled and outlined, so filled shapes keep the rounded corners of the lines.
  void fill(const QPainterPath& path) const {
    painter_.setPen(pen_);
    painter_.setBrush(colour_);
    painter_.drawPath(path);
  }
  void dashed(const QPainterPath& path) const {
    QPen pen = pen_;
    // In stroke widths; the round caps add one width to each dash.
    pen.setDashPattern({1.6, 2.4});
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
  }

 private:
  QPainter& painter_;
  QPen pen_;
  QColor colour_;
};

// The first point starts the path and each later one adds a segment; an empty list gives an empty
// path.
QPainterPath polyline(std::initializer_list<QPointF> points) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& p : points) {
    if (first) path.moveTo(p);
    else path.lineTo(p);
    first = false;
  }
  return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
  QPainterPath path = polyline(points);
  path.closeSubpath();
  return path;
}

QPainterPath circle(QPointF centre, double radius) {
  QPainterPath path;
  path.addEllipse(centre, radius, radius);
  return path;
}

QPainterPath roundedRect(double x, double y, double w, double h, double radius) {
  QPainterPath path;
  path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
  return path;
}

// Two wings meeting at tip, opening back towards `from`.
QPainterPath chevron(QPointF tip, QPointF from, double length) {
  // The wings take their length from `back`, which points from the tip towards `from`; each turns
  // 38 degrees off it, so they open 76 degrees apart.
  QLineF back(tip, from);
  back.setLength(length);
  QLineF left = back;
  QLineF right = back;
  left.setAngle(back.angle() + 38);
  right.setAngle(back.angle() - 38);
  return polyline({left.p2(), tip, right.p2()});
}

// The class relation icons share one level line; the end mark is drawn
// pointing along +x with its tip at the origin and moved onto the line's end.
constexpr QPointF kRelationStart(2.5, 12);
constexpr QPointF kRelationEnd(21.5, 12);

// Marks reach into negative x, so after the shift by (21.5, 12) they lie back along the line from
// its end.
QPainterPath atRelationEnd(const QPainterPath& mark) { return mark.translated(kRelationEnd); }

// The line from the start to `back` units short of the end.
QPainterPath relationLine(double back) { return polyline({kRelationStart, kRelationEnd - QPointF(back, 0)}); }

void relationWithDiamond(const IconPen& pen, bool filled) {
  const QPainterPath diamond = atRelationEnd(polygon({{0, 0}, {-5.5, -3.8}, {-11, 0}, {-5.5, 3.8}}));
  // relationLine(11) stops at x 10.5, the diamond's far corner (21.5 - 11), so the line meets the
  // diamond without crossing it.
  pen.stroke(relationLine(11));
  if (filled) pen.fill(diamond);
  else pen.stroke(diamond);
}

void relationWithTriangle(const IconPen& pen, bool dashed) {
  // 7.5 matches the triangle's base at x -7.5, so the line ends on the base at x 14.
  const QPainterPath line = relationLine(7.5);
  if (dashed) pen.dashed(line);
  else pen.stroke(line);
  pen.stroke(atRelationEnd(polygon({{0, 0}, {-7.5, -4.5}, {-7.5, 4.5}})));
}

void drawSelect(const IconPen& pen) {
  pen.stroke(polygon({{6.5, 3.5}, {6.5, 18.5}, {10.3, 15}, {12.9, 20.6}, {15.4, 19.4}, {12.8, 13.9}, {18.2, 13.9}}));
}

void drawPan(const IconPen& pen) {
  // Four fingers side by side; the gaps between them are the lines walked
  // down and up again.
  QPainterPath path;
  path.moveTo(7.5, 15.5);
  const struct {
    double left, top, gap;
  } fingers[] = {{7.5, 7, 11}, {10.5, 5, 11}, {13.5, 6, 11}, {16.5, 8.5, 14}};
  // Each finger goes up its left side, over a half circle three units wide and down to its gap;
  // each left is the previous one plus 3, so the fingers adjoin.
  for (const auto& f : fingers) {
    path.lineTo(f.left, f.top);
    // The arc's box is centred on (left + 1.5, top): starting at angle 180, where the line ended,
    // it sweeps clockwise over the top to (left + 3, top).
    path.arcTo(QRectF(f.left, f.top - 1.5, 3, 3), 180, -180);
    path.lineTo(f.left + 3, f.gap);
  }
  path.cubicTo(19.5, 18.5, 16.8, 21, 13.5, 21);
  path.lineTo(12, 21);
  path.cubicTo(10, 21, 8.6, 20.2, 7.4, 18.8);
  path.lineTo(4.2, 15.2);
  path.cubicTo(3.3, 14.2, 4.4, 12.6, 5.6, 13.4);
  path.closeSubpath();
  pen.stroke(path);
}

void drawRectangle(const IconPen& pen) { pen.stroke(roundedRect(4, 4, 16, 16, 2.5)); }

void drawDiamond(const IconPen& pen) { pen.stroke(polygon({{12, 2.8}, {21.2, 12}, {12, 21.2}, {2.8, 12}})); }

void drawEllipse(const IconPen& pen) {
  QPainterPath path;
  path.addEllipse(QPointF(12, 12), 9, 7);
  pen.stroke(path);
}

void drawArrow(const IconPen& pen) {
  pen.stroke(polyline({{5, 19}, {19, 5}}));
  pen.stroke(chevron({19, 5}, {5, 19}, 8));
}

void drawLine(const IconPen& pen) { pen.stroke(polyline({{5, 19}, {19, 5}})); }

void drawPencil(const IconPen& pen) {
  // Drawn lying along +x with its point at the origin, then stood on its point.
  QPainterPath body = polygon({{0, 0}, {5.5, -3}, {20, -3}, {20, 3}, {5.5, 3}});
  // The two cross lines at x 5.5 and 16.5 are extra subpaths of the same path, so one stroke draws
  // them with the outline.
  body.moveTo(5.5, -3);
  body.lineTo(5.5, 3);
  body.moveTo(16.5, -3);
  body.lineTo(16.5, 3);
  QTransform t;
  t.translate(4, 20);
  // The rotation applies before the shift: the point at the origin lands on (4, 20) and (20, 0)
  // near (18.1, 5.9), so the pencil leans up to the right.
  t.rotate(-45);
  pen.stroke(t.map(body));
}

void drawText(const IconPen& pen) {
  pen.stroke(polyline({{5.5, 7.5}, {5.5, 5}, {18.5, 5}, {18.5, 7.5}}));
  pen.stroke(polyline({{12, 5}, {12, 19}}));
  pen.stroke(polyline({{9.5, 19}, {14.5, 19}}));
}

void drawImage(const IconPen& pen) {
  pen.stroke(roundedRect(3, 4.5, 18, 15, 2));
  pen.stroke(circle({8.5, 9.5}, 1.7));
  pen.stroke(polyline({{3, 17}, {9, 11.5}, {13.5, 16}, {16, 13.5}, {21, 18}}));
}

void drawNote(const IconPen& pen) {
  pen.stroke(polygon({{4, 4}, {20, 4}, {20, 14.5}, {14.5, 20}, {4, 20}}));
  pen.stroke(polyline({{20, 14.5}, {14.5, 14.5}, {14.5, 20}}));
  pen.stroke(polyline({{7.5, 8.5}, {16.5, 8.5}}));
  pen.stroke(polyline({{7.5, 11.5}, {12.5, 11.5}}));
}

void drawTerminal(const IconPen& pen) { pen.stroke(roundedRect(2.5, 7, 19, 10, 5)); }

void drawProcess(const IconPen& pen) { pen.stroke(roundedRect(2.5, 6, 19, 12, 1.5)); }

void drawDecision(const IconPen& pen) { pen.stroke(polygon({{12, 4.5}, {21.5, 12}, {12, 19.5}, {2.5, 12}})); }

void drawInputOutput(const IconPen& pen) { pen.stroke(polygon({{7, 6.5}, {21.5, 6.5}, {17, 17.5}, {2.5, 17.5}})); }

void drawConnector(const IconPen& pen) { pen.stroke(circle({12, 12}, 5)); }

void drawFlowArrow(const IconPen& pen) {
  QPainterPath path = polyline({{4, 6}, {13.5, 6}});
  // The quadratic rounds the corner into the drop, which stops at y 15 where the filled head's top
  // edge begins.
  path.quadTo(15.5, 6, 15.5, 8);
  path.lineTo(15.5, 15);
  pen.stroke(path);
  pen.fill(polygon({{12.2, 15}, {18.8, 15}, {15.5, 19.8}}));
}

void drawClass(const IconPen& pen) {
  pen.stroke(roundedRect(4, 3.5, 16, 17, 1.5));
  pen.stroke(polyline({{4, 8.5}, {20, 8.5}}));
  pen.stroke(polyline({{4, 14}, {20, 14}}));
}

void drawAssociation(const IconPen& pen) {
  pen.stroke(relationLine(0));
  pen.stroke(chevron(kRelationEnd, kRelationStart, 7));
}

void drawAggregation(const IconPen& pen) { relationWithDiamond(pen, false); }
void drawComposition(const IconPen& pen) { relationWithDiamond(pen, true); }
void drawInheritance(const IconPen& pen) { relationWithTriangle(pen, false); }
void drawImplementation(const IconPen& pen) { relationWithTriangle(pen, true); }

void drawEntity(const IconPen& pen) {
  pen.stroke(roundedRect(3.5, 4, 17, 16, 1.5));
  pen.stroke(polyline({{3.5, 9}, {20.5, 9}}));
  pen.stroke(polyline({{6.5, 12.5}, {14.5, 12.5}}));
  pen.stroke(polyline({{6.5, 16}, {12, 16}}));
}

void drawErRelationship(const IconPen& pen) {
  pen.stroke(polyline({{3, 12}, {21, 12}}));
  pen.stroke(polyline({{6.5, 8.5}, {6.5, 15.5}}));
  pen.stroke(polyline({{21, 7.5}, {15, 12}, {21, 16.5}}));
}

void drawCentralIdea(const IconPen& pen) {
  pen.stroke(roundedRect(7, 9.5, 10, 5, 2.5));
  const QPointF spokes[][2] = {{{8, 9.5}, {4.5, 5.5}}, {{16, 9.5}, {19.5, 5.5}},
                               {{8, 14.5}, {4.5, 18.5}}, {{16, 14.5}, {19.5, 18.5}}};
  for (const auto& spoke : spokes) {
    pen.stroke(polyline({spoke[0], spoke[1]}));
    pen.fill(circle(spoke[1], 1.1));
  }
}

void drawBranch(const IconPen& pen) {
  // The dot's right edge is at 6.2, so the curve starting at 6.5 leaves a small gap.
  pen.fill(circle({4.8, 18}, 1.4));
  QPainterPath path;
  path.moveTo(6.5, 18);
  path.cubicTo(11, 18, 10, 8, 15, 8);
  path.lineTo(20.5, 8);
  pen.stroke(path);
}

void drawCrossLink(const IconPen& pen) {
  const QPointF from(5, 19);
  const QPointF to(19, 5);
  pen.dashed(polyline({from, to}));
  pen.stroke(chevron(from, to, 7));
  pen.stroke(chevron(to, from, 7));
}

using Drawing = void (*)(const IconPen&);
using R = ToolIconRole;

struct IconRow {
  ToolIconRole role;
  Drawing draw;
};

// One row per role, in the order of ToolIconRole, so a role finds its row by index.
constexpr IconRow kIcons[] = {
    {R::Select, drawSelect},
    {R::Pan, drawPan},
    {R::Rectangle, drawRectangle},
    {R::Diamond, drawDiamond},
    {R::Ellipse, drawEllipse},
    {R::Arrow, drawArrow},
    {R::Line, drawLine},
    {R::Draw, drawPencil},
    {R::Text, drawText},
    {R::Image, drawImage},
    {R::Note, drawNote},
    {R::Terminal, drawTerminal},
    {R::Process, drawProcess},
    {R::Decision, drawDecision},
    {R::InputOutput, drawInputOutput},
    {R::Connector, drawConnector},
    {R::FlowArrow, drawFlowArrow},
    {R::Class, drawClass},
    {R::Association, drawAssociation},
    {R::Aggregation, drawAggregation},
    {R::Composition, drawComposition},
    {R::Inheritance, drawInheritance},
    {R::Implementation, drawImplementation},
    {R::Entity, drawEntity},
    {R::ErRelationship, drawErRelationship},
    {R::CentralIdea, drawCentralIdea},
    {R::Branch, drawBranch},
    {R::CrossLink, drawCrossLink},
};

constexpr bool rowsInRoleOrder() {
  // The row count must equal the role list's, and each row's role must be that list's entry at its
  // position and, as an integer, its own index; otherwise the static_assert fails the build.
  if (std::size(kIcons) != std::size(kAllToolIconRoles)) return false;
  for (std::size_t i = 0; i < std::size(kIcons); ++i) {
    if (kIcons[i].role != kAllToolIconRoles[i] || static_cast<std::size_t>(kIcons[i].role) != i) return false;
  }
  return true;
}
static_assert(rowsInRoleOrder(), "one icon row per role, in the order of ToolIconRole");

}  // namespace

void paintToolIcon(QPainter& painter, ToolIconRole role, const QRectF& box, const QColor& colour) {
  const auto index = static_cast<std::size_t>(role);
  // An out-of-range role or an empty box draws nothing and leaves the painter untouched.
  if (index >= std::size(kIcons) || box.isEmpty()) return;
  // The smaller side sets the scale: a 30 by 20 box gives 20/24, and the icon is 20 units square,
  // centred horizontally.
  const double scale = std::min(box.width(), box.height()) / kGrid;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Moving to the centre, scaling, then shifting by half the grid puts grid point (12, 12) on the
  // box's centre; save and restore keep these from the caller.
  painter.translate(box.center());
  painter.scale(scale, scale);
  painter.translate(-kGrid / 2, -kGrid / 2);
  // At scale 20/24 the stroke is kToolIconStroke times 1.2 grid units, which the scale turns back
  // into kToolIconStroke pixels.
  kIcons[index].draw(IconPen(painter, kToolIconStroke / scale, colour));
  painter.restore();
}

}  // namespace plenk
