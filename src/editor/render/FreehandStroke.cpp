/*
 * Paints `draw` elements: the element's points and pressures become freehand samples, the freehand
 * outliner turns them into an outline, and that outline is closed into a non-zero path about the
 * element's origin. drawFreehandStroke first sketches a fill inside a filled stroke's absolute
 * points, then fills the outline in the stroke colour with the painter moved to the element's
 * position. When paint tuning turns caches on, outlines come from FreehandOutlines, keyed by the
 * point and pressure arrays' identity and the options, so a stroke that only moves reuses its
 * path.
 */
#include "editor/render/FreehandStroke.h"

#include <QColor>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "editor/model/Geometry.h"
#include "editor/render/PaintContext.h"
#include "editor/render/PaintTuning.h"
#include "editor/render/TextDrawing.h"
#include "platform/freehand/Freehand.h"
#include "platform/sketch/BandedPaint.h"

namespace plenk {

// A missing, non-finite or negative width falls back to 2, and the outline size is 4.5 times the
// width, so width 2 gives size 9.
freehand::FreehandOptions freehandOptionsFor(const Element& element) {
  double width = element.number(Field::StrokeWidth, 2);
  if (!std::isfinite(width) || width < 0) width = 2;
  freehand::FreehandOptions o;
  o.size = width * 4.5;
  o.thinning = 0.6;
  o.smoothing = 0.5;
  o.streamline = 0.5;
  const Json& pressures = element.get(Field::Pressures);
  // Pressure is simulated whenever the element carries no non-empty pressures array.
  o.simulatePressure = !pressures.isArray() || pressures.size() == 0;
  return o;
}

namespace {

// Freehand outlines kept across paints: a path costs about its points.
constexpr std::size_t kOutlinesBudget = 2'000'000;

QPainterPath outlineAt(const Element& element, double x, double y) {
  const std::vector<Point> points = element.points();
  const std::vector<double> pressures = element.pressures();
  std::vector<freehand::StrokeSample> samples;
  samples.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    // Points past the end of the pressures array get a pressure of 0.5.
    samples.push_back({x + points[i].x, y + points[i].y, i < pressures.size() ? pressures[i] : 0.5});
  }
  const std::vector<freehand::Point> outline = freehand::freehandOutline(samples, freehandOptionsFor(element));
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  // An empty outline yields an empty path, which drawFreehandStroke skips.
  if (outline.empty()) return path;
  path.moveTo(outline[0].x, outline[0].y);
  for (size_t i = 1; i < outline.size(); ++i) path.lineTo(outline[i].x, outline[i].y);
  path.closeSubpath();
  return path;
}

double finiteOr(double v, double def) { return std::isfinite(v) ? v : def; }

}  // namespace

QPainterPath freehandOutline(const Element& element) { return outlineAt(element, element.x(), element.y()); }
QPainterPath relativeFreehandOutline(const Element& element) { return outlineAt(element, 0, 0); }

FreehandOutlines::FreehandOutlines() : outlines_(kOutlinesBudget) {}

const QPainterPath& FreehandOutlines::outlineOf(const Element& element) {
  const Json& points = element.get(Field::Points);
  const Json& pressures = element.get(Field::Pressures);
  const freehand::FreehandOptions o = freehandOptionsFor(element);
  // What shapes the outline: the point and pressure arrays (by identity:
  // values are immutable and shared) and the options.
  const void* ids[] = {&points.asArray(), &pressures.asArray()};
  // Position is left out of the key, so a moved stroke finds the same entry; thinning, smoothing
  // and streamline are constants here and need no place in it.
  key_.assign(reinterpret_cast<const char*>(ids), sizeof ids);
  key_.append(reinterpret_cast<const char*>(&o.size), sizeof o.size);
  key_.push_back(o.simulatePressure ? 1 : 0);
  return outlines_
      .findOrAdd(key_,
                 [&] {
                   // The cost is 8 plus the path's element count; a 100-element outline costs 108
                   // of the 2,000,000 budget.
                   Entry entry{points, pressures, relativeFreehandOutline(element)};
                   const std::size_t cost = 8 + static_cast<std::size_t>(entry.path.elementCount());
                   return std::pair(std::move(entry), cost);
                 })
      .path;
}

void drawFreehandStroke(PaintContext& ctx, const Element& element) {
  if (isFilledStroke(element)) {
    sketch::SketchOptions o = sketchOptions(element);
    o.strokeColor = "none";  // the fill only: the body is the stroke's outline
    // Roughness is capped at 1 for this inside fill.
    o.roughness = std::min(o.roughness, 1.0);
    std::vector<sketch::Point> ring;
    for (const Point& p : absolutePoints(element)) ring.push_back({p.x, p.y});
    ctx.sketch.polygon(ring, o);
  }
  const std::string_view color = element.string(Field::StrokeColor, "#1e1e1e");
  // A stroke colour that paints nothing skips the body; the fill above is still drawn.
  if (!sketch::isPaintedColor(color)) return;
  const double x = finiteOr(element.x(), 0);
  const double y = finiteOr(element.y(), 0);
  // `fresh` lives in this scope so that `outline` may refer to it when caches are off.
  const QPainterPath fresh = paintTuning().caches ? QPainterPath() : relativeFreehandOutline(element);
  const QPainterPath& outline = paintTuning().caches ? ctx.caches.freehandOutlines().outlineOf(element) : fresh;
  if (outline.isEmpty()) return;
  // The transform is put back afterwards so the translation does not carry over to later elements.
  const QTransform before = ctx.painter.transform();
  ctx.painter.translate(x, y);
  sketch::fillPathInBands(ctx.painter, outline, colorFromText(color, Qt::black));
  ctx.painter.setTransform(before);
}

}  // namespace plenk
