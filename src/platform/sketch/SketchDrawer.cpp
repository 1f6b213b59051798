#include "platform/sketch/SketchDrawer.h"

#include <QColor>
#include <QPainter>
#include <QVector>

namespace plenk::sketch {
namespace {

QColor colorOf(const std::string& text) {
  if (!isPaintedColor(text)) return Qt::transparent;
  QColor c = QColor::fromString(QLatin1StringView(text.data(), static_cast<qsizetype>(text.size())));
  return c.isValid() ? c : QColor(Qt::black);
}

}  // namespace

QPen sketchPen(const SketchDrawable& d, SetKind kind) {
  QPen pen;
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  if (kind == SetKind::Outline) {
    pen.setColor(colorOf(d.strokeColor));
    // A width of 0 would be Qt's one-pixel cosmetic pen; keep it a world width.
    const double w = std::max(d.strokeWidth, 0.01);
    pen.setWidthF(w);
    if (!d.dashPattern.empty()) {
      // QPen counts dashes in pen widths and wants dash/gap pairs.
      QVector<qreal> pattern;
      for (double v : d.dashPattern) pattern.push_back(std::max(v, 0.0) / w);
      if (pattern.size() % 2 == 1) pattern += pattern;
      bool any = false;
      for (qreal v : pattern) any = any || v > 0;
      if (any) {
        // Dashes are drawn with flat ends, so a dash is as long as the pattern says.
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(pattern);
      }
    }
  } else {
    pen.setColor(colorOf(d.fillColor));
    pen.setWidthF(std::max(d.fillWeight, 0.01));
  }
  return pen;
}

QColor sketchFillColor(const SketchDrawable& d) { return colorOf(d.fillColor); }

QPainterPath sketchPainterPath(const SketchDrawable& d, const OpSet& set) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  for (const Op& op : d.opsOf(set)) {
    switch (op.kind) {
      case OpKind::Move: path.moveTo(op.a.x, op.a.y); break;
      case OpKind::Line: path.lineTo(op.a.x, op.a.y); break;
      case OpKind::Cubic: path.cubicTo(op.a.x, op.a.y, op.b.x, op.b.y, op.c.x, op.c.y); break;
      case OpKind::Dot: path.addEllipse(QPointF(op.a.x, op.a.y), op.b.x, op.b.y); break;
    }
  }
  return path;
}

void drawSketch(QPainter& painter, const SketchDrawable& d) {
  if (d.sets().empty()) return;
  painter.save();
  for (const OpSet& set : d.sets()) {
    const QPainterPath path = sketchPainterPath(d, set);
    switch (set.kind) {
      case SetKind::Outline:
      case SetKind::FillStrokes:
        painter.strokePath(path, sketchPen(d, set.kind));
        break;
      case SetKind::FillArea:
        painter.fillPath(path, sketchFillColor(d));
        break;
      case SetKind::FillDots: {
        // Dots may touch; non-zero keeps overlapping dots solid.
        QPainterPath dots = path;
        dots.setFillRule(Qt::WindingFill);
        painter.fillPath(dots, sketchFillColor(d));
        break;
      }
    }
  }
  painter.restore();
}

SketchCanvas::SketchCanvas(QPainter& painter) : painter_(painter), cached_(SketchCache::enabled()) {
  if (cached_) SketchCache::local().beginPaint();
}

template <typename Generate>
void SketchCanvas::draw(Generate&& generate) {
  if (!cached_) {
    generate();
    drawSketch(painter_, buffer_);
    return;
  }
  SketchCache& cache = SketchCache::local();
  const PaintedSketch* painted = cache.find(key_.bytes());
  if (!painted) {
    generate();
    PaintedSketch fresh = paintedSketch(buffer_);
    painted = cache.insert(key_.bytes(), std::move(fresh));
    if (!painted) {
      // The cache is full: draw this one without keeping it.
      drawSketch(painter_, buffer_);
      return;
    }
  }
  drawPainted(painter_, *painted);
}

void SketchCanvas::rectangle(double x, double y, double w, double h, const SketchOptions& o) {
  if (cached_) {
    key_.begin(SketchKey::Op::Rectangle, o);
    for (double v : {x, y, w, h}) key_.add(v);
  }
  draw([&] { sketchRectangle(x, y, w, h, o, buffer_); });
}
void SketchCanvas::ellipse(double cx, double cy, double w, double h, const SketchOptions& o) {
  if (cached_) {
    key_.begin(SketchKey::Op::Ellipse, o);
    for (double v : {cx, cy, w, h}) key_.add(v);
  }
  draw([&] { sketchEllipse(cx, cy, w, h, o, buffer_); });
}
void SketchCanvas::circle(double cx, double cy, double diameter, const SketchOptions& o) {
  if (cached_) {
    key_.begin(SketchKey::Op::Circle, o);
    for (double v : {cx, cy, diameter}) key_.add(v);
  }
  draw([&] { sketchCircle(cx, cy, diameter, o, buffer_); });
}
void SketchCanvas::polygon(std::span<const Point> points, const SketchOptions& o) {
  if (cached_) {
    key_.begin(SketchKey::Op::Polygon, o);
    key_.add(points);
  }
  draw([&] { sketchPolygon(points, o, buffer_); });
}
void SketchCanvas::path(std::string_view pathData, const SketchOptions& o) {
  if (cached_) {
    key_.begin(SketchKey::Op::Path, o);
    key_.add(pathData);
  }
  draw([&] { plenk::sketch::sketchPath(pathData, o, buffer_); });
}
void SketchCanvas::polyline(std::span<const Point> points, const SketchOptions& o) {
  if (cached_) {
    key_.begin(SketchKey::Op::Polyline, o);
    key_.add(points);
  }
  draw([&] { sketchPolyline(points, o, buffer_); });
}
void SketchCanvas::line(double x1, double y1, double x2, double y2, const SketchOptions& o) {
  if (cached_) {
    key_.begin(SketchKey::Op::Line, o);
    for (double v : {x1, y1, x2, y2}) key_.add(v);
  }
  draw([&] { sketchLine(x1, y1, x2, y2, o, buffer_); });
}

}  // namespace plenk::sketch
