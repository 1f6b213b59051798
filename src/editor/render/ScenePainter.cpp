#include "editor/render/ScenePainter.h"

#include <QColor>
#include <QPaintDevice>
#include <QPen>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_set>

#include "editor/model/Combine.h"
#include "editor/render/Connectors.h"
#include "editor/render/FreehandStroke.h"
#include "editor/render/ImageCache.h"
#include "editor/render/Overlays.h"
#include "editor/render/SurfaceArea.h"
#include "editor/render/PaintTuning.h"
#include "editor/render/ClassBoxes.h"
#include "editor/render/TextBoxes.h"
#include "editor/render/TextDrawing.h"
#include "editor/model/TypeTable.h"

namespace plenk {
namespace {

void appendNumber(std::string& out, double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void appendPoint(std::string& out, double x, double y) {
  appendNumber(out, x);
  out += ' ';
  appendNumber(out, y);
}

double finiteOr(double v, double def) { return std::isfinite(v) ? v : def; }

// The world box that the painter-unit rectangle `area` shows under the camera
// transform of scale s (world to painter units); none when the numbers give
// no sensible box.
std::optional<Bounds> worldBoxOf(const QRectF& area, const Camera& camera, double s) {
  if (!(s > 0) || !std::isfinite(s)) return std::nullopt;
  const Bounds view{camera.x + area.left() / s, camera.y + area.top() / s, camera.x + area.right() / s,
                    camera.y + area.bottom() / s};
  if (!std::isfinite(view.minX) || !std::isfinite(view.minY) || !std::isfinite(view.maxX) ||
      !std::isfinite(view.maxY)) {
    return std::nullopt;
  }
  return view;
}

Point originOf(const Element& element) { return {finiteOr(element.x(), 0), finiteOr(element.y(), 0)}; }

}  // namespace

std::string stadiumPathData(double x, double y, double w, double h) {
  const double r = std::min(std::abs(h) / 2, std::abs(w) / 2);
  std::string d;
  d.reserve(160);
  const auto arcTo = [&](double ex, double ey) {
    d += " A ";
    appendPoint(d, r, r);
    d += " 0 0 1 ";
    appendPoint(d, ex, ey);
  };
  d += "M ";
  appendPoint(d, x + r, y);
  d += " L ";
  appendPoint(d, x + w - r, y);
  arcTo(x + w - r, y + h);
  d += " L ";
  appendPoint(d, x + r, y + h);
  arcTo(x + r, y);
  d += " Z";
  return d;
}

namespace {

// The sketched body of each type that has one, drawn from the element's box;
// the sketch canvas generates each shape about its anchor, so the same shape
// elsewhere is the same cached shape.
using ShapeDrawer = void (*)(PaintContext& ctx, const Element& element);

void rectangleShape(PaintContext& ctx, const Element& e) {
  const Point at = originOf(e);
  ctx.sketch.rectangle(at.x, at.y, finiteOr(e.width(), 0), finiteOr(e.height(), 0), sketchOptions(e));
}
void ellipseShape(PaintContext& ctx, const Element& e) {
  const Point at = originOf(e);
  const double w = finiteOr(e.width(), 0);
  const double h = finiteOr(e.height(), 0);
  ctx.sketch.ellipse(at.x + w / 2, at.y + h / 2, std::abs(w), std::abs(h), sketchOptions(e));
}
void diamondShape(PaintContext& ctx, const Element& e) {
  const Point at = originOf(e);
  const double w = finiteOr(e.width(), 0);
  const double h = finiteOr(e.height(), 0);
  const sketch::Point pts[] = {{at.x + w / 2, at.y}, {at.x + w, at.y + h / 2}, {at.x + w / 2, at.y + h}, {at.x, at.y + h / 2}};
  ctx.sketch.polygon(pts, sketchOptions(e));
}
void parallelogramShape(PaintContext& ctx, const Element& e) {
  const Point at = originOf(e);
  const double w = finiteOr(e.width(), 0);
  const double h = finiteOr(e.height(), 0);
  const double s = std::min(std::abs(w) * 0.25, std::abs(h));
  const sketch::Point pts[] = {{at.x + s, at.y}, {at.x + w, at.y}, {at.x + w - s, at.y + h}, {at.x, at.y + h}};
  ctx.sketch.polygon(pts, sketchOptions(e));
}
void stadiumShape(PaintContext& ctx, const Element& e) {
  const Point at = originOf(e);
  ctx.sketch.path(stadiumPathData(0, 0, finiteOr(e.width(), 0), finiteOr(e.height(), 0)), {at.x, at.y},
                  sketchOptions(e));
}
void pathShape(PaintContext& ctx, const Element& e) {
  const Point at = originOf(e);
  // The outlines are stored relative to the element's corner.
  const std::string d = pathData(e, 0, 0);
  if (!d.empty()) ctx.sketch.path(d, {at.x, at.y}, sketchOptions(e));
}

// How each type is painted: its sketched body, if it has one, and its whole paint.
using Painter = void (*)(PaintContext& ctx, const Element& element, bool edited);

struct TypePaint {
  ElementType type;
  ShapeDrawer shape;
  Painter paint;
};

void paintClosedShape(PaintContext& ctx, const Element& element, bool edited) {
  drawShape(ctx, element);
  if (!edited) drawShapeLabel(ctx, element);
}
void paintConnector(PaintContext& ctx, const Element& element, bool edited) {
  drawShape(ctx, element);
  drawConnectorLabels(ctx, element, edited);
}
void paintStroke(PaintContext& ctx, const Element& element, bool) { drawFreehandStroke(ctx, element); }
void paintText(PaintContext& ctx, const Element& element, bool edited) {
  if (!edited) drawText(ctx, element);
}
void paintNote(PaintContext& ctx, const Element& element, bool edited) {
  if (!edited) {
    drawNote(ctx, element);
    return;
  }
  // While its text is edited a note shows as a plain sketched box in its own style.
  rectangleShape(ctx, element);
}
void paintImage(PaintContext& ctx, const Element& element, bool) { drawImage(ctx, element); }
void paintClassBox(PaintContext& ctx, const Element& element, bool) {
  auto it = ctx.request.overrides.find(std::string(element.id()));
  drawClassBox(ctx, element, it == ctx.request.overrides.end() ? nullptr : &it->second);
}
void paintEntityBox(PaintContext& ctx, const Element& element, bool) { drawEntityBox(ctx, element); }
void paintMindNode(PaintContext& ctx, const Element& element, bool edited) { drawMindNode(ctx, element, edited); }
void paintUnknown(PaintContext& ctx, const Element& element, bool edited) {
  // An unknown type has no shape; its label, if any, still shows.
  if (!edited) drawShapeLabel(ctx, element);
}

constexpr auto kTypePaint = typeTable<TypePaint>({
    {ElementType::Rectangle, rectangleShape, paintClosedShape},
    {ElementType::Ellipse, ellipseShape, paintClosedShape},
    {ElementType::Diamond, diamondShape, paintClosedShape},
    {ElementType::Stadium, stadiumShape, paintClosedShape},
    {ElementType::Parallelogram, parallelogramShape, paintClosedShape},
    {ElementType::Connector, ellipseShape, paintClosedShape},
    {ElementType::Text, nullptr, paintText},
    {ElementType::Image, nullptr, paintImage},
    {ElementType::Note, nullptr, paintNote},
    {ElementType::Line, drawConnectorShape, paintConnector},
    {ElementType::Arrow, drawConnectorShape, paintConnector},
    {ElementType::Draw, nullptr, paintStroke},
    {ElementType::Object, nullptr, paintClassBox},
    {ElementType::Entity, nullptr, paintEntityBox},
    {ElementType::MindNode, nullptr, paintMindNode},
    {ElementType::Path, pathShape, paintClosedShape},
    {ElementType::Unknown, nullptr, paintUnknown},
});

}  // namespace

void drawShape(PaintContext& ctx, const Element& element) {
  if (const ShapeDrawer shape = rowFor(kTypePaint, element.elementType()).shape) shape(ctx, element);
}

void drawImage(PaintContext& ctx, const Element& element) {
  const QRectF box(finiteOr(element.x(), 0), finiteOr(element.y(), 0), finiteOr(element.width(), 0),
                   finiteOr(element.height(), 0));
  const std::string_view src = element.string(Field::Src);
  if (!src.empty()) {
    if (auto image = ctx.caches.pictures().imageFor(src, ctx.request.onImageLoad)) {
      ctx.painter.drawImage(box, *image);
      return;
    }
  }
  ctx.painter.save();
  ctx.painter.fillRect(box, QColor(kImagePlaceholderFill));
  QPen pen(QColor(kImagePlaceholderOutline), 1);
  pen.setJoinStyle(Qt::MiterJoin);
  ctx.painter.setPen(pen);
  ctx.painter.setBrush(Qt::NoBrush);
  ctx.painter.drawRect(box);
  ctx.painter.restore();
}

void paintElement(PaintContext& ctx, const Element& element) {
  QPainter& p = ctx.painter;
  // Every drawing function below leaves the painter's state as it found it,
  // so only opacity and rotation need undoing: cheaper than a full save.
  const bool lean = paintTuning().leanState;
  const double oldOpacity = lean ? p.opacity() : 1.0;
  std::optional<QTransform> oldTransform;
  if (!lean) p.save();
  // A missing opacity is opaque; anything outside 0..100 is clamped.
  const double opacity = element.number(Field::Opacity, 100);
  p.setOpacity(std::isfinite(opacity) ? std::clamp(opacity / 100, 0.0, 1.0) : 1.0);
  const double angle = element.angle();
  if (angle != 0 && std::isfinite(angle)) {
    if (lean) oldTransform = p.transform();
    const Point c = boundsCenter(elementBounds(element));
    p.translate(c.x, c.y);
    p.rotate(angle * 180 / std::numbers::pi);
    p.translate(-c.x, -c.y);
  }
  const bool edited = !ctx.request.editingId.empty() && element.id() == ctx.request.editingId;
  rowFor(kTypePaint, element.elementType()).paint(ctx, element, edited);
  if (!lean) {
    p.restore();
    return;
  }
  if (oldTransform) p.setTransform(*oldTransform);
  p.setOpacity(oldOpacity);
}

namespace {

// Paints what reaches the regions (painter units; none: the whole device)
// and clears only the regions. Unless `clip` is set, elements reaching into a
// region are painted whole, past its edges; an element reaching several
// regions is painted once.
void paintArea(QPainter& painter, const PaintRequest& request, const PaintScope& scope, RenderCaches& caches,
               std::span<const QRectF> regions, bool clip) {
  QPaintDevice* device = painter.device();
  sketch::SketchCanvas sketchCanvas(painter, paintTuning().caches ? &caches.sketches() : nullptr);
  std::optional<GreekedText> greeked;
  if (request.greekBelow > 0) greeked.emplace(request.greekBelow);

  painter.save();
  painter.resetTransform();
  painter.setOpacity(1);
  // A device with a pixel ratio of its own already maps logical to device pixels.
  const double deviceRatio = device->devicePixelRatioF() > 0 ? device->devicePixelRatioF() : 1.0;
  if (clip && !regions.empty()) {
    QRegion clipRegion;
    for (const QRectF& r : regions) clipRegion += r.toAlignedRect();
    painter.setClipRegion(clipRegion, Qt::IntersectClip);
  }
  if (scope.clear) {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (regions.empty()) {
      painter.fillRect(QRectF(0, 0, device->width(), device->height()), Qt::transparent);
    } else {
      for (const QRectF& r : regions) painter.fillRect(r, Qt::transparent);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

  const double zoom = finiteOr(request.camera.zoom, 1);
  const double s = zoom * finiteOr(request.dpr, 1) / deviceRatio;
  painter.setTransform(QTransform(s, 0, 0, s, -request.camera.x * s, -request.camera.y * s));

  const SceneIndex& index = caches.sceneIndexFor(request.elements, request.index);
  PaintContext ctx{painter, sketchCanvas, request, index.byId(), caches};

  if (scope.elements) {
    // The painter-unit areas this paint covers, grown for antialiasing.
    std::vector<QRectF> areas;
    if (regions.empty()) {
      areas.push_back(surfaceArea(painter));
    } else {
      for (const QRectF& r : regions)
        areas.push_back(r.adjusted(-kSurfaceMargin, -kSurfaceMargin, kSurfaceMargin, kSurfaceMargin));
    }
    std::vector<std::uint32_t> positions;
    bool culled = paintTuning().culling;
    for (const QRectF& area : areas) {
      const std::optional<Bounds> view = culled ? worldBoxOf(area, request.camera, s) : std::nullopt;
      if (!view) {
        culled = false;
        break;
      }
      const std::vector<std::uint32_t> meeting = index.elementsMeeting(*view);
      positions.insert(positions.end(), meeting.begin(), meeting.end());
    }
    if (culled) {
      if (areas.size() > 1) {
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
      }
      for (const std::uint32_t i : positions) paintElement(ctx, request.elements[i]);
    } else {
      for (const Element& element : request.elements) paintElement(ctx, element);
    }
  }
  if (scope.overlays) paintOverlays(ctx);
  painter.restore();
}

}  // namespace

void paintScene(QPainter& painter, const PaintRequest& request, const PaintScope& scope, RenderCaches* given) {
  if (scope.region) {
    paintRegions(painter, request, std::span<const DeviceRect>(&*scope.region, 1), scope, given);
    return;
  }
  if (!painter.isActive()) return;
  RenderCaches& caches = given ? *given : RenderCaches::forThisThread();
  caches.beginPaint();
  paintArea(painter, request, scope, caches, {}, false);
}

void paintRegions(QPainter& painter, const PaintRequest& request, std::span<const DeviceRect> rects,
                  const PaintScope& scope, RenderCaches* given) {
  if (!painter.isActive()) return;
  RenderCaches& caches = given ? *given : RenderCaches::forThisThread();
  caches.beginPaint();
  QPaintDevice* device = painter.device();
  const double deviceRatio = device->devicePixelRatioF() > 0 ? device->devicePixelRatioF() : 1.0;
  // The scratch image must be exactly the device's size: a path crossing the
  // device's edge is rasterised differently from one drawn whole.
  const QRect deviceRect(QPoint(0, 0), devicePixelSize(*device));
  std::vector<QRect> regions;
  std::vector<QRectF> logical;
  for (const DeviceRect& r : rects) {
    const QRect region = QRect(r.x, r.y, std::max(r.width, 0), std::max(r.height, 0)) & deviceRect;
    if (region.isEmpty()) continue;
    regions.push_back(region);
    logical.emplace_back(region.x() / deviceRatio, region.y() / deviceRatio, region.width() / deviceRatio,
                         region.height() / deviceRatio);
  }
  if (regions.empty()) return;
  if (!scope.clear) {
    // Drawn over what is there: a clip is enough.
    paintArea(painter, request, scope, caches, logical, true);
    return;
  }
  // A clip changes how Qt blends antialiased edges and glyphs by a shade,
  // and moving the camera by whole pixels changes how glyphs snap to pixels.
  // So the elements reaching the regions are painted unclipped, at their very
  // places, onto an image the size of the device (of which only the regions
  // are cleared), and the regions are copied in place.
  QImage& scratch = caches.scratchImage(deviceRect.size(), deviceRatio);
  QPainter scratchPainter(&scratch);
  paintArea(scratchPainter, request, scope, caches, logical, false);
  scratchPainter.end();
  painter.save();
  painter.resetTransform();
  painter.setOpacity(1);
  painter.setClipping(false);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (size_t i = 0; i < regions.size(); ++i) painter.drawImage(logical[i], scratch, QRectF(regions[i]));
  painter.restore();
}

void paintOverlays(PaintContext& ctx) {
  const PaintRequest& request = ctx.request;
  if (request.preview) paintElement(ctx, *request.preview);
  if (request.marquee) drawMarquee(ctx, *request.marquee);
  if (!request.highlightId.empty()) {
    if (const Element* highlighted = ctx.byId.find(request.highlightId)) drawHighlight(ctx, *highlighted);
  }
  // The index the elements were painted with: it knows where each id stands
  // in the list and every element's bounds.
  const SceneIndex& index = ctx.caches.sceneIndexFor(request.elements, request.index);
  const auto inList = [&](const std::vector<std::string>& ids) {
    std::vector<std::size_t> positions;
    positions.reserve(ids.size());
    for (const std::string& id : ids) {
      if (const std::optional<std::size_t> at = index.byId().positionOf(id)) positions.push_back(*at);
    }
    // In z-order, each once.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    OverlayTargets found;
    found.elements.reserve(positions.size());
    found.bounds.reserve(positions.size());
    for (const std::size_t at : positions) {
      found.elements.push_back(&request.elements[at]);
      found.bounds.push_back(index.boundsAt(at));
    }
    return found;
  };
  if (!request.errorIds.empty()) {
    const OverlayTargets framed = inList(request.errorIds);
    if (!framed.elements.empty()) drawErrorFrames(ctx, framed.elements);
  }
  const OverlayTargets selected = inList(request.selectedIds);
  drawSelection(ctx, selected.elements, selected.bounds, request.presentation);
  updateDotGrid(request);
}

void paintRegion(QPainter& painter, const PaintRequest& request, const DeviceRect& region, RenderCaches* caches) {
  PaintScope scope;
  scope.region = region;
  paintScene(painter, request, scope, caches);
}

void paintScene(QImage& image, const PaintRequest& request, RenderCaches* caches) {
  if (image.isNull()) return;
  QPainter painter(&image);
  paintScene(painter, request, PaintScope{}, caches);
}

}  // namespace plenk
