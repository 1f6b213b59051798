#include "platform/sketch/BandedPaint.h"

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace plenk::sketch {
namespace {

// Below this many path elements one call is cheap enough, unless the path is
// tall (see kDirectWork).
constexpr int kManyElements = 2048;
// Bands are made of strips of this many pixels of the surface, and hold
// about this many path elements: few enough for the rasteriser to take each
// band in one pass.
constexpr double kStripRows = 16;
constexpr std::size_t kBandElements = 2048;
// Antialiasing touches a pixel beyond the exact edge.
constexpr double kSpill = 2;

// The rasteriser takes about this many rows of the surface in one pass, and
// in every pass walks every row of every edge that reaches the surface. An
// outline whose passes walk more rows than kDirectWork in all (the sides of
// a box thousands of pixels tall) is filled band by band, its long edges cut
// to the bands (see fillEdgesInBands); below that one call takes a few
// milliseconds.
constexpr double kPassRows = 32;
constexpr double kDirectWork = 1 << 22;
// A band with cut edges is at most this many strips tall: the rasteriser
// walks each piece once per pass of the band.
constexpr int kCutBandStrips = 4;
// Curves taller than this many device pixels are flattened into straight
// runs before cutting.
constexpr double kTallCurveRows = 64;
// An edge reaching more than kWholeRows device rows beyond a band is cut,
// within kCutRows rows beyond the band.
constexpr int kWholeRows = 16;
constexpr int kCutRows = 4;
// The rasteriser clips outlines that reach further than this many device
// pixels (in place or in size); such outlines are filled whole. The margin
// keeps a band's detour column inside the limit too.
constexpr double kRasterReach = 32767 - 64;

// --- The surface ---------------------------------------------------------

// A surface banding can serve: a large path under a transform that keeps rows
// rows, antialiased into pixels by Qt's raster engine (the one that walks
// paths band by band).
struct Surface {
  QSizeF logical;     // in logical pixels
  double ratio = 1;   // device pixels per logical pixel
  QSize pixels;       // in device pixels
  QTransform device;  // path coordinates to device pixels
};

std::optional<Surface> bandableSurface(QPainter& painter) {
  const QPaintDevice* device = painter.device();
  const QPaintEngine* engine = painter.paintEngine();
  if (painter.transform().type() > QTransform::TxScale || !device || !engine ||
      engine->type() != QPaintEngine::Raster || !painter.testRenderHint(QPainter::Antialiasing) ||
      painter.transform().m11() == 0 || painter.transform().m22() == 0 ||
      (painter.viewTransformEnabled() && painter.window() != painter.viewport())) {
    return std::nullopt;
  }
  Surface s;
  s.ratio = device->devicePixelRatioF();
  s.pixels = QSize(device->width(), device->height());
  s.logical = QSizeF(s.pixels.width() / s.ratio, s.pixels.height() / s.ratio);
  s.device = painter.deviceTransform();
  if (s.logical.height() < 2 * kStripRows || s.device.type() > QTransform::TxScale) return std::nullopt;
  return s;
}

// The scale Qt's raster engine judges pens and curves by.
double scaleOf(const QTransform& t) {
  return t.type() <= QTransform::TxTranslate ? 1.0 : std::max(std::abs(t.m11()), std::abs(t.m22()));
}

// --- Bands ----------------------------------------------------------------

// Rows of the surface something may paint, and how much path it holds.
struct Span {
  double top = 0;
  double bottom = 0;
  std::size_t elements = 0;
};

// The surface cut into bands of whole strips, each holding about
// kBandElements elements (counted where they start) and at most `maxStrips`
// strips, so a dense part of the path gets narrow bands and an empty part
// none.
class Bands {
 public:
  Bands(const std::vector<Span>& spans, double surfaceHeight, int maxStrips)
      : strips_(static_cast<int>(std::ceil(surfaceHeight / kStripRows))), height_(surfaceHeight) {
    std::vector<std::size_t> startingIn(static_cast<std::size_t>(std::max(strips_, 0)));
    for (const Span& s : spans) {
      if (shows(s)) startingIn[static_cast<std::size_t>(stripOf(s.top))] += s.elements;
    }
    bandOfStrip_.resize(startingIn.size());
    start_.push_back(0);
    std::size_t inCurrent = 0;
    int stripsInCurrent = 0;
    for (int strip = 0; strip < strips_; ++strip) {
      const std::size_t here = startingIn[static_cast<std::size_t>(strip)];
      if ((inCurrent > 0 && inCurrent + here > kBandElements) || stripsInCurrent >= maxStrips) {
        start_.push_back(strip);
        inCurrent = 0;
        stripsInCurrent = 0;
      }
      inCurrent += here;
      ++stripsInCurrent;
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

// Which spans each band holds, in their order.
std::vector<std::vector<int>> membersOfBands(const Bands& bands, const std::vector<Span>& spans) {
  std::vector<std::vector<int>> members(static_cast<std::size_t>(bands.count()));
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const Span& s = spans[i];
    if (!bands.shows(s)) continue;
    for (int b = bands.first(s); b <= bands.last(s); ++b) {
      members[static_cast<std::size_t>(b)].push_back(static_cast<int>(i));
    }
  }
  return members;
}

// Paints `band` clipped to the rows [top, bottom) of the surface, in logical
// pixels.
template <typename Paint>
void paintBand(QPainter& painter, const Surface& surface, double top, double bottom, const QPainterPath& band,
               const Paint& paint) {
  const QTransform t = painter.transform();
  painter.save();
  // The band's rows in the surface's own pixels, whatever the camera.
  painter.resetTransform();
  painter.setClipRect(QRectF(-kSpill, top, surface.logical.width() + 2 * kSpill, bottom - top), Qt::IntersectClip);
  painter.setTransform(t);
  paint(band);
  painter.restore();
}

// --- Strokes of many subpaths ---------------------------------------------
//
// Each band gets the subpaths that reach into it, whole: stroking and dashing
// start afresh at every subpath, so the pixels are those of one call.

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

// False (having painted nothing) when the subpaths reach across so many bands
// that the bands would walk many times the path.
bool strokeSubpathsInBands(QPainter& painter, const QPainterPath& path, const QPen& pen, const Surface& surface) {
  // Half the pen beside the centre line, a little more at square caps, and up
  // to the miter limit (in pen widths) at mitred corners; a cosmetic pen's
  // width is in surface pixels.
  double reachPath = 0;
  double reachSurface = kSpill;
  if (pen.isCosmetic()) reachSurface += std::max(1.0, pen.widthF());
  else reachPath = pen.widthF() * (pen.joinStyle() == Qt::MiterJoin ? std::max(1.0, pen.miterLimit()) : 1.0);
  const QTransform t = painter.transform();
  const std::vector<Subpath> subpaths = subpathsOf(path, t, reachPath * std::abs(t.m22()) + reachSurface);
  if (subpaths.size() < 2) return false;
  std::vector<Span> spans;
  for (const Subpath& s : subpaths) spans.push_back({s.top, s.bottom, static_cast<std::size_t>(s.last - s.first)});
  const Bands bands(spans, surface.logical.height(), INT_MAX);
  const std::vector<std::vector<int>> members = membersOfBands(bands, spans);
  std::size_t walked = 0;
  for (const std::vector<int>& band : members) {
    for (int i : band) walked += spans[static_cast<std::size_t>(i)].elements;
  }
  if (bands.count() < 2 || walked > 4 * static_cast<std::size_t>(path.elementCount())) return false;
  // Tall subpaths (the strokes of a zigzag reaching across the surface) keep
  // the rasteriser walking their every row in every pass of a band; their
  // outline, cut to the bands, serves better.
  for (int b = 0; b < bands.count(); ++b) {
    double rows = 0;
    for (int i : members[static_cast<std::size_t>(b)]) {
      const Span& s = spans[static_cast<std::size_t>(i)];
      rows += 2 * static_cast<double>(s.elements) * (s.bottom - s.top + 1);
    }
    if (std::max(1.0, (bands.bottom(b) - bands.top(b)) * surface.ratio / kPassRows) * rows >= kDirectWork) return false;
  }
  QPainterPath band;
  for (int b = 0; b < bands.count(); ++b) {
    if (members[static_cast<std::size_t>(b)].empty()) continue;
    band.clear();
    band.setFillRule(path.fillRule());
    for (int i : members[static_cast<std::size_t>(b)]) appendSubpath(band, path, subpaths[static_cast<std::size_t>(i)]);
    paintBand(painter, surface, bands.top(b), bands.bottom(b), band,
              [&](const QPainterPath& p) { painter.strokePath(p, pen); });
  }
  return true;
}

// --- Fills, edge by edge ----------------------------------------------------
//
// Each band gets the runs of consecutive edges that reach into its rows, each
// run closed by a detour through a column left of the surface. The detours of
// one band cross its rows as often downwards as upwards (the outline between
// two runs stays on one side of the band), so every pixel of the band has the
// winding of the whole outline, from the same edges: the pixels are those of
// one call.
//
// That holds for edges taken whole. A tall outline (the side of a box
// thousands of pixels tall) has edges longer than many bands, and the
// rasteriser walks every row of an edge in every pass, so such edges are cut
// to the band's rows and a few rows more, and there the pixels may differ by
// a trace. A pixel's coverage comes from where the edges cross its row; the
// rasteriser steps a line from row to row exactly (in 1/256 of a pixel) from
// its end points (in 1/64 of a pixel), so a piece between two points of that
// grid lying on the line crosses every row where the line does. A line of
// the path rarely passes through grid points, so the cut goes to the grid
// point nearest to it within the rows beyond the band; lying off the line by
// less than 1/128 of a pixel, the piece may cross a row 1/128 of a pixel
// away from where the whole line does, which changes that pixel's coverage
// by at most two levels of 255 (less than moving the drawing by 1/64 of a
// pixel, the finest step Qt places an edge at, changes it).

// One edge of a fill's outline, in path coordinates.
struct Edge {
  QPointF from;
  QPointF c1;  // the control points of a curve
  QPointF c2;
  QPointF to;
  bool curve = false;
  int outline = 0;  // which outline of the path it belongs to
};

// The device rows an edge may touch (its control points for a curve).
Span spanOf(const Edge& e, const QTransform& device) {
  double top = std::min(device.map(e.from).y(), device.map(e.to).y());
  double bottom = std::max(device.map(e.from).y(), device.map(e.to).y());
  if (e.curve) {
    for (const QPointF& c : {e.c1, e.c2}) {
      top = std::min(top, device.map(c).y());
      bottom = std::max(bottom, device.map(c).y());
    }
  }
  return {top - 1, bottom + 1, 1};
}

// Qt's rasteriser flattens a curve in path coordinates to within a quarter
// of a device pixel; QPainterPath flattens a curve, by the same halving, to
// within half a unit of the coordinates it maps it to. Mapped at twice the
// device scale, the curve is flattened at the very points the rasteriser
// uses. (Under unequal scales of x and y the two measures differ.)
void appendFlattened(std::vector<Edge>& edges, const Edge& curve, double scale) {
  const double k = 2 * scale;
  QPainterPath single(curve.from);
  single.cubicTo(curve.c1, curve.c2, curve.to);
  const QList<QPolygonF> runs = single.toSubpathPolygons(QTransform::fromScale(k, k));
  QPointF at = curve.from;
  if (runs.size() == 1) {
    const QPolygonF& run = runs.front();
    for (qsizetype i = 1; i + 1 < run.size(); ++i) {
      const QPointF next(run[i].x() / k, run[i].y() / k);
      edges.push_back({at, {}, {}, next, false, curve.outline});
      at = next;
    }
  }
  edges.push_back({at, {}, {}, curve.to, false, curve.outline});
}

// The edges the rasteriser fills for a path: every outline closed by a line
// back to its start. Nothing when a coordinate is not finite or beyond the
// rasteriser's reach.
std::optional<std::vector<Edge>> edgesOf(const QPainterPath& path, const QTransform& device) {
  const QRectF reach = device.mapRect(path.controlPointRect());
  if (!(reach.left() >= -kRasterReach && reach.right() <= kRasterReach && reach.top() >= -kRasterReach &&
        reach.bottom() <= kRasterReach && reach.width() <= kRasterReach && reach.height() <= kRasterReach)) {
    return std::nullopt;
  }
  std::vector<Edge> edges;
  const int count = path.elementCount();
  int outline = 0;
  for (int first = 0; first < count; ++outline) {
    int last = first + 1;
    while (last < count && path.elementAt(last).type != QPainterPath::MoveToElement) ++last;
    const std::size_t firstEdge = edges.size();
    const QPointF start = path.elementAt(first);
    QPointF at = start;
    for (int k = first + 1; k < last; ++k) {
      const QPainterPath::Element& e = path.elementAt(k);
      if (e.type == QPainterPath::LineToElement) {
        edges.push_back({at, {}, {}, e, false, outline});
        at = e;
      } else if (e.type == QPainterPath::CurveToElement) {
        edges.push_back({at, e, path.elementAt(k + 1), path.elementAt(k + 2), true, outline});
        at = edges.back().to;
        k += 2;
      }
    }
    if (edges.size() > firstEdge && at != start) edges.push_back({at, {}, {}, start, false, outline});
    first = last;
  }
  return edges;
}

// The edges with every curve taller than kTallCurveRows flattened; nothing
// under unequal scales, where the flattening would not match.
std::optional<std::vector<Edge>> withTallCurvesFlattened(const std::vector<Edge>& edges, const QTransform& device) {
  std::vector<Edge> out;
  out.reserve(edges.size());
  for (const Edge& e : edges) {
    const Span span = spanOf(e, device);
    if (!e.curve || span.bottom - span.top <= kTallCurveRows + 2) {
      out.push_back(e);
    } else if (std::abs(device.m11()) == std::abs(device.m22())) {
      appendFlattened(out, e, scaleOf(device));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// A point of the rasteriser's grid: 1/64 of a device pixel.
struct GridPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

GridPoint gridPointOf(const QTransform& device, const QPointF& p) {
  const QPointF d = device.map(p);
  return {qRound(d.x() * 64), qRound(d.y() * 64)};
}

// The grid point nearest to the line through a and b among those with y in
// [from, to].
GridPoint cutPoint(GridPoint a, GridPoint b, std::int64_t from, std::int64_t to) {
  std::int64_t rise = b.y - a.y;
  std::int64_t run = b.x - a.x;
  if (rise == 0) return {a.x, from};
  if (rise < 0) {
    rise = -rise;
    run = -run;
  }
  // x(y) = a.x + (y - a.y) * run / rise: how far it lies from a whole step.
  GridPoint best{a.x, from};
  std::int64_t bestOff = INT64_MAX;
  for (std::int64_t y = from; y <= std::max(from, to); ++y) {
    const std::int64_t along = (y - a.y) * run;
    std::int64_t steps = along / rise;
    std::int64_t rest = along % rise;
    if (rest < 0) {
      rest += rise;
      --steps;
    }
    const std::int64_t off = std::min(rest, rise - rest);
    if (off < bestOff) {
      bestOff = off;
      best = {a.x + steps + (2 * rest >= rise ? 1 : 0), y};
      if (off == 0) break;
    }
  }
  return best;
}

// The part of a straight edge the band of device rows [top, bottom) needs:
// the edge itself, cut where it reaches more than kWholeRows beyond the band
// (a short edge, a dash, is taken whole).
std::pair<QPointF, QPointF> pieceOf(const Edge& e, int top, int bottom, const QTransform& device,
                                    const QTransform& inverse) {
  const GridPoint a = gridPointOf(device, e.from);
  const GridPoint b = gridPointOf(device, e.to);
  const std::int64_t above = 64LL * (top - kWholeRows);
  const std::int64_t below = 64LL * (bottom + kWholeRows);
  const auto toPath = [&](GridPoint g) { return inverse.map(QPointF(g.x / 64.0, g.y / 64.0)); };
  const auto cutAbove = [&] { return toPath(cutPoint(a, b, 64LL * (top - kCutRows), 64LL * top)); };
  const auto cutBelow = [&] { return toPath(cutPoint(a, b, 64LL * bottom, 64LL * (bottom + kCutRows))); };
  QPointF from = e.from;
  QPointF to = e.to;
  if (a.y < above) from = cutAbove();
  else if (a.y > below) from = cutBelow();
  if (b.y < above) to = cutAbove();
  else if (b.y > below) to = cutBelow();
  return {from, to};
}

// Row steps the rasteriser takes for edges spanning `spans`: the rows they
// walk, once per pass over the rows of the surface they cover.
double fillWork(const std::vector<Span>& spans, double surfaceRows) {
  double walked = 0;
  double top = INFINITY;
  double bottom = -INFINITY;
  for (const Span& s : spans) {
    if (s.bottom < 0 || s.top >= surfaceRows) continue;
    walked += s.bottom - s.top + 1;
    top = std::min(top, s.top);
    bottom = std::max(bottom, s.bottom);
  }
  if (!(bottom > top)) return 0;
  return (std::min(bottom, surfaceRows) - std::max(top, 0.0)) / kPassRows * walked;
}

// The device rows a path's points span.
double rowsOf(const QPainterPath& path, const QTransform& device) {
  return device.mapRect(path.controlPointRect()).height();
}

// No less than fillWork of `sides` edges for every element of a path
// spanning `rows`, each as tall as the whole path: tells a small path (nearly
// every one painted) from one worth banding without listing its edges.
double mostWork(const QPainterPath& path, double rows, double surfaceRows, double sides) {
  const double height = rows + 3;  // spans reach a row beyond
  return std::min(height, surfaceRows) / kPassRows * sides * path.elementCount() * height;
}

// Fills the path band by band, cutting long edges when it is tall; false
// (having painted nothing) when it cannot, or, unless `always`, when one
// call serves well enough.
bool fillEdgesInBands(QPainter& painter, const QPainterPath& path, const QBrush& brush, const Surface& surface,
                      bool always) {
  if (!always) {
    // A path the rasteriser takes in a pass or two gains nothing from bands,
    // however many elements it has (a dotted fill a few pixels tall).
    const double pathRows = rowsOf(path, surface.device);
    if (pathRows < 2 * kPassRows ||
        (path.elementCount() < kManyElements && mostWork(path, pathRows, surface.pixels.height(), 1) < kDirectWork)) {
      return false;
    }
  }
  std::optional<std::vector<Edge>> edges = edgesOf(path, surface.device);
  if (!edges) return false;
  const double rows = surface.pixels.height();
  std::vector<Span> spans;
  spans.reserve(edges->size());
  for (const Edge& e : *edges) spans.push_back(spanOf(e, surface.device));
  const bool cut = always || fillWork(spans, rows) >= kDirectWork;
  if (!cut && path.elementCount() < kManyElements) return false;
  if (cut) {
    edges = withTallCurvesFlattened(*edges, surface.device);
    if (!edges) return false;
    spans.clear();
    for (const Edge& e : *edges) spans.push_back(spanOf(e, surface.device));
  }
  const Bands bands(spans, rows, cut ? kCutBandStrips : INT_MAX);
  const std::vector<std::vector<int>> members = membersOfBands(bands, spans);
  if (bands.count() < 2) return false;
  if (!cut) {
    // Whole edges reaching across many bands would be walked many times.
    std::size_t walked = 0;
    for (const std::vector<int>& band : members) walked += band.size();
    if (walked > 4 * edges->size()) return false;
  }
  const QTransform inverse = surface.device.inverted();
  // The detour column, a little left of the surface, in path units.
  const double detourX = inverse.map(QPointF(-4 * kSpill, 0)).x();
  QPainterPath band;
  for (int b = 0; b < bands.count(); ++b) {
    const std::vector<int>& inBand = members[static_cast<std::size_t>(b)];
    if (inBand.empty()) continue;
    const int top = static_cast<int>(bands.top(b));
    const int bottom = static_cast<int>(bands.bottom(b));
    band.clear();
    band.setFillRule(path.fillRule());
    QPointF runStart;
    QPointF at;
    int previous = -1;
    const auto closeRun = [&] {
      if (previous < 0) return;
      // A run that comes back to where it started is a whole outline.
      if (at != runStart) {
        band.lineTo(detourX, at.y());
        band.lineTo(detourX, runStart.y());
      }
      band.closeSubpath();
    };
    for (int i : inBand) {
      const Edge& e = (*edges)[static_cast<std::size_t>(i)];
      const auto [from, to] =
          e.curve || !cut ? std::pair{e.from, e.to} : pieceOf(e, top, bottom, surface.device, inverse);
      if (previous >= 0 && previous + 1 == i && (*edges)[static_cast<std::size_t>(previous)].outline == e.outline) {
        // The run goes on. Where both edges were cut, the two cuts lie in
        // the rows beyond one side of the band, and so does the line
        // between them.
        if (from != at) band.lineTo(from);
      } else {
        closeRun();
        band.moveTo(from);
        runStart = from;
      }
      if (e.curve) band.cubicTo(e.c1, e.c2, to);
      else band.lineTo(to);
      at = to;
      previous = i;
    }
    closeRun();
    paintBand(painter, surface, top / surface.ratio, bottom / surface.ratio, band,
              [&](const QPainterPath& p) { painter.fillPath(p, brush); });
  }
  return true;
}

// --- Strokes of few, long subpaths ------------------------------------------
//
// Qt's raster engine strokes a pen wider than a device pixel by turning the
// stroke into its outline and filling that: the outline is made here the
// same way (the pixels are those of one call until the fill cuts edges) and
// filled band by band.

// Whether the engine strokes `pen` by filling the stroke's outline: not a
// cosmetic pen, nor one at most a device pixel wide (those have a stroker of
// their own, fast at any length).
bool strokedAsOutline(const QPen& pen, double scale) {
  return pen.style() != Qt::NoPen && !pen.isCosmetic() && pen.widthF() * scale > 1 + 1e-6;
}

// Row steps the rasteriser would take for the outline of a stroke of
// `path`: both sides of every edge.
double strokeWork(const QPainterPath& path, const QTransform& device, double surfaceRows) {
  std::vector<Span> spans;
  double previous = 0;
  for (int k = 0; k < path.elementCount(); ++k) {
    const double y = device.map(QPointF(path.elementAt(k))).y();
    if (path.elementAt(k).type != QPainterPath::MoveToElement) {
      const Span side{std::min(previous, y), std::max(previous, y), 1};
      spans.push_back(side);
      spans.push_back(side);
    }
    previous = y;
  }
  return fillWork(spans, surfaceRows);
}

// The outline the engine fills for a stroke with `pen`, or nothing where it
// would not dash as the stroker does: a stream of dashes so dense it draws a
// faint solid line instead, or a pattern of nothing.
std::optional<QPainterPath> strokeOutline(const QPainterPath& path, const QPen& pen, const Surface& surface) {
  QPainterPathStroker stroker;
  stroker.setCapStyle(pen.capStyle());
  stroker.setJoinStyle(pen.joinStyle());
  stroker.setMiterLimit(pen.miterLimit());
  stroker.setWidth(pen.widthF());
  if (pen.style() == Qt::SolidLine) return stroker.createStroke(path);

  const QList<qreal> pattern = pen.dashPattern();
  double patternLength = 0;
  for (qsizetype i = 0; i < std::min<qsizetype>(pattern.size(), 32); ++i) patternLength += std::max(pattern[i], 0.0);
  const double w = pen.widthF();
  patternLength *= w;
  const QRectF shown = surface.device.inverted().mapRect(QRectF(QPointF(0, 0), QSizeF(surface.pixels)));
  const QRectF extentRect = path.controlPointRect().adjusted(-w, -w, w, w) & shown;
  const double extent = std::max(extentRect.width(), extentRect.height());
  // The engine thins more than 10,000 dashes into a line; stay well clear.
  if (!(patternLength > 1e-9) || !(extent > 1e-9) || extent / patternLength > 5000) return std::nullopt;
  stroker.setDashPattern(pattern);
  stroker.setDashOffset(pen.dashOffset());
  const double scale = scaleOf(surface.device);
  if (scale == 1) return stroker.createStroke(path);
  // The engine flattens curves for dashing to half a device pixel, and its
  // pen follows curves to a quarter of a unit: stroked at the device scale,
  // the stroker measures the same.
  stroker.setWidth(w * scale);
  stroker.setCurveThreshold(0.25 * scale);
  const QPainterPath outline = stroker.createStroke(QTransform::fromScale(scale, scale).map(path));
  return QTransform::fromScale(1 / scale, 1 / scale).map(outline);
}

bool strokeOutlineInBands(QPainter& painter, const QPainterPath& path, const QPen& pen, const Surface& surface) {
  const double rows = surface.pixels.height();
  if (!strokedAsOutline(pen, scaleOf(surface.device)) ||
      mostWork(path, rowsOf(path, surface.device), rows, 2) < kDirectWork ||
      strokeWork(path, surface.device, rows) < kDirectWork) {
    return false;
  }
  const std::optional<QPainterPath> outline = strokeOutline(path, pen, surface);
  return outline && fillEdgesInBands(painter, *outline, pen.brush(), surface, true);
}

}  // namespace

void strokePathInBands(QPainter& painter, const QPainterPath& path, const QPen& pen) {
  const std::optional<Surface> surface = bandableSurface(painter);
  if (surface && pen.brush().style() == Qt::SolidPattern) {
    if (path.elementCount() >= kManyElements && strokeSubpathsInBands(painter, path, pen, *surface)) return;
    if (strokeOutlineInBands(painter, path, pen, *surface)) return;
  }
  painter.strokePath(path, pen);
}

void fillPathInBands(QPainter& painter, const QPainterPath& path, const QBrush& brush) {
  const std::optional<Surface> surface = bandableSurface(painter);
  if (surface && brush.style() == Qt::SolidPattern && fillEdgesInBands(painter, path, brush, *surface, false)) return;
  painter.fillPath(path, brush);
}

}  // namespace plenk::sketch
