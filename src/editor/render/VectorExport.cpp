/*
 * Turns an element list into the bytes of an SVG, PDF or PNG file. planPicture checks the list and
 * the scale, sizes the picture in whole pixels, waits for every embedded picture to decode and
 * builds the paint request. renderSvg and renderPdf then open a Qt paint device over an in-memory
 * buffer and hand it to paintVector, which fills the background and runs the scene painter.
 * renderPicture chooses the path by format and sends PNG through the raster export. One table,
 * kFormats, maps each format to its extension and media type, and it is read in both directions.
 */
#include "editor/render/VectorExport.h"

#include <QBuffer>
#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "editor/model/Geometry.h"
#include "editor/render/ImageCache.h"
#include "editor/render/PngExport.h"
#include "editor/render/ScenePainter.h"
#include "editor/render/TextDrawing.h"
#include "platform/sketch/SketchOptions.h"

namespace plenk {
namespace {

// Pixels of a vector picture: 1/96 inch, as a browser counts them.
constexpr int kPixelsPerInch = 96;
// A 96-pixel inch is 72 points, so one pixel is 0.75 point: an 800-pixel-wide picture becomes a
// 600-point-wide page.
constexpr double kPointsPerPixel = 72.0 / kPixelsPerInch;

// The cast to unsigned char keeps bytes above 127 a valid argument to std::tolower. Only ASCII
// letters change case.
std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// What a vector export draws: the request and the picture's size in pixels.
struct VectorPlan {
  // Built by exportPaintRequest for the scene bounds, scale and background that the whole export
  // uses.
  PaintRequest request;
  // Whole pixels, at least 1 on each side, and no more than kMaxPictureSide.
  int width = 0;
  int height = 0;
};

// Fails when the list has no scene bounds or when the scale is unusable. Otherwise each side is
// the bounds plus a margin on both sides, times the scale, rounded: a 100-unit-wide scene at scale
// 2 is round((100 + 2·kExportMargin)·2) pixels wide.
Result<VectorPlan> planPicture(const ElementList& elements, double scale, std::string_view background) {
  const std::optional<Rect> b = sceneBounds(elements);
  if (!b) return Result<VectorPlan>::fail("Nothing to export: the document has no elements");
  // Written as !(scale > 0) so that NaN, for which every comparison is false, is rejected along
  // with zero and negatives. isfinite rejects infinity.
  if (!(scale > 0) || !std::isfinite(scale)) return Result<VectorPlan>::fail("The scale must be a positive number");
  // The same whole-pixel size as the PNG, so the two pictures line up.
  const double pw = std::max(1.0, std::round((b->width + 2 * kExportMargin) * scale));
  // The floor of 1 keeps a very small scene at scale near zero from producing a zero-sized device.
  const double ph = std::max(1.0, std::round((b->height + 2 * kExportMargin) * scale));
  // This check runs before the int casts below, so an infinite side or one past the limit never
  // reaches them.
  if (!std::isfinite(pw) || !std::isfinite(ph) || pw > kMaxPictureSide || ph > kMaxPictureSide) {
    return Result<VectorPlan>::fail("The picture would be larger than " + std::to_string(kMaxPictureSide) +
                                    " pixels a side; export fewer elements or at a smaller scale");
  }
  // Every picture is decoded first, so none is written as its placeholder.
  ImageCache::instance().finishDecoding(pictureSources(elements));
  return VectorPlan{exportPaintRequest(elements, *b, scale, background), static_cast<int>(pw),
                    static_cast<int>(ph)};
}

// Fills the background (unless transparent) and paints the elements over it.
void paintVector(QPainter& painter, const VectorPlan& plan, std::string_view background) {
  // The fallback given to colorFromText is an invalid QColor, so an unreadable colour text leaves
  // the page unfilled rather than painting it black.
  if (sketch::isPaintedColor(background)) {
    const QColor color = colorFromText(background, QColor());
    if (color.isValid()) painter.fillRect(QRectF(0, 0, plan.width, plan.height), color);
  }
  // Nothing to clear on a fresh page, and no overlay is ever exported.
  PaintScope scope;
  scope.clear = false;
  scope.overlays = false;
  paintScene(painter, plan.request, scope);
}

// One row per format. The order matters: rowOf falls back to the first row.
struct FormatRow {
  PictureFormat format;
  std::string_view extension;
  std::string_view mediaType;
};
constexpr FormatRow kFormats[] = {
    {PictureFormat::png, "png", "image/png"},
    {PictureFormat::svg, "svg", "image/svg+xml"},
    {PictureFormat::pdf, "pdf", "application/pdf"},
};

// Looks the format up by linear search. A value missing from the table gets the PNG row.
const FormatRow& rowOf(PictureFormat format) {
  for (const FormatRow& row : kFormats) {
    if (row.format == format) return row;
  }
  return kFormats[0];
}

}  // namespace

// Lower-cases the name before comparing, so "SVG" and "Svg" both give svg. An empty name matches
// no row.
std::optional<PictureFormat> pictureFormatNamed(std::string_view name) {
  const std::string n = lowered(name);
  for (const FormatRow& row : kFormats) {
    if (row.extension == n) return row.format;
  }
  return std::nullopt;
}

// Takes the text after the last dot: "Diagram.PDF" gives pdf, and "diagram." gives nothing. When a
// slash or backslash follows that dot, the dot belongs to a folder name, so "out.svg/picture"
// gives nothing.
std::optional<PictureFormat> pictureFormatOfPath(std::string_view path) {
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view extension = path.substr(dot + 1);
  if (extension.find_first_of("/\\") != std::string_view::npos) return std::nullopt;
  return pictureFormatNamed(extension);
}


std::string_view pictureExtension(PictureFormat format) { return rowOf(format).extension; }
std::string_view pictureMediaType(PictureFormat format) { return rowOf(format).mediaType; }

// The inner block ends the painter and destroys the generator and buffer before the bytes are
// inspected, so everything written is in `bytes` by then.
Result<QByteArray> renderSvg(const ElementList& elements, double scale, std::string_view background) {
  Result<VectorPlan> plan = planPicture(elements, scale, background);
  if (!plan) return Result<QByteArray>::fail(plan.error());
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // Size, view box and resolution are all in the plan's pixels, so one scene unit maps to
    // `scale` SVG user units.
    svg.setSize(QSize(plan->width, plan->height));
    svg.setViewBox(QRect(0, 0, plan->width, plan->height));
    svg.setResolution(kPixelsPerInch);
    svg.setTitle(QStringLiteral("Plenk diagram"));
    QPainter painter;
    // A painter that cannot begin leaves the buffer unwritten; the error is returned from inside
    // the block.
    if (!painter.begin(&svg)) return Result<QByteArray>::fail("Could not start the SVG picture");
    paintVector(painter, *plan, background);
    painter.end();
  }
  if (bytes.isEmpty()) return Result<QByteArray>::fail("Could not write the SVG picture");
  // Qt states the size in millimetres; in pixels a browser and an editor
  // place it exactly as large as the PNG.
  const qsizetype at = bytes.indexOf("<svg width=\"");
  // Only the opening svg tag, from `<svg width="` to its first '>', is edited; the rest of the
  // document keeps Qt's bytes.
  const qsizetype close = at < 0 ? -1 : bytes.indexOf('>', at);
  if (at >= 0 && close > at) {
    const QByteArray head = bytes.mid(at, close - at);
    const qsizetype w = head.indexOf("width=\""), h = head.indexOf("height=\"");
    // 7 and 8 are the lengths of `width="` and `height="`, so wEnd and hEnd land on the closing
    // quotes of the two values.
    const qsizetype wEnd = w < 0 ? -1 : head.indexOf('"', w + 7), hEnd = h < 0 ? -1 : head.indexOf('"', h + 8);
    // The rewrite happens only when width comes before height and both values are closed;
    // otherwise the millimetre size is left as Qt wrote it.
    if (w >= 0 && h > wEnd && wEnd > w && hEnd > h) {
      // Keeps everything around the two attributes and swaps only their values: a millimetre width
      // becomes the pixel count, for example width="800".
      QByteArray fixed = head.left(w) + "width=\"" + QByteArray::number(plan->width) + "\"" +
                         head.mid(wEnd + 1, h - wEnd - 1) + "height=\"" + QByteArray::number(plan->height) + "\"" +
                         head.mid(hEnd + 1);
      bytes.replace(at, close - at, fixed);
    }
  }
  return bytes;
}

