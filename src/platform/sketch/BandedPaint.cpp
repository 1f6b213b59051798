#include "platform/sketch/BandedPaint.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace plenk::sketch {
namespace {

// Below this many path elements one call is cheap enough.
constexpr int kManyElements = 2048;
// Bands are made of strips of this many logical pixels of the surface, and
// hold about this many path elements: few enough for the rasteriser to take
// each band in one pass.
constexpr double kStripRows = 16;
constexpr std::size_t kBandElements = 2048;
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

// How far paint may spread from the path's points, in path units and in
// pixels of the surface (a cosmetic pen's width, antialiasing).
struct Reach {
  double path = 0;
  double surface = kSpill;
};

// Rows of the surface something may paint, and how much path it holds.
struct Span {
  double top = 0;
  double bottom = 0;
  std::size_t elements = 0;
};

// The surface cut into bands of whole strips, each holding about
// kBandElements elements, so a dense part of the path gets narrow bands and
// an empty part none.
class Bands {
 public:
  Bands(const std::vector<Span>& spans, double surfaceHeight)
      : strips_(static_cast<int>(std::ceil(surfaceHeight / kStripRows))), height_(surfaceHeight) {
    std::vector<std::size_t> startingIn(static_cast<std::size_t>(std::max(strips_, 0)));
    for (const Span& s : spans) {
      if (shows(s)) startingIn[static_cast<std::size_t>(stripOf(s.top))] += s.elements;
    }
    bandOfStrip_.resize(startingIn.size());
    start_.push_back(0);
    std::size_t inCurrent = 0;
    for (int strip = 0; strip < strips_; ++strip) {
      const std::size_t here = startingIn[static_cast<std::size_t>(strip)];
      if (inCurrent > 0 && inCurrent + here > kBandElements) {
        start_.push_back(strip);
        inCurrent = 0;
      }
      inCurrent += here;
      bandOfStrip_[static_cast<std::size_t>(strip)] = static_cast<int>(start_.size()) - 1;
    }
    start_.push_back(strips_);
  }

  int count() const { return static_cast<int>(start_.size()) - 1; }
  // Whether the span reaches the surface at all.
  bool shows(const Span& s) const { return strips_ > 0 && s.bottom >= 0 && s.top < height_; }
  int first(const Span& s) const { return bandOfStrip_[static_cast<std::size_t>(stripOf(s.top))]; }
  int last(const Span& s) const { return bandOfStrip_[static_cast<std::size_t>(stripOf(s.bottom))]; }
  double top(int band) const { return start_[static_cast<std::size_t>(band)] * kStripRows; }
  double bottom(int band) const { return start_[static_cast<std::size_t>(band) + 1] * kStripRows; }

 private:
  int stripOf(double row) const { return std::clamp(static_cast<int>(std::floor(row / kStripRows)), 0, strips_ - 1); }

  int strips_;
  double height_;
  std::vector<int> bandOfStrip_;
  std::vector<int> start_;  // first strip of each band, then the strip count
};

// Which spans each band holds, in their order; empty when spans reaching
// across bands would make the bands walk many times the path.
std::vector<std::vector<int>> membersOfBands(const Bands& bands, const std::vector<Span>& spans,
                                             std::size_t elements) {
  std::vector<std::vector<int>> members(static_cast<std::size_t>(bands.count()));
  std::size_t walked = 0;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const Span& s = spans[i];
    if (!bands.shows(s)) continue;
    for (int b = bands.first(s); b <= bands.last(s); ++b) {
      members[static_cast<std::size_t>(b)].push_back(static_cast<int>(i));
      walked += s.elements;
    }
  }
  if (walked > 4 * elements) members.clear();
  return members;
}

// The surface's size in its logical pixels, when banding can serve: a large
// path under a transform that keeps rows rows, painted into pixels by Qt's
// raster engine (the one that walks paths band by band).
std::optional<QSizeF> bandableSurface(QPainter& painter, const QPainterPath& path) {
  const QPaintDevice* device = painter.device();
  const QPaintEngine* engine = painter.paintEngine();
  if (path.elementCount() < kManyElements || painter.transform().type() > QTransform::TxScale || !device ||
      !engine || engine->type() != QPaintEngine::Raster ||
      painter.transform().m11() == 0 || (painter.viewTransformEnabled() && painter.window() != painter.viewport())) {
    return std::nullopt;
  }
  const QSizeF size(device->width() / device->devicePixelRatioF(), device->height() / device->devicePixelRatioF());
  if (size.height() < 2 * kStripRows) return std::nullopt;
  return size;
}

template <typename Paint>
void paintBand(QPainter& painter, const QSizeF& surface, double top, double bottom, const QPainterPath& band,
               const Paint& paint) {
  const QTransform t = painter.transform();
  painter.save();
  // The band's rows in the surface's own pixels, whatever the camera.
  painter.resetTransform();
  painter.setClipRect(QRectF(-kSpill, top, surface.width() + 2 * kSpill, bottom - top), Qt::IntersectClip);
  painter.setTransform(t);
  paint(band);
  painter.restore();
}

