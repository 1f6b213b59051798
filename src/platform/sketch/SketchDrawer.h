#pragma once
// Draws generated sketch operations with QPainter, through the painter's
// current transform, opacity and clip. Fill sets first, then the outline;
// the dash pattern goes on the outline pen only.

#include <QPainterPath>
#include <QPen>

#include "platform/sketch/Sketch.h"

class QPainter;

namespace plenk::sketch {

// Draws one generated shape. Leaves the painter's pen and brush as it found them.
void drawSketch(QPainter& painter, const SketchDrawable& drawable);

// The pen a set is stroked with (outline or fill strokes), and the path of a set:
// exposed so tests can check what is dashed and what is filled how.
QPen sketchPen(const SketchDrawable& drawable, SetKind kind);
QPainterPath sketchPainterPath(const SketchDrawable& drawable, const OpSet& set);

// The scene painter's "sketch drawer": wraps a painter for one paint and
// generates and draws each shape at once, reusing one buffer for the operations.
class SketchCanvas {
 public:
  explicit SketchCanvas(QPainter& painter) : painter_(painter) {}

  void rectangle(double x, double y, double w, double h, const SketchOptions& o);
  void ellipse(double cx, double cy, double w, double h, const SketchOptions& o);
  void circle(double cx, double cy, double diameter, const SketchOptions& o);
  void polygon(std::span<const Point> points, const SketchOptions& o);
  void path(std::string_view pathData, const SketchOptions& o);
  void polyline(std::span<const Point> points, const SketchOptions& o);
  void line(double x1, double y1, double x2, double y2, const SketchOptions& o);

  QPainter& painter() { return painter_; }

 private:
  QPainter& painter_;
  SketchDrawable buffer_;
};

}  // namespace plenk::sketch
