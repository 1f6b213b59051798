#include "editor/render/Connectors.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "editor/model/TextMetrics.h"
#include "editor/render/Arrowheads.h"
#include "editor/render/TextDrawing.h"
#include "platform/sketch/SketchOptions.h"

namespace plenk {

namespace {

constexpr double kCentreLabelDefaultSize = 20;
constexpr double kEndLabelDefaultSize = 16;
constexpr double kEndLabelScale = 0.85;
constexpr double kEndLabelInset = 16;
constexpr double kEndLabelSideOffset = 11;
// How far a parallel label's centre stands off the line, in font sizes.
constexpr double kParallelOffset = 0.7;
constexpr double kMaskPadX = 5;
constexpr double kMaskPadY = 2.5;
// Points of a line closer than this many device pixels to the last point kept
// are passed over when it is drawn: a line of a million points, shown whole,
// would otherwise be sketched and rasterised a hundred times over in every
// pixel it crosses. Closer points cannot change where the line shows by more
// than this, and the sketch wobbles of such short steps are smaller still.
constexpr double kPolylineMergePixels = 1;
// A line still holding more points than this once merged is dense: thousands
// of steps a pixel or two long, each sketched with its own wobbles and round
// ends, cost the painter far more than the trail they draw. Such a line is
// drawn through the points where it turns by more than
// kDenseLineTolerancePixels: no point of it lies further than that from the
// line drawn. Lines of fewer points are drawn point for point.
constexpr std::size_t kDenseLinePoints = 2048;
constexpr double kDenseLineTolerancePixels = 0.5;

void drawLineLabel(PaintContext& ctx, const Element& element, const std::vector<Point>& points) {
  const std::string_view label = element.string(Field::Label);
  if (label.empty()) return;
  const std::string_view family = fontFamilyOf(element);
  const double size = fontSizeOf(element, kCentreLabelDefaultSize);
  const std::vector<std::string_view> lines = splitLines(label);
  double widest = 0;
  for (std::string_view line : lines) widest = std::max(widest, textMeasurer().lineWidth(line, size, family, false));
  const bool parallel = element.string(Field::LabelPosition) == "parallel";
  const LineLabelLayout layout = lineLabelLayout(points.front(), points.back(), parallel, size,
                                                 static_cast<int>(lines.size()), widest, ctx.request.background);

  QPainter& painter = ctx.painter;
  painter.save();
  if (layout.mask) {
    painter.fillRect(QRectF(layout.mask->x, layout.mask->y, layout.mask->width, layout.mask->height),
                     colorFromText(ctx.request.background, Qt::white));
  }
  painter.translate(layout.origin.x, layout.origin.y);
  if (layout.angle != 0) painter.rotate(layout.angle * 180 / std::numbers::pi);
  painter.setPen(strokeColorOf(element));
  const FontSpec font = FontSpec{family, {size, false, false}};
  const std::optional<QRectF> shown = shownArea(painter);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Point centre = layout.lineCentres[i];
    if (lineMayShow(shown, centre.y - size / 2, size))
      drawTextLine(painter, ctx.caches.textLines(), font, lines[i], centre, HAlign::Centre);
  }
  painter.restore();
}

void drawEndLabel(QPainter& painter, ShapedLines& lines, const FontSpec& font, std::string_view text, Point end, Point neighbour) {
  if (text.empty()) return;
  // An end label is one line: line breaks read as spaces.
  std::string line(text);
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::replace(line.begin(), line.end(), '\r', ' ');
  drawTextLine(painter, lines, font, line, endLabelCentre(end, neighbour), HAlign::Centre);
}

void drawEndLabels(PaintContext& ctx, const Element& element, const std::vector<Point>& points) {
  const std::string_view start = element.string(Field::StartLabel);
  const std::string_view end = element.string(Field::EndLabel);
  if (start.empty() && end.empty()) return;
  const FontSpec font =
      FontSpec{fontFamilyOf(element), {fontSizeOf(element, kEndLabelDefaultSize) * kEndLabelScale, false, false}};
  QPainter& painter = ctx.painter;
  painter.save();
  painter.setPen(strokeColorOf(element));
  const std::size_t n = points.size();
  drawEndLabel(painter, ctx.caches.textLines(), font, start, points[0], points[1]);
  drawEndLabel(painter, ctx.caches.textLines(), font, end, points[n - 1], points[n - 2]);
  painter.restore();
}

}  // namespace

std::string_view startArrowheadOf(const Element& element) { return element.string(Field::StartArrowhead, "none"); }

std::string_view endArrowheadOf(const Element& element) {
  return element.string(Field::EndArrowhead, element.type() == "arrow" ? "arrow" : "none");
}

std::vector<Point> pointsAsShown(const std::vector<Point>& points, double minStep) {
  if (points.size() <= 2 || !(minStep > 0) || !std::isfinite(minStep)) return points;
  std::vector<Point> kept;
  kept.push_back(points.front());
  const double limit = minStep * minStep;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const double dx = points[i].x - kept.back().x;
    const double dy = points[i].y - kept.back().y;
    // Not finite: kept, so that the sketch sees what the element holds.
    if (!(dx * dx + dy * dy < limit)) kept.push_back(points[i]);
  }
  kept.push_back(points.back());
  return kept;
}