// Same plan and paint as the SVG. The writer's resolution of 96 makes the painter's units the
// plan's pixels.
Result<QByteArray> renderPdf(const ElementList& elements, double scale, std::string_view background) {
  Result<VectorPlan> plan = planPicture(elements, scale, background);
  if (!plan) return Result<QByteArray>::fail(plan.error());
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kPixelsPerInch);
    pdf.setCreator(QStringLiteral("Plenk"));
    pdf.setTitle(QStringLiteral("Plenk diagram"));
    // One page exactly the picture's size, without margins.
    const QSizeF points(plan->width * kPointsPerPixel, plan->height * kPointsPerPixel);
    // Portrait keeps the size as given; landscape would turn a wide page tall.
    pdf.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                  QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&pdf)) return Result<QByteArray>::fail("Could not start the PDF document");
    paintVector(painter, *plan, background);
    painter.end();
  }
  // An empty buffer means the writer produced nothing, even though the painter began.
  if (bytes.isEmpty()) return Result<QByteArray>::fail("Could not write the PDF document");
  return bytes;
}

// SVG and PDF return directly. PNG leaves the switch to take the raster path, and so does any
// value outside the three cases.
Result<QByteArray> renderPicture(PictureFormat format, const ElementList& elements, double scale,
                                 std::string_view background) {
  switch (format) {
    case PictureFormat::svg:
      return renderSvg(elements, scale, background);
    case PictureFormat::pdf:
      return renderPdf(elements, scale, background);
    case PictureFormat::png:
      break;
  }
  Result<QImage> image = renderPngImage(elements, scale, background);
  if (!image) return Result<QByteArray>::fail(image.error());
  QByteArray png = encodePng(*image);
  // Encoding is a separate step from rendering, so an empty result is reported on its own.
  if (png.isEmpty()) return Result<QByteArray>::fail("Failed to encode the picture as PNG");
  return png;
}

}  // namespace plenk
