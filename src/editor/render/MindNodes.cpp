#include "editor/render/MindNodes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include "editor/model/MindMetrics.h"
#include "editor/render/ImageCache.h"
#include "editor/render/LongLines.h"
#include "editor/render/SurfaceArea.h"
#include "editor/render/PaintTuning.h"
#include "editor/render/TextBoxes.h"
#include "editor/render/TextDrawing.h"
#include "platform/sketch/SketchOptions.h"

namespace plenk {

namespace {

constexpr int kRibbonSegments = 26;
constexpr double kRootMaxRadius = 30;
constexpr double kRootBorder = 3;
constexpr std::string_view kRootDefaultFill = "#fff3bf";

double ribbonStartWidth(double level) {
  if (level <= 1) return 15;
  if (level <= 2) return 9;
  if (level <= 3) return 6;
  return 4;
}

Point centreOf(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

Point cubic(Point p0, Point p1, Point p2, Point p3, double t) {
  const double s = 1 - t;
  return p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
}

// Draws `image` over `target`, only inside `outline`. Painters that keep
// no clip in what they write (the SVG generator draws every picture whole)
// get the picture already cut to the outline, at the size it will show.
void drawImageInPath(QPainter& painter, const QImage& image, const QRectF& target, const QPainterPath& outline) {
  const QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::SVG) {
    painter.save();
    painter.setClipPath(outline, Qt::IntersectClip);
    painter.drawImage(target, image);
    painter.restore();
    return;
  }
  const QTransform& world = painter.worldTransform();
  const double scale = std::sqrt(std::abs(world.determinant()));
  // As sharp as the picture shows, but never larger than a side of this.
  constexpr double kLargestSide = 4096;
  const double fit = std::min({scale, kLargestSide / std::max(1.0, target.width()),
                               kLargestSide / std::max(1.0, target.height())});
  const QSize pixels(std::max(1, static_cast<int>(std::ceil(target.width() * fit))),
                     std::max(1, static_cast<int>(std::ceil(target.height() * fit))));
  QImage cut(pixels, QImage::Format_ARGB32_Premultiplied);
  cut.fill(Qt::transparent);
  {
    QPainter p(&cut);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform toCut = QTransform::fromScale(pixels.width() / target.width(), pixels.height() / target.height())
                                 .translate(-target.x(), -target.y());
    p.setTransform(toCut);
    p.fillPath(outline, Qt::black);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.drawImage(target, image);
  }
  painter.drawImage(target, cut);
}

Rect mindBox(const Element& node) {
  const BoxSize size = mindNodeSize(node);
  return {node.x(), node.y(), size.width, size.height};
}

// The box a node is drawn in. A keyword too small to read is greeked, and its
// box is sized as greeked text is: from its characters' advances, unshaped.
// That is within a few percent of the exact width, a fraction of a device
// pixel at that size, while shaping the tens of thousands of keywords of a
// large map seen whole would hold up its picture for most of a second. A
// keyword long enough to be measured by its advances anyway is sized as
// always, from what is remembered of it.
Rect paintedMindBox(const QPainter& painter, const Element& node) {
  if (isGreeked(painter, mindFontSize(node)) && !isLongLine(node.string(Field::Text))) {
    const ThreadTextMeasurer greeked(greekedMeasurer());
    return mindBox(node);
  }
  return mindBox(node);
}

// Whether a box in the painter's current coordinates may touch the surface.
bool onSurface(const QPainter& painter, const QRectF& box) {
  const QRectF mapped = painter.transform().mapRect(box);
  // Numbers that are not finite give no box to judge by: draw.
  if (!std::isfinite(mapped.left()) || !std::isfinite(mapped.right()) || !std::isfinite(mapped.top()) ||
      !std::isfinite(mapped.bottom())) {
    return true;
  }
  const QRectF surface = surfaceArea(painter);
  return mapped.right() >= surface.left() && mapped.left() <= surface.right() && mapped.bottom() >= surface.top() &&
         mapped.top() <= surface.bottom();
}

void drawRibbon(QPainter& painter, const BranchRibbon& ribbon, const QColor& colour) {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(ribbon.polygon.size()));
  for (const Point& p : ribbon.polygon) polygon.append({p.x, p.y});
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  // Winding fill: where a sharply bending ribbon folds over itself it stays
  // filled. A ribbon can run far across the scene: when it lies wholly off the
  // surface, filling it would only cost time.
  if (!paintTuning().culling || onSurface(painter, polygon.boundingRect())) painter.drawPolygon(polygon, Qt::WindingFill);
  QPen underline(colour, ribbon.endWidth, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(underline);
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(QPointF(ribbon.underline[0].x, ribbon.underline[0].y),
                   QPointF(ribbon.underline[1].x, ribbon.underline[1].y));
}

}  // namespace

BranchRibbon branchRibbon(const Rect& parent, const Rect& child, bool parentIsRoot, double level) {
  BranchRibbon ribbon;
  const Point parentCentre = centreOf(parent);
  const bool right = child.x + child.width / 2 >= parentCentre.x;
  const double bottom = child.y + child.height;
  ribbon.underline = right ? std::array<Point, 2>{Point{child.x, bottom}, Point{child.x + child.width, bottom}}
                           : std::array<Point, 2>{Point{child.x + child.width, bottom}, Point{child.x, bottom}};
  const Point end = ribbon.underline[0];

  Point start;
  if (parentIsRoot) {
    // Where the ray from the centre towards the end leaves the box.
    double dx = end.x - parentCentre.x;
    double dy = end.y - parentCentre.y;
    if (dx == 0 && dy == 0) dy = 1;
    const double ax = dx == 0 ? 1e-9 : std::abs(dx);
    const double ay = dy == 0 ? 1e-9 : std::abs(dy);
    const double k = std::min((parent.width / 2) / ax, (parent.height / 2) / ay);
    start = {parentCentre.x + dx * k, parentCentre.y + dy * k};
  } else {
    const double parentBottom = parent.y + parent.height;
    start = right ? Point{parent.x + parent.width, parentBottom} : Point{parent.x, parentBottom};
  }

  ribbon.startWidth = ribbonStartWidth(level);
  ribbon.endWidth = std::max(2.0, 0.4 * ribbon.startWidth);
  const double gap = end.x - start.x;
  const Point c1{start.x + gap / 2, start.y};
  const Point c2{end.x - gap / 2, end.y};

  std::vector<Point> left;
  std::vector<Point> rightEdge;
  left.reserve(kRibbonSegments + 1);
  rightEdge.reserve(kRibbonSegments + 1);
  Point previous = start;
  for (int i = 0; i <= kRibbonSegments; ++i) {
    const double t = static_cast<double>(i) / kRibbonSegments;
    const Point q = cubic(start, c1, c2, end, t);
    const Point delta = q - previous;
    double length = std::hypot(delta.x, delta.y);
    if (length == 0) length = 1;
    const Point normal{-delta.y / length, delta.x / length};
    const double half = (ribbon.startWidth + (ribbon.endWidth - ribbon.startWidth) * t) / 2;
    left.push_back(q + normal * half);
    rightEdge.push_back(q - normal * half);
    previous = q;
  }
  ribbon.polygon = std::move(left);
  ribbon.polygon.insert(ribbon.polygon.end(), rightEdge.rbegin(), rightEdge.rend());
  return ribbon;
}

double rootCornerRadius(double width, double height) {
  return std::min({height / 2, kRootMaxRadius, width / 2});
}

QPainterPath roundedBoxPath(const Rect& box, double radius) {
  const double r = std::max(0.0, radius);
  const double x = box.x;
  const double y = box.y;
  const double w = box.width;
  const double h = box.height;
  const double d = 2 * r;
  QPainterPath path;
  path.moveTo(x + r, y);
  path.lineTo(x + w - r, y);
  path.arcTo(x + w - d, y, d, d, 90, -90);
  path.lineTo(x + w, y + h - r);
  path.arcTo(x + w - d, y + h - d, d, d, 0, -90);
  path.lineTo(x + r, y + h);
  path.arcTo(x, y + h - d, d, d, 270, -90);
  path.lineTo(x, y + r);
  path.arcTo(x, y, d, d, 180, -90);
  path.closeSubpath();
  return path;
}

void drawMindNode(PaintContext& ctx, const Element& element, bool edited) {
  const double level = mindLevel(element);
  const bool root = level == 0;
  QPainter& painter = ctx.painter;
  const Rect box = paintedMindBox(painter, element);
  painter.save();

  if (!root) {
    if (const Element* parent = ctx.byId.find(element.string(Field::MindParent))) {
      const Element& p = *parent;
      const BranchRibbon ribbon = branchRibbon(paintedMindBox(painter, p), box, mindLevel(p) == 0, level);
      drawRibbon(painter, ribbon, colorFromText(branchShade(element), QColor(0x19, 0x71, 0xc2)));
    }
  } else {
    const QPainterPath outline = roundedBoxPath(box, rootCornerRadius(box.width, box.height));
    const std::string_view background = element.string(Field::BackgroundColor);
    const QColor fallback = colorFromText(kRootDefaultFill);
    painter.fillPath(outline, sketch::isPaintedColor(background) ? colorFromText(background, fallback) : fallback);
    const std::string_view src = element.string(Field::Src);
    if (!src.empty()) {
      // Until the picture decodes, the box colour shows; the load callback repaints.
      if (const std::optional<QImage> image = ctx.caches.pictures().imageFor(src, ctx.request.onImageLoad)) {
        drawImageInPath(painter, *image, QRectF(box.x, box.y, box.width, box.height), outline);
      }
    }
    painter.strokePath(outline, QPen(strokeColorOf(element), kRootBorder));
  }

  const std::shared_ptr<const std::string> shown = sharedMindDisplayText(element);
  const std::string& text = *shown;
  if (!edited && !text.empty()) {
    painter.setPen(root ? strokeColorOf(element) : colorFromText(branchShade(element), strokeColorOf(element)));
    const FontSpec font = FontSpec{fontFamilyOf(element), {mindFontSize(element), level <= 1, false}};
    drawTextLine(painter, ctx.caches.textLines(), font, text, centreOf(box), HAlign::Centre);
  }
  painter.restore();
}

}  // namespace plenk