std::vector<Point> pointsAlongTurns(const std::vector<Point>& points, double tolerance) {
  if (points.size() <= 2 || !(tolerance > 0) || !std::isfinite(tolerance)) return points;
  // One pass. From each kept point (the anchor), a later point within the
  // tolerance of it lies within the tolerance of any line from there; a point
  // further away allows the next kept point only inside the cone of
  // directions whose lines pass within the tolerance of it. Points are passed
  // over while each falls inside the cone of those before it and does not
  // turn back behind the furthest of them; the first that does not makes the
  // point before it the next anchor.
  const auto cross = [](Point a, Point b) { return a.x * b.y - a.y * b.x; };
  std::vector<Point> kept{points.front()};
  Point low{}, high{};
  bool coned = false;
  double furthest = 0;
  const auto fits = [&](Point p) {
    const Point v{p.x - kept.back().x, p.y - kept.back().y};
    const double d = std::hypot(v.x, v.y);
    if (!std::isfinite(d)) return false;
    if (d <= tolerance) return true;
    const Point u{v.x / d, v.y / d};
    const double sine = tolerance / d;
    const double cosine = std::sqrt(std::max(0.0, 1 - sine * sine));
    const Point l{u.x * cosine + u.y * sine, -u.x * sine + u.y * cosine};
    const Point h{u.x * cosine - u.y * sine, u.x * sine + u.y * cosine};
    if (!coned) {
      coned = true;
      low = l;
      high = h;
      furthest = d;
      return true;
    }
    if (cross(low, u) < 0 || cross(u, high) < 0 || d < furthest - tolerance) return false;
    if (cross(low, l) > 0) low = l;
    if (cross(h, high) > 0) high = h;
    furthest = std::max(furthest, d);
    return true;
  };
  std::size_t anchor = 0;  // index of the last point kept
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    if (fits(points[i])) continue;
    if (anchor != i - 1) {
      kept.push_back(points[i - 1]);
      anchor = i - 1;
      coned = false;
      if (fits(points[i])) continue;
    }
    // Not finite: kept as it is, so that the sketch sees what the line holds.
    kept.push_back(points[i]);
    anchor = i;
    coned = false;
  }
  // The end closes the last run only if the points passed over lie along it.
  if (anchor != points.size() - 2 && !fits(points.back())) kept.push_back(points[points.size() - 2]);
  kept.push_back(points.back());
  return kept;
}

double deviceScaleOf(const QPainter& painter) {
  // Device pixels per world unit along a line, for the similarity transforms
  // the scene is painted under (zoom, rotation).
  return std::sqrt(std::abs(painter.transform().determinant()));
}

void drawConnectorShape(PaintContext& ctx, const Element& element) {
  const std::vector<Point> points = absolutePoints(element);
  if (points.size() < 2) return;
  const double scale = deviceScaleOf(ctx.painter);
  std::vector<Point> shown = pointsAsShown(points, kPolylineMergePixels / scale);
  if (shown.size() > kDenseLinePoints) shown = pointsAlongTurns(shown, kDenseLineTolerancePixels / scale);
  ctx.sketch.polyline(toSketchPoints(shown), sketchOptions(element));
  const std::size_t n = points.size();
  drawArrowhead(ctx.sketch, element, points[0], points[1], startArrowheadOf(element));
  drawArrowhead(ctx.sketch, element, points[n - 1], points[n - 2], endArrowheadOf(element));
}

void drawConnectorLabels(PaintContext& ctx, const Element& element, bool edited) {
  const std::vector<Point> points = absolutePoints(element);
  if (points.size() < 2) return;
  if (!edited) drawLineLabel(ctx, element, points);
  drawEndLabels(ctx, element, points);
}

LineLabelLayout lineLabelLayout(Point first, Point last, bool parallel, double fontSize, int lineCount,
                                double widestLine, std::string_view background) {
  LineLabelLayout layout;
  // The midpoint of the ends, not of the polyline: a bent line keeps its label
  // between its ends.
  layout.origin = {(first.x + last.x) / 2, (first.y + last.y) / 2};
  layout.fontSize = fontSize;
  layout.lineHeight = kLineHeightFactor * fontSize;
  const double blockOffset = (lineCount - 1) * layout.lineHeight / 2;
  double top = -blockOffset;
  if (parallel) {
    // Turned with the line but never upside down: the text reads left to right
    // (or downwards) and stands on the side that is up in the turned frame.
    double angle = std::atan2(last.y - first.y, last.x - first.x);
    if (angle > std::numbers::pi / 2) angle -= std::numbers::pi;
    if (angle < -std::numbers::pi / 2) angle += std::numbers::pi;
    layout.angle = angle;
    top -= kParallelOffset * fontSize;
  } else if (sketch::isPaintedColor(background) && colorFromText(background, QColor()).isValid()) {
    const double height = lineCount * layout.lineHeight;
    layout.mask = Rect{layout.origin.x - widestLine / 2 - kMaskPadX, layout.origin.y - height / 2 - kMaskPadY,
                       widestLine + 2 * kMaskPadX, height + 2 * kMaskPadY};
  }
  for (int i = 0; i < lineCount; ++i) layout.lineCentres.push_back({0, top + i * layout.lineHeight});
  return layout;
}

Point endLabelCentre(Point end, Point neighbour) {
  const double dx = neighbour.x - end.x;
  const double dy = neighbour.y - end.y;
  double length = std::hypot(dx, dy);
  if (length == 0) length = 1;
  const Point d{dx / length, dy / length};
  return {end.x + kEndLabelInset * d.x - kEndLabelSideOffset * d.y,
          end.y + kEndLabelInset * d.y + kEndLabelSideOffset * d.x};
}

}  // namespace plenk