// Each band gets the subpaths that reach into it.
template <typename Paint>
void paintSubpathsInBands(QPainter& painter, const QPainterPath& path, Reach reach, const Paint& paint) {
  const std::optional<QSizeF> surface = bandableSurface(painter, path);
  if (!surface) return paint(path);
  const QTransform t = painter.transform();
  const std::vector<Subpath> subpaths = subpathsOf(path, t, reach.path * std::abs(t.m22()) + reach.surface);
  std::vector<Span> spans;
  for (const Subpath& s : subpaths) spans.push_back({s.top, s.bottom, static_cast<std::size_t>(s.last - s.first)});
  const Bands bands(spans, surface->height());
  const std::vector<std::vector<int>> members =
      subpaths.size() < 2 ? std::vector<std::vector<int>>() : membersOfBands(bands, spans, path.elementCount());
  if (bands.count() < 2 || members.empty()) return paint(path);
  QPainterPath band;
  for (int b = 0; b < bands.count(); ++b) {
    if (members[static_cast<std::size_t>(b)].empty()) continue;
    band.clear();
    band.setFillRule(path.fillRule());
    for (int i : members[static_cast<std::size_t>(b)]) appendSubpath(band, path, subpaths[static_cast<std::size_t>(i)]);
    paintBand(painter, *surface, bands.top(b), bands.bottom(b), band, paint);
  }
}

bool straightEdged(const QPainterPath& path) {
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::ElementType type = path.elementAt(i).type;
    if (type != QPainterPath::MoveToElement && type != QPainterPath::LineToElement) return false;
  }
  return true;
}

// A fill of straight-edged outlines, band by band, even when one outline
// covers the whole surface (a long freehand stroke). Each band gets the runs
// of consecutive edges that reach into it, every edge whole, each run closed
// by a detour through a column left of the surface. The detours of one band
// cross its rows as often downwards as upwards (the outline between two runs
// stays on one side of the band), so every pixel of the band has the winding
// of the whole outline, from the very same edges.
void fillOutlinesInBands(QPainter& painter, const QPainterPath& path, const QBrush& brush, const QSizeF& surface) {
  const QTransform t = painter.transform();
  std::vector<Span> spans;  // one per edge
  std::vector<int> edgeStart;  // element where each edge starts
  std::vector<int> edgeEnd;    // element where it ends
  std::vector<int> outlineOf;  // the first edge of its outline
  const int count = path.elementCount();
  for (int first = 0; first < count;) {
    int last = first + 1;
    while (last < count && path.elementAt(last).type != QPainterPath::MoveToElement) ++last;
    const int firstEdge = static_cast<int>(spans.size());
    for (int k = first; k < last; ++k) {
      const int next = k + 1 < last ? k + 1 : first;  // filling closes every outline
      const double y0 = t.m22() * path.elementAt(k).y + t.dy();
      const double y1 = t.m22() * path.elementAt(next).y + t.dy();
      if (!std::isfinite(y0) || !std::isfinite(y1) || !std::isfinite(path.elementAt(k).x)) {
        painter.fillPath(path, brush);
        return;
      }
      spans.push_back({std::min(y0, y1) - kSpill, std::max(y0, y1) + kSpill, 1});
      edgeStart.push_back(k);
      edgeEnd.push_back(next);
      outlineOf.push_back(firstEdge);
    }
    first = last;
  }
  const Bands bands(spans, surface.height());
  const std::vector<std::vector<int>> members = membersOfBands(bands, spans, spans.size());
  if (bands.count() < 2 || members.empty()) return painter.fillPath(path, brush);
  // The detour column, a little left of the surface, in path units.
  const double detourX = (-4 * kSpill - t.dx()) / t.m11();
  const auto point = [&](int element) { return QPointF(path.elementAt(element).x, path.elementAt(element).y); };
  QPainterPath band;
  for (int b = 0; b < bands.count(); ++b) {
    const std::vector<int>& edges = members[static_cast<std::size_t>(b)];
    if (edges.empty()) continue;
    band.clear();
    band.setFillRule(path.fillRule());
    for (std::size_t i = 0; i < edges.size();) {
      // A run: edges following one another in one outline. Where an outline's
      // last edge and its first are both here, the run goes on across its start.
      std::size_t j = i + 1;
      while (j < edges.size() && edges[j] == edges[j - 1] + 1 && outlineOf[edges[j]] == outlineOf[edges[i]]) ++j;
      const int from = edges[i];
      const int to = edges[j - 1];
      band.moveTo(point(edgeStart[from]));
      for (int e = from; e <= to; ++e) band.lineTo(point(edgeEnd[e]));
      const bool wholeOutline = edgeEnd[to] == edgeStart[from];
      if (!wholeOutline) {
        band.lineTo(detourX, point(edgeEnd[to]).y());
        band.lineTo(detourX, point(edgeStart[from]).y());
      }
      band.closeSubpath();
      i = j;
    }
    paintBand(painter, surface, bands.top(b), bands.bottom(b), band,
              [&](const QPainterPath& p) { painter.fillPath(p, brush); });
  }
}

}  // namespace

void strokePathInBands(QPainter& painter, const QPainterPath& path, const QPen& pen) {
  Reach reach;
  if (pen.isCosmetic()) {
    reach.surface += std::max(1.0, pen.widthF());
  } else {
    // Half the pen beside the centre line, a little more at square caps, and
    // up to the miter limit (in pen widths) at mitred corners.
    reach.path = pen.widthF() * (pen.joinStyle() == Qt::MiterJoin ? std::max(1.0, pen.miterLimit()) : 1.0);
  }
  paintSubpathsInBands(painter, path, reach, [&](const QPainterPath& p) { painter.strokePath(p, pen); });
}

void fillPathInBands(QPainter& painter, const QPainterPath& path, const QBrush& brush) {
  const std::optional<QSizeF> surface = bandableSurface(painter, path);
  if (surface && straightEdged(path)) return fillOutlinesInBands(painter, path, brush, *surface);
  paintSubpathsInBands(painter, path, Reach{}, [&](const QPainterPath& p) { painter.fillPath(p, brush); });
}

}  // namespace plenk::sketch
