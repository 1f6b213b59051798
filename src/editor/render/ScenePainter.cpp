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
#include "editor/render/PaintExtent.h"
#include "editor/render/PaintTuning.h"
#include "editor/render/TextBoxes.h"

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

// The drawing kinds of the dispatch table.
enum class Kind { ClosedShape, Connector, Draw, Text, Note, Image, Object, Entity, MindNode, Other };

Kind kindOf(std::string_view type) {
  if (type.empty()) return Kind::Other;
  switch (type[0]) {
    case 'r': if (type == "rectangle") return Kind::ClosedShape; break;
    case 'e':
      if (type == "ellipse") return Kind::ClosedShape;
      if (type == "entity") return Kind::Entity;
      break;
    case 'c': if (type == "connector") return Kind::ClosedShape; break;
    case 'd':
      if (type == "diamond") return Kind::ClosedShape;
      if (type == "draw") return Kind::Draw;
      break;
    case 'p':
      if (type == "parallelogram" || type == "path") return Kind::ClosedShape;
      break;
    case 's': if (type == "stadium") return Kind::ClosedShape; break;
    case 'l': if (type == "line") return Kind::Connector; break;
    case 'a': if (type == "arrow") return Kind::Connector; break;
    case 't': if (type == "text") return Kind::Text; break;
    case 'n': if (type == "note") return Kind::Note; break;
    case 'i': if (type == "image") return Kind::Image; break;
    case 'o': if (type == "object") return Kind::Object; break;
    case 'm': if (type == "mindNode") return Kind::MindNode; break;
    default: break;
  }
  return Kind::Other;
}

double finiteOr(double v, double def) { return std::isfinite(v) ? v : def; }

// The world box the surface shows under the camera transform of scale s
// (world to painter units); none when the numbers give no sensible box.
std::optional<Bounds> visibleWorld(const QPainter& painter, const Camera& camera, double s) {
  if (!(s > 0) || !std::isfinite(s)) return std::nullopt;
  const QRectF area = surfaceArea(painter);
  const Bounds view{camera.x + area.left() / s, camera.y + area.top() / s, camera.x + area.right() / s,
                    camera.y + area.bottom() / s};
  if (!std::isfinite(view.minX) || !std::isfinite(view.minY) || !std::isfinite(view.maxX) ||
      !std::isfinite(view.maxY)) {
    return std::nullopt;
  }
  return view;
}

bool outside(const Element& element, const Bounds& view, const ElementMap& byId) {
  const std::optional<Bounds> extent = paintExtent(element, byId);
  return extent && (extent->maxX < view.minX || extent->minX > view.maxX || extent->maxY < view.minY ||
                    extent->minY > view.maxY);
}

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

void drawShape(PaintContext& ctx, const Element& element) {
  const std::string_view type = element.type();
  if (type == "line" || type == "arrow") {
    drawConnectorShape(ctx, element);
    return;
  }
  const double x = finiteOr(element.x(), 0);
  const double y = finiteOr(element.y(), 0);
  const double w = finiteOr(element.width(), 0);
  const double h = finiteOr(element.height(), 0);
  const sketch::SketchOptions o = sketchOptions(element);
  if (type == "rectangle") {
    ctx.sketch.rectangle(x, y, w, h, o);
  } else if (type == "ellipse" || type == "connector") {
    ctx.sketch.ellipse(x + w / 2, y + h / 2, std::abs(w), std::abs(h), o);
  } else if (type == "diamond") {
    const sketch::Point pts[] = {{x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}, {x, y + h / 2}};
    ctx.sketch.polygon(pts, o);
  } else if (type == "parallelogram") {
    const double s = std::min(std::abs(w) * 0.25, std::abs(h));
    const sketch::Point pts[] = {{x + s, y}, {x + w, y}, {x + w - s, y + h}, {x, y + h}};
    ctx.sketch.polygon(pts, o);
  } else if (type == "stadium") {
    ctx.sketch.path(stadiumPathData(x, y, w, h), o);
  } else if (type == "path") {
    const std::string d = pathData(element);
    if (!d.empty()) ctx.sketch.path(d, o);
  }
}

