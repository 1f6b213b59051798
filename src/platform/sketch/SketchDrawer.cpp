/*
 * Converts a SketchDrawable into QPainter paths and pens and draws them. SketchCanvas wraps a
 * painter for one paint. Each call fills key_ with the operation, the options and the geometry
 * taken relative to an anchor. Then draw looks the key up in the optional cache, generates into
 * the reused buffer_ only on a miss, and draws the shape translated to its anchor, so one shape at
 * two places shares an entry.
 */
#include "platform/sketch/SketchDrawer.h"

#include <QColor>
#include <QPainter>
#include <QVector>
#include <cmath>

#include "platform/sketch/BandedPaint.h"

namespace plenk::sketch {
namespace {

// Text that paints nothing gives a transparent colour, and text Qt cannot parse falls back to
// black, so a shape with a bad colour still shows.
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
      // Negative lengths count as 0 and each is divided by the pen width: dashes {4, 2, 6} at
      // width 2 become {2, 1, 3}, which the next line doubles to {2, 1, 3, 2, 1, 3} so dashes and
      // gaps still alternate.
      for (double v : d.dashPattern) pattern.push_back(std::max(v, 0.0) / w);
      if (pattern.size() % 2 == 1) pattern += pattern;
      // A pattern of zeros only would leave nothing to draw, so such a pen stays solid.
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
  // Even-odd, so sub-paths inside others cut holes when the set is filled.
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
  // An empty drawable returns before save, so save and restore stay paired.
  if (d.sets().empty()) return;
  painter.save();
  for (const OpSet& set : d.sets()) {
    const QPainterPath path = sketchPainterPath(d, set);
    switch (set.kind) {
      case SetKind::Outline:
      case SetKind::FillStrokes:
        strokePathInBands(painter, path, sketchPen(d, set.kind));
        break;
      case SetKind::FillArea:
        fillPathInBands(painter, path, sketchFillColor(d));
        break;
      case SetKind::FillDots: {
        // Dots may touch; non-zero keeps overlapping dots solid.
        QPainterPath dots = path;
        dots.setFillRule(Qt::WindingFill);
        fillPathInBands(painter, dots, sketchFillColor(d));
        break;
      }
    }
  }
  painter.restore();
}

namespace {

bool finitePoint(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

SketchCanvas::SketchCanvas(QPainter& painter, SketchCache* cache) : painter_(painter), cache_(cache) {}

template <typename Generate>
void SketchCanvas::draw(Point anchor, Generate&& generate) {
  // Translates only for a non-zero anchor and afterwards puts back just the transform, using the
  // exact matrix saved here.
  const bool moved = anchor.x != 0 || anchor.y != 0;
  const QTransform before = moved ? painter_.transform() : QTransform();
  if (moved) painter_.translate(anchor.x, anchor.y);
  // The key is looked up as the caller built it; on a miss, generate refills buffer_ and the
  // converted shape is stored, the returned pointer being null when the cache refuses it.
  const PaintedSketch* painted = cache_ ? cache_->find(key_.bytes()) : nullptr;
  if (!painted) {
    generate();
    if (cache_) painted = cache_->insert(key_.bytes(), paintedSketch(buffer_));
  }
  // Without a cache, or with a full one, the shape is drawn without keeping it.
  if (painted) drawPainted(painter_, *painted);
  else drawSketch(painter_, buffer_);
  if (moved) painter_.setTransform(before);
}

Point SketchCanvas::relativePoints(std::span<const Point> points) {
  relative_.assign(points.begin(), points.end());
  // An empty list or a non-finite first point keeps the points as given, with anchor (0, 0);
  // otherwise {(10, 10), (20, 15)} becomes {(0, 0), (10, 5)} with anchor (10, 10).
  if (points.empty() || !finitePoint(points[0])) return {0, 0};
  const Point anchor = points[0];
  for (Point& p : relative_) p = {p.x - anchor.x, p.y - anchor.y};
  return anchor;
}

void SketchCanvas::rectangle(double x, double y, double w, double h, const SketchOptions& o) {
  // Rectangle (100, 50, 30, 20) keys as (0, 0, 30, 20) and is drawn translated by (100, 50); a
  // non-finite corner keeps the raw values and no translation.
  const Point at = finitePoint({x, y}) ? Point{x, y} : Point{0, 0};
  key_.begin(SketchKey::Op::Rectangle, o);
  for (double v : {x - at.x, y - at.y, w, h}) key_.add(v);
  draw(at, [&] { sketchRectangle(x - at.x, y - at.y, w, h, o, buffer_); });
}
void SketchCanvas::ellipse(double cx, double cy, double w, double h, const SketchOptions& o) {
  const Point at = finitePoint({cx, cy}) ? Point{cx, cy} : Point{0, 0};
  key_.begin(SketchKey::Op::Ellipse, o);
  for (double v : {cx - at.x, cy - at.y, w, h}) key_.add(v);
  draw(at, [&] { sketchEllipse(cx - at.x, cy - at.y, w, h, o, buffer_); });
}
void SketchCanvas::circle(double cx, double cy, double diameter, const SketchOptions& o) {
  const Point at = finitePoint({cx, cy}) ? Point{cx, cy} : Point{0, 0};
  key_.begin(SketchKey::Op::Circle, o);
  for (double v : {cx - at.x, cy - at.y, diameter}) key_.add(v);
  draw(at, [&] { sketchCircle(cx - at.x, cy - at.y, diameter, o, buffer_); });
}
void SketchCanvas::polygon(std::span<const Point> points, const SketchOptions& o) {
  const Point at = relativePoints(points);
  key_.begin(SketchKey::Op::Polygon, o);
  key_.add(relative_);
  draw(at, [&] { sketchPolygon(relative_, o, buffer_); });
}
void SketchCanvas::path(std::string_view pathData, Point origin, const SketchOptions& o) {
  // The path text is keyed and generated unchanged; only the drawing is translated by origin, so
  // its coordinates are read relative to origin.
  const Point at = finitePoint(origin) ? origin : Point{0, 0};
  key_.begin(SketchKey::Op::Path, o);
  key_.add(pathData);
  draw(at, [&] { plenk::sketch::sketchPath(pathData, o, buffer_); });
}
void SketchCanvas::polyline(std::span<const Point> points, const SketchOptions& o) {
  const Point at = relativePoints(points);
  key_.begin(SketchKey::Op::Polyline, o);
  key_.add(relative_);
  draw(at, [&] { sketchPolyline(relative_, o, buffer_); });
}
void SketchCanvas::line(double x1, double y1, double x2, double y2, const SketchOptions& o) {
  const Point at = finitePoint({x1, y1}) ? Point{x1, y1} : Point{0, 0};
  key_.begin(SketchKey::Op::Line, o);
  for (double v : {x1 - at.x, y1 - at.y, x2 - at.x, y2 - at.y}) key_.add(v);
  draw(at, [&] { sketchLine(x1 - at.x, y1 - at.y, x2 - at.x, y2 - at.y, o, buffer_); });
}

}  // namespace plenk::sketch
