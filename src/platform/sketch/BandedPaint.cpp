#include "platform/sketch/BandedPaint.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace plenk::sketch {
namespace {

// Below this many path elements one call is cheap enough.
constexpr int kManyElements = 2048;
constexpr double kBandRows = 256;  // logical pixels
// Antialiasing touches a pixel beyond the exact edge.
constexpr double kSpill = 2;

struct Subpath {
  int first = 0;  // element range [first, last)
  int last = 0;
  double top = 0;  // rows it may paint, in logical pixels of the surface
  double bottom = 0;
};

// The subpaths of a path with the rows each may paint, `reach` surface pixels
// around its points; empty when a coordinate is not finite.
std::vector<Subpath> subpathsOf(const QPainterPath& path, const QTransform& t, double reach) {
  std::vector<Subpath> out;
  const int count = path.elementCount();
  for (int i = 0; i < count;) {
    Subpath s{i, i + 1, INFINITY, -INFINITY};
    while (s.last < count && path.elementAt(s.last).type != QPainterPath::MoveToElement) ++s.last;
    for (int k = s.first; k < s.last; ++k) {
      const QPainterPath::Element& e = path.elementAt(k);
      const double y = t.m12() * e.x + t.m22() * e.y + t.dy();
      if (!std::isfinite(y) || !std::isfinite(e.x)) return {};
      s.top = std::min(s.top, y);
      s.bottom = std::max(s.bottom, y);
    }
    s.top -= reach;
    s.bottom += reach;
    out.push_back(s);
    i = s.last;
  }
  return out;
}

void appendSubpath(QPainterPath& to, const QPainterPath& from, const Subpath& s) {
  for (int k = s.first; k < s.last; ++k) {
    const QPainterPath::Element& e = from.elementAt(k);
    switch (e.type) {
      case QPainterPath::MoveToElement: to.moveTo(e.x, e.y); break;
      case QPainterPath::LineToElement: to.lineTo(e.x, e.y); break;
      case QPainterPath::CurveToElement: {
        const QPainterPath::Element& c2 = from.elementAt(k + 1);
        const QPainterPath::Element& end = from.elementAt(k + 2);
        to.cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
        k += 2;
        break;
      }
      case QPainterPath::CurveToDataElement: break;  // taken with its curve
    }
  }
}

// `reach`: how far paint may spread from the path's points, in path units and
// in pixels of the surface (a cosmetic pen's width, antialiasing).
struct Reach {
  double path = 0;
  double surface = kSpill;
};

template <typename Paint>
void paintInBands(QPainter& painter, const QPainterPath& path, Reach reach, const Paint& paint) {
  const QTransform t = painter.transform();
  const QPaintDevice* device = painter.device();
  if (path.elementCount() < kManyElements || t.type() > QTransform::TxScale || !device ||
      (painter.viewTransformEnabled() && painter.window() != painter.viewport())) {
    paint(path);
    return;
  }
  const std::vector<Subpath> subpaths = subpathsOf(path, t, reach.path * std::abs(t.m22()) + reach.surface);
  const double surfaceHeight = device->height() / device->devicePixelRatioF();
  const double surfaceWidth = device->width() / device->devicePixelRatioF();
  const int bands = static_cast<int>(std::ceil(surfaceHeight / kBandRows));
  if (subpaths.size() < 2 || bands < 2) {
    paint(path);
    return;
  }
  // Each band's subpaths, in their order in the path. When subpaths reach
  // across many bands, banding would walk more than the path: paint it whole.
  std::vector<std::vector<int>> inBand(static_cast<std::size_t>(bands));
  std::size_t walked = 0;
  for (std::size_t i = 0; i < subpaths.size(); ++i) {
    const Subpath& s = subpaths[i];
    const int from = std::max(0, static_cast<int>(std::floor(s.top / kBandRows)));
    const int to = std::min(bands - 1, static_cast<int>(std::floor(s.bottom / kBandRows)));
    for (int b = from; b <= to; ++b) inBand[static_cast<std::size_t>(b)].push_back(static_cast<int>(i));
    walked += static_cast<std::size_t>(std::max(0, to - from + 1) * (s.last - s.first));
  }
  if (walked > 2 * static_cast<std::size_t>(path.elementCount())) {
    paint(path);
    return;
  }
  QPainterPath band;
  for (int b = 0; b < bands; ++b) {
    const std::vector<int>& members = inBand[static_cast<std::size_t>(b)];
    if (members.empty()) continue;
    band.clear();
    band.setFillRule(path.fillRule());
    for (int i : members) appendSubpath(band, path, subpaths[static_cast<std::size_t>(i)]);
    painter.save();
    // The band's rows in the surface's own pixels, whatever the camera.
    painter.resetTransform();
    painter.setClipRect(QRectF(-kSpill, b * kBandRows, surfaceWidth + 2 * kSpill, kBandRows), Qt::IntersectClip);
    painter.setTransform(t);
    paint(band);
    painter.restore();
  }
}

}  // namespace

void strokePathInBands(QPainter& painter, const QPainterPath& path, const QPen& pen) {
  Reach reach;
  if (pen.isCosmetic()) {
    reach.surface += std::max(1.0, pen.widthF());
  } else {
    // Half the pen beside the centre line; mitred corners and square caps reach further.
    reach.path = pen.widthF() * std::max(1.0, pen.miterLimit());
  }
  paintInBands(painter, path, reach, [&](const QPainterPath& p) { painter.strokePath(p, pen); });
}

void fillPathInBands(QPainter& painter, const QPainterPath& path, const QBrush& brush) {
  paintInBands(painter, path, Reach{}, [&](const QPainterPath& p) { painter.fillPath(p, brush); });
}

}  // namespace plenk::sketch
