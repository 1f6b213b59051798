#include "editor/render/PngExport.h"

#include <cstdio>

#include <QBuffer>
#include <QColor>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "editor/model/TextMetrics.h"
#include "editor/render/ImageCache.h"
#include "editor/render/QtTextMeasurer.h"
#include "editor/render/RenderCaches.h"
#include "editor/render/ScenePainter.h"
#include "editor/render/TextDrawing.h"
#include "platform/sketch/SketchOptions.h"

namespace plenk {

std::vector<std::string> pictureSources(const ElementList& elements) {
  std::vector<std::string> sources;
  std::unordered_set<std::string_view> seen;
  // Image elements and central ideas both show the picture their `src` names.
  for (const Element& e : elements) {
    const std::string_view src = e.string(Field::Src);
    if (!src.empty() && seen.insert(src).second) sources.emplace_back(src);
  }
  return sources;
}

PaintRequest exportPaintRequest(const ElementList& elements, const Rect& bounds, double scale,
                                std::string_view background) {
  PaintRequest request;
  request.elements = elements;
  request.camera = Camera{bounds.x - kExportMargin, bounds.y - kExportMargin, 1};
  request.dpr = scale;
  request.width = bounds.width + 2 * kExportMargin;
  request.height = bounds.height + 2 * kExportMargin;
  request.background = !sketch::isPaintedColor(background) ? std::string("transparent") : std::string(background);
  return request;
}

Result<QImage> renderPngImage(const ElementList& elements, double scale, std::string_view background) {
  const std::optional<Rect> b = sceneBounds(elements);
  if (!b) return Result<QImage>::fail("Nothing to export: the document has no elements");
  if (!(scale > 0) || !std::isfinite(scale)) return Result<QImage>::fail("The scale must be a positive number");
  const double w = b->width + 2 * kExportMargin;
  const double h = b->height + 2 * kExportMargin;
  const double pw = std::max(1.0, std::round(w * scale));
  const double ph = std::max(1.0, std::round(h * scale));
  if (!std::isfinite(pw) || !std::isfinite(ph) || pw > kMaxPictureSide || ph > kMaxPictureSide ||
      pw * ph > static_cast<double>(kMaxPicturePixels)) {
    // Sizes beyond what an integer holds are shown in floating form.
    const auto shown = [](double v) {
      if (!std::isfinite(v)) return std::string("∞");
      if (v < 1e15) return std::to_string(static_cast<long long>(v));
      char text[32];
      std::snprintf(text, sizeof text, "%.3g", v);
      return std::string(text);
    };
    return Result<QImage>::fail("The picture would be " + shown(pw) + " × " + shown(ph) +
                                " pixels, too large to create (at most " + std::to_string(kMaxPictureSide) +
                                " pixels a side and " + std::to_string(kMaxPicturePixels / 1000000) +
                                " million pixels); export fewer elements or at a smaller scale");
  }
  QImage image(static_cast<int>(pw), static_cast<int>(ph), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) {
    return Result<QImage>::fail("Not enough memory for a picture of " + std::to_string(static_cast<long long>(pw)) +
                                " × " + std::to_string(static_cast<long long>(ph)) + " pixels");
  }
  // Every picture is decoded before it is drawn: an export never waits on the
  // UI's decoding and never writes a placeholder for a slow picture.
  ImageCache::instance().finishDecoding(pictureSources(elements));

  paintScene(image, exportPaintRequest(elements, *b, scale, background));

  if (!sketch::isPaintedColor(background)) return image;
  const QColor color = colorFromText(background, QColor());
  if (!color.isValid()) return image;
  QImage filled(image.size(), QImage::Format_ARGB32_Premultiplied);
  if (filled.isNull()) return Result<QImage>::fail("Not enough memory for the picture's background");
  filled.fill(color);
  {
    QPainter p(&filled);
    p.drawImage(0, 0, image);
  }
  return filled;
}

std::optional<std::string> renderPng(const ElementList& elements, double scale, std::string_view background) {
  Result<QImage> image = renderPngImage(elements, scale, background);
  if (!image.ok()) return std::nullopt;
  return pngDataUrl(*image);
}

QImage renderThumbnailImage(const ElementList& elements, int width, int height, QImage* reuse) {
  // Boxes sized by their text are sized from the characters' advances, not
  // shaped: a few percent of a box's width is a fraction of a pixel here,
  // and shaping the hand-drawn font costs more than painting the rest. What
  // is sized so is kept in caches of the thumbnails' own, on every thread.
  const ThreadTextMeasurer estimated(characterAdvanceMeasurer());
  thread_local RenderCaches caches;
  const std::optional<Rect> b = sceneBounds(elements);
  if (!b || width <= 0 || height <= 0) return {};
  const QSize size(2 * width, 2 * height);
  QImage fresh;
  QImage& image = reuse ? *reuse : fresh;
  if (image.size() != size || image.format() != QImage::Format_ARGB32_Premultiplied)
    image = QImage(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  ImageCache::instance().finishDecoding(pictureSources(elements));
  // Fit the camera as the canvas does, with a margin of 0.2.
  const double zoom =
      std::clamp(std::min(width / std::max(b->width, 1.0), height / std::max(b->height, 1.0)) * 0.8, 0.1, 30.0);
  PaintRequest request;
  request.elements = elements;
  request.camera = Camera{b->x + b->width / 2 - width / 2.0 / zoom, b->y + b->height / 2 - height / 2.0 / zoom, zoom};
  request.dpr = 2;
  request.width = width;
  request.height = height;
  request.background = "#ffffff";
  // Text under a few device pixels cannot be read in a thumbnail at any
  // size it is shown; greeked, it costs a bar instead of shaping.
  request.greekBelow = kThumbnailGreekBelow;
  paintScene(image, request, &caches);
  return image;
}

std::string renderThumbnail(const ElementList& elements, int width, int height) {
  const QImage image = renderThumbnailImage(elements, width, height);
  if (image.isNull()) return {};
  return pngDataUrl(image);
}

QByteArray encodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return bytes;
}

std::string pngDataUrl(const QImage& image) {
  const QByteArray png = encodePng(image);
  if (png.isEmpty()) return {};
  return "data:image/png;base64," + png.toBase64().toStdString();
}

}  // namespace plenk
