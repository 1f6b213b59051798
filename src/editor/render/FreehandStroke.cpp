#include "editor/render/FreehandStroke.h"

#include <QColor>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "editor/model/Geometry.h"
#include "editor/render/TextDrawing.h"
#include "platform/freehand/Freehand.h"

namespace plenk {

freehand::FreehandOptions freehandOptionsFor(const Element& element) {
  double width = element.number(Field::StrokeWidth, 2);
  if (!std::isfinite(width) || width < 0) width = 2;
  freehand::FreehandOptions o;
  o.size = width * 4.5;
  o.thinning = 0.6;
  o.smoothing = 0.5;
  o.streamline = 0.5;
  const Json& pressures = element.get(Field::Pressures);
  o.simulatePressure = !pressures.isArray() || pressures.size() == 0;
  return o;
}

QPainterPath freehandOutline(const Element& element) {
  const double x = element.x();
  const double y = element.y();
  const std::vector<Point> points = element.points();
  const std::vector<double> pressures = element.pressures();
  std::vector<freehand::StrokeSample> samples;
  samples.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    samples.push_back({x + points[i].x, y + points[i].y, i < pressures.size() ? pressures[i] : 0.5});
  }
  const std::vector<freehand::Point> outline = freehand::freehandOutline(samples, freehandOptionsFor(element));
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  if (outline.empty()) return path;
  path.moveTo(outline[0].x, outline[0].y);
  for (size_t i = 1; i < outline.size(); ++i) path.lineTo(outline[i].x, outline[i].y);
  path.closeSubpath();
  return path;
}

void drawFreehandStroke(PaintContext& ctx, const Element& element) {
  if (isFilledStroke(element)) {
    sketch::SketchOptions o = sketchOptions(element);
    o.strokeColor = "none";  // the fill only: the body is the stroke's outline
    o.roughness = std::min(o.roughness, 1.0);
    std::vector<sketch::Point> ring;
    for (const Point& p : absolutePoints(element)) ring.push_back({p.x, p.y});
    ctx.sketch.polygon(ring, o);
  }
  const std::string_view color = element.string(Field::StrokeColor, "#1e1e1e");
  if (!sketch::isPaintedColor(color)) return;
  const QPainterPath outline = freehandOutline(element);
  if (!outline.isEmpty()) ctx.painter.fillPath(outline, colorFromText(color, Qt::black));
}

}  // namespace plenk