void drawImage(PaintContext& ctx, const Element& element) {
  const QRectF box(finiteOr(element.x(), 0), finiteOr(element.y(), 0), finiteOr(element.width(), 0),
                   finiteOr(element.height(), 0));
  const std::string_view src = element.string(Field::Src);
  if (!src.empty()) {
    if (auto image = ImageCache::instance().imageFor(src, ctx.request.onImageLoad)) {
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
  switch (kindOf(element.type())) {
    case Kind::ClosedShape:
      drawShape(ctx, element);
      if (!edited) drawShapeLabel(ctx, element);
      break;
    case Kind::Connector:
      drawShape(ctx, element);
      drawConnectorLabels(ctx, element, edited);
      break;
    case Kind::Draw:
      drawFreehandStroke(ctx, element);
      break;
    case Kind::Text:
      if (!edited) drawText(ctx, element);
      break;
    case Kind::Note:
      if (edited) {
        // While its text is edited a note shows as a plain sketched box in its own style.
        ctx.sketch.rectangle(finiteOr(element.x(), 0), finiteOr(element.y(), 0), finiteOr(element.width(), 0),
                             finiteOr(element.height(), 0), sketchOptions(element));
      } else {
        drawNote(ctx, element);
      }
      break;
    case Kind::Image:
      drawImage(ctx, element);
      break;
    case Kind::Object: {
      auto it = ctx.request.overrides.find(std::string(element.id()));
      drawClassBox(ctx, element, it == ctx.request.overrides.end() ? nullptr : &it->second);
      break;
    }
    case Kind::Entity:
      drawEntityBox(ctx, element);
      break;
    case Kind::MindNode:
      drawMindNode(ctx, element, edited);
      break;
    case Kind::Other:
      // An unknown type has no shape; its label, if any, still shows.
      if (!edited) drawShapeLabel(ctx, element);
      break;
  }
  if (!lean) {
    p.restore();
    return;
  }
  if (oldTransform) p.setTransform(*oldTransform);
  p.setOpacity(oldOpacity);
}

void paintScene(QPainter& painter, const PaintRequest& request) {
  if (!painter.isActive()) return;
  QPaintDevice* device = painter.device();
  sketch::SketchCanvas sketchCanvas(painter);

  painter.save();
  painter.resetTransform();
  painter.setOpacity(1);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(QRect(0, 0, device->width(), device->height()), Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

  // A device with a pixel ratio of its own already maps logical to device pixels.
  const double deviceRatio = device->devicePixelRatioF() > 0 ? device->devicePixelRatioF() : 1.0;
  const double zoom = finiteOr(request.camera.zoom, 1);
  const double s = zoom * finiteOr(request.dpr, 1) / deviceRatio;
  painter.setTransform(QTransform(s, 0, 0, s, -request.camera.x * s, -request.camera.y * s));

  ElementMap built;
  if (request.byId.empty()) {
    built.reserve(request.elements.size());
    for (const Element& e : request.elements) built.emplace(e.id(), &e);
  }
  const ElementMap& byId = request.byId.empty() ? built : request.byId;
  PaintContext ctx{painter, sketchCanvas, request, byId};

  const std::optional<Bounds> view = paintTuning().culling ? visibleWorld(painter, request.camera, s) : std::nullopt;
  for (const Element& element : request.elements) {
    if (view && outside(element, *view, byId)) continue;
    paintElement(ctx, element);
  }
  if (request.preview) paintElement(ctx, *request.preview);

  if (request.marquee) drawMarquee(ctx, *request.marquee);
  if (!request.highlightId.empty()) {
    auto it = byId.find(request.highlightId);
    if (it != byId.end()) drawHighlight(ctx, *it->second);
  }
  const auto inList = [&](const std::vector<std::string>& ids) {
    std::vector<const Element*> found;
    if (ids.empty()) return found;
    const std::unordered_set<std::string_view> wanted(ids.begin(), ids.end());
    for (const Element& e : request.elements) {
      if (wanted.count(e.id())) found.push_back(&e);
    }
    return found;
  };
  if (!request.errorIds.empty()) {
    const auto framed = inList(request.errorIds);
    if (!framed.empty()) drawErrorFrames(ctx, framed);
  }
  drawSelection(ctx, inList(request.selectedIds), request.presentation);
  updateDotGrid(request);
  painter.restore();
}

void paintScene(QImage& image, const PaintRequest& request) {
  if (image.isNull()) return;
  QPainter painter(&image);
  paintScene(painter, request);
}

}  // namespace plenk
