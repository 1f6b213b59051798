#include "platform/sketch/Sketch.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/sketch/PathData.h"
#include "platform/sketch/SketchMath.h"

namespace plenk::sketch {

FillStyle fillStyleFromName(std::string_view name) {
  if (name == "cross-hatch") return FillStyle::CrossHatch;
  if (name == "dots") return FillStyle::Dots;
  if (name == "solid") return FillStyle::Solid;
  return FillStyle::Hachure;
}

std::vector<double> dashPatternFor(std::string_view strokeStyle, double strokeWidth) {
  const double w = std::isfinite(strokeWidth) ? std::max(strokeWidth, 1.0) : 1.0;
  if (strokeStyle == "dashed") return {w * 4, w * 4};
  if (strokeStyle == "dotted") return {w, w * 3};
  return {};
}

double fillWeightFor(FillStyle style, double strokeWidth) {
  return style == FillStyle::Dots ? std::max(1.5, strokeWidth) : strokeWidth / 2;
}

namespace {

// How many steps a hand-drawn ellipse takes round: more for larger ones, within
// these limits. The fixed point buffers below are sized from the upper limit.
constexpr int kMinEllipseSteps = 8;
constexpr int kMaxEllipseSteps = 40;
// A pass round an ellipse of n steps holds n + 1 points and a spline guide at
// each end, plus one spare: n + 3 points.
constexpr int kEllipseRunPoints = kMaxEllipseSteps + 3;
static_assert(kMinEllipseSteps > 2 && kMinEllipseSteps <= kMaxEllipseSteps);

using detmath::Random;

// Scan lines never outnumber this many per fill: a vast shape with a tiny gap
// gets a wider gap instead of millions of strokes.
constexpr double kMaxScanLines = 4000;

inline Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
inline double distance(Point a, Point b) { return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)); }
inline bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Scratch space reused between calls on one thread, so that generating a shape
// allocates nothing but its own operations.
struct Scratch {
  struct Edge {
    double yMin, yMax, xAtMin, slope;
  };
  std::vector<Point> points;       // one ring being built
  std::vector<std::uint32_t> ringEnds;  // end index of each ring in `rings`
  std::vector<Point> rings;        // all rings of a fill, back to back
  std::vector<Edge> edges;
  std::vector<std::uint32_t> active;
  std::vector<double> crossings;
};
Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

// One shape being generated: the options, the random sequence and the output.
class Generator {
 public:
  Generator(const SketchOptions& o, SketchDrawable& out)
      : o_(o), out_(out), rnd_(o.seed), rough_(std::isfinite(o.roughness) ? std::max(0.0, o.roughness) : 0.0) {
    out.ops.clear();
    out.setCount = 0;
    out.strokeColor = o.strokeColor;
    out.strokeWidth = std::isfinite(o.strokeWidth) ? std::max(0.0, o.strokeWidth) : 1.0;
    out.dashPattern = o.dashPattern;
    filled_ = isPaintedColor(o.fillColor);
    stroked_ = isPaintedColor(o.strokeColor);
    if (filled_) {
      out.fillColor = o.fillColor;
      out.fillWeight = o.fillWeight >= 0 && std::isfinite(o.fillWeight)
                           ? o.fillWeight
                           : fillWeightFor(o.fillStyle, out.strokeWidth);
    } else {
      out.fillColor.clear();
      out.fillWeight = 0;
    }
    gap_ = o.hachureGap > 0 && std::isfinite(o.hachureGap) ? o.hachureGap : std::max(1.0, out.strokeWidth * 4);
    passes_ = rough_ > 0 && o.doubleStroke ? 2 : 1;
  }

  bool filled() const { return filled_; }
  bool stroked() const { return stroked_; }

  void beginSet(SetKind kind) { setStart_ = static_cast<std::uint32_t>(out_.ops.size()); setKind_ = kind; }
  void endSet() {
    const auto end = static_cast<std::uint32_t>(out_.ops.size());
    if (end > setStart_) out_.setStore[out_.setCount++] = OpSet{setKind_, setStart_, end};
  }

  void reserve(std::size_t n) { out_.ops.reserve(n); }
  // Ops the outline will add after the fill: a fill reserves room for them too,
  // so the buffer grows once.
  void expectOutline(std::size_t n) { outlineOps_ = n; }

  // ---- strokes -----------------------------------------------------------

  // A straight stroke as a loosely held pen draws it, `passes` times: both
  // ends land a little off (and tend to run past the corner), and the middle
  // bows to one side. The geometry shared by the passes is worked out once.
  void roughLine(Point a, Point b, double overshoot, int passes = 1) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 1e-9)) return;
    if (rough_ == 0) {
      push({OpKind::Move, a, {}, {}});
      push({OpKind::Line, b, {}, {}});
      return;
    }
    const double r = rough_;
    const double inv = 1 / len;
    const double ux = dx * inv, uy = dy * inv;  // along the line; the normal is (-uy, ux)
    const double off = r * std::min(1.8, 0.15 + len * 0.035);
    const double over = overshoot * r * std::min(len * 0.04, 2.5);
    const double bowScale = o_.bowing * r * std::min(len * 0.012, 3.0);
    const double side = off * 0.4;
    for (int p = 0; p < passes; ++p) {
      double r0, r1, r2, r3, r4, r5, r6, r7, r8, r9, r10, r11;
      rnd_.nextPair(r0, r1);
      rnd_.nextPair(r2, r3);
      rnd_.nextPair(r4, r5);
      rnd_.nextPair(r6, r7);
      rnd_.nextPair(r8, r9);
      rnd_.nextPair(r10, r11);
      (void)r11;
      const double extA = over * (r0 * 1.25 - 0.25);
      const double extB = over * (r1 * 1.25 - 0.25);
      const Point A{a.x - ux * extA + (r2 * 2 - 1) * off, a.y - uy * extA + (r3 * 2 - 1) * off};
      const Point B{b.x + ux * extB + (r4 * 2 - 1) * off, b.y + uy * extB + (r5 * 2 - 1) * off};
      const double bow = bowScale * (r6 * 2 - 1);
      const double t1 = 0.2 + 0.2 * r7, t2 = 0.6 + 0.2 * r8;
      const double w1 = bow + (r9 * 2 - 1) * side, w2 = bow + (r10 * 2 - 1) * side;
      const double ex = B.x - A.x, ey = B.y - A.y;
      push({OpKind::Move, A, {}, {}});
      push({OpKind::Cubic,
            {A.x + ex * t1 - uy * w1, A.y + ey * t1 + ux * w1},
            {A.x + ex * t2 - uy * w2, A.y + ey * t2 + ux * w2},
            B});
    }
  }

  void outlineLine(Point a, Point b) { roughLine(a, b, 1.0, passes_); }

  // A curve piece: its end points and controls each land a little off.
  void outlineCubic(Point p0, Point c1, Point c2, Point p3) {
    if (rough_ == 0) {
      push({OpKind::Move, p0, {}, {}});
      push({OpKind::Cubic, c1, c2, p3});
      return;
    }
    const double len = distance(p0, c1) + distance(c1, c2) + distance(c2, p3);
    if (!(len > 1e-9)) return;
    const double off = rough_ * std::min(1.5, 0.15 + len * 0.02);
    for (int p = 0; p < passes_; ++p) {
      push({OpKind::Move, jitter(p0, off), {}, {}});
      const Point j1 = jitter(c1, off), j2 = jitter(c2, off);
      push({OpKind::Cubic, j1, j2, jitter(p3, off)});
    }
  }

  Point jitter(Point p, double off) { return {p.x + rnd_.signedUnit() * off, p.y + rnd_.signedUnit() * off}; }

  // A closed smooth curve through points: Catmull-Rom spline as cubics.
  // pts holds n points; the curve runs through all of them and back to the first.
  void closedSpline(const Point* pts, std::size_t n, bool move) {
    for (std::size_t i = 0; i < n; ++i) {
      const Point p0 = pts[(i + n - 1) % n], p1 = pts[i], p2 = pts[(i + 1) % n], p3 = pts[(i + 2) % n];
      if (move && i == 0) push({OpKind::Move, p1, {}, {}});
      push({OpKind::Cubic, {p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6},
            {p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6}, p2});
    }
  }

  // ---- ellipse -----------------------------------------------------------

  // One pass round an ellipse by hand: starts at a random angle, wobbles in
  // and out a little and runs on past its start before lifting the pen.
  void ellipsePass(double cx, double cy, double rx, double ry, int n) {
    assert(n >= kMinEllipseSteps && n <= kMaxEllipseSteps);
    const double r = rough_;
    const double wobble = r * std::clamp((rx + ry) * 0.012, 0.4, 1.6);
    const double start = rnd_.next() * detmath::kTwoPi;
    const double overlap = r * rnd_.range(0.12, 0.3);
    const double sweep = detmath::kTwoPi + overlap;
    const double scale = 1 + r * rnd_.signedUnit() * 0.008;
    // n + 1 points on the run, plus one before and one after as spline guides.
    // The angle advances by a fixed step: rotate (c, s) instead of new sines.
    Point pts[kEllipseRunPoints];
    const int count = n + 3;
    double s, c, ss, cs;
    detmath::sinCos(start - sweep / n, s, c);
    detmath::sinCos(sweep / n, ss, cs);
    for (int k = 0; k < count; ++k) {
      const double d = rnd_.signedUnit() * wobble;
      pts[k] = {cx + c * (rx * scale + d), cy + s * (ry * scale + d)};
      const double c2 = c * cs - s * ss;
      s = s * cs + c * ss;
      c = c2;
    }
    push({OpKind::Move, pts[1], {}, {}});
    for (int k = 1; k + 2 < count; ++k) {
      const Point p0 = pts[k - 1], p1 = pts[k], p2 = pts[k + 1], p3 = pts[k + 2];
      push({OpKind::Cubic, {p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6},
            {p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6}, p2});
    }
  }

  // The exact ellipse: four quarter arcs.
  void exactEllipse(double cx, double cy, double rx, double ry) {
    constexpr double k = 0.55228474983079339840;  // 4/3 (sqrt 2 - 1)
    push({OpKind::Move, {cx + rx, cy}, {}, {}});
    push({OpKind::Cubic, {cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry}});
    push({OpKind::Cubic, {cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy}});
    push({OpKind::Cubic, {cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry}});
    push({OpKind::Cubic, {cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy}});
  }

  // ---- fills -------------------------------------------------------------

  // Fills the rings in scratch().rings / ringEnds with the chosen style,
  // even-odd. `area` draws the solid fill's outline when the style is solid.
  template <typename AreaFn>
  void fill(AreaFn&& area, const double* ellipse = nullptr) {
    auto hatchAt = [&](double angle, bool dots) {
      if (ellipse) hatchEllipse(ellipse[0], ellipse[1], ellipse[2], ellipse[3], angle, dots);
      else hatch(angle, dots);
    };
    if (!filled_) return;
    switch (o_.fillStyle) {
      case FillStyle::Solid:
        beginSet(SetKind::FillArea);
        area();
        endSet();
        break;
      case FillStyle::Hachure:
        beginSet(SetKind::FillStrokes);
        hatchAt(o_.hachureAngle, false);
        endSet();
        break;
      case FillStyle::CrossHatch:
        beginSet(SetKind::FillStrokes);
        hatchAt(o_.hachureAngle, false);
        hatchAt(o_.hachureAngle + 90, false);
        endSet();
        break;
      case FillStyle::Dots:
        beginSet(SetKind::FillDots);
        hatchAt(o_.hachureAngle, true);
        endSet();
        break;
    }
  }

  // Scan-line fill: turns the rings so the hatch lines run along x, sweeps a
  // line down them every `gap`, pairs the crossings (even-odd) and draws each
  // inside span as a sketched stroke, or as a row of dots.
  void hatch(double angleDeg, bool dots) {
    Scratch& s = scratch();
    if (s.rings.empty()) return;
    double sn, cs;
    detmath::sinCos(angleDeg * (detmath::kPi / 180.0), sn, cs);
    // Rotated frame: u = x cos + y sin, v = -x sin + y cos.
    s.edges.clear();
    double vMin = HUGE_VAL, vMax = -HUGE_VAL;
    std::uint32_t begin = 0;
    for (const std::uint32_t end : s.ringEnds) {
      const std::uint32_t n = end - begin;
      if (n >= 2) {
        Point prev = s.rings[end - 1];
        double pu = prev.x * cs + prev.y * sn, pv = -prev.x * sn + prev.y * cs;
        for (std::uint32_t i = begin; i < end; ++i) {
          const Point p = s.rings[i];
          const double u = p.x * cs + p.y * sn, v = -p.x * sn + p.y * cs;
          if (v != pv) {
            Scratch::Edge e;
            if (v < pv) e = {v, pv, u, (pu - u) / (pv - v)};
            else e = {pv, v, pu, (u - pu) / (v - pv)};
            s.edges.push_back(e);
            vMin = std::min(vMin, e.yMin);
            vMax = std::max(vMax, e.yMax);
          }
          pu = u;
          pv = v;
        }
      }
      begin = end;
    }
    if (s.edges.empty() || !(vMax > vMin)) return;
    std::sort(s.edges.begin(), s.edges.end(),
              [](const Scratch::Edge& a, const Scratch::Edge& b) { return a.yMin < b.yMin; });
    double gap = gap_;
    if ((vMax - vMin) / gap > kMaxScanLines) gap = (vMax - vMin) / kMaxScanLines;
    reserve(out_.ops.size() + outlineOps_ + static_cast<std::size_t>((vMax - vMin) / gap + 2) * 2 * (dots ? 4 : 1));

    s.active.clear();
    std::size_t nextEdge = 0;
    for (double v = vMin + gap * 0.5; v < vMax; v += gap) {
      while (nextEdge < s.edges.size() && s.edges[nextEdge].yMin <= v) s.active.push_back(static_cast<std::uint32_t>(nextEdge++));
      s.crossings.clear();
      std::size_t keep = 0;
      for (std::size_t i = 0; i < s.active.size(); ++i) {
        const Scratch::Edge& e = s.edges[s.active[i]];
        if (e.yMax <= v) continue;  // half-open [yMin, yMax): a shared vertex counts once
        s.active[keep++] = s.active[i];
        s.crossings.push_back(e.xAtMin + (v - e.yMin) * e.slope);
      }
      s.active.resize(keep);
      std::sort(s.crossings.begin(), s.crossings.end());
      for (std::size_t i = 0; i + 1 < s.crossings.size(); i += 2) span(s.crossings[i], s.crossings[i + 1], v, cs, sn, gap, dots);
    }
  }

  // Hatching of the exact ellipse: each scan line meets it where a quadratic
  // says, so no polygon, no edge table.
  void hatchEllipse(double cx, double cy, double rx, double ry, double angleDeg, bool dots) {
    if (!(rx > 0) || !(ry > 0)) return;
    double sn, cs;
    detmath::sinCos(angleDeg * (detmath::kPi / 180.0), sn, cs);
    // In the turned frame (u along the hatch lines) the ellipse is
    // A du^2 + 2B du dv + C dv^2 = 1 about its centre (uc, vc).
    const double irx2 = 1 / (rx * rx), iry2 = 1 / (ry * ry);
    const double A = cs * cs * irx2 + sn * sn * iry2;
    const double B = cs * sn * (iry2 - irx2);
    const double C = sn * sn * irx2 + cs * cs * iry2;
    const double uc = cx * cs + cy * sn, vc = -cx * sn + cy * cs;
    const double h = std::sqrt(ry * ry * cs * cs + rx * rx * sn * sn);  // half the extent across the lines
    double gap = gap_;
    if (2 * h / gap > kMaxScanLines) gap = 2 * h / kMaxScanLines;
    reserve(out_.ops.size() + outlineOps_ + static_cast<std::size_t>(2 * h / gap + 2) * 2 * (dots ? 4 : 1));
    for (double dv = -h + gap * 0.5; dv < h; dv += gap) {
      const double disc = B * B * dv * dv - A * (C * dv * dv - 1);
      if (!(disc > 0)) continue;
      const double root = std::sqrt(disc);
      span(uc + (-B * dv - root) / A, uc + (-B * dv + root) / A, vc + dv, cs, sn, gap, dots);
    }
  }

  // One inside span of a scan line, in the turned frame: a sketched hatch
  // stroke, or a row of dots on a grid anchored at u = 0.
  void span(double u0, double u1, double v, double cs, double sn, double gap, bool dots) {
    if (!(u1 > u0)) return;
    if (dots) {
      const double r = rough_;
      const double dotRadius = out_.fillWeight / 2;
      for (double u = (std::ceil(u0 / gap - 0.5) + 0.5) * gap; u < u1; u += gap) {
        const double ju = u + r * rnd_.signedUnit() * gap * 0.12;
        const double jv = v + r * rnd_.signedUnit() * gap * 0.12;
        const double rr = dotRadius * (1 + r * rnd_.signedUnit() * 0.15);
        push({OpKind::Dot, {ju * cs - jv * sn, ju * sn + jv * cs}, {rr, rr}, {}});
      }
    } else {
      roughLine({u0 * cs - v * sn, u0 * sn + v * cs}, {u1 * cs - v * sn, u1 * sn + v * cs}, 0.5);
    }
  }

  void push(const Op& op) { out_.ops.push_back(op); }

  double rough() const { return rough_; }
  int passes() const { return passes_; }
  Random& rnd() { return rnd_; }

 private:
  const SketchOptions& o_;
  SketchDrawable& out_;
  Random rnd_;
  double rough_;
  double gap_;
  int passes_;
  bool filled_ = false;
  bool stroked_ = false;
  std::size_t outlineOps_ = 0;
  std::uint32_t setStart_ = 0;
  SetKind setKind_ = SetKind::Outline;
};

// Sets scratch().rings to the one ring `pts`.
void setSingleRing(std::span<const Point> pts) {
  Scratch& s = scratch();
  s.rings.assign(pts.begin(), pts.end());
  s.ringEnds.assign(1, static_cast<std::uint32_t>(pts.size()));
}

// Closed polygon: the shared body of rectangle and polygon.
void polygonShape(std::span<const Point> pts, const SketchOptions& o, SketchDrawable& out) {
  Generator g(o, out);
  const std::size_t n = pts.size();
  for (const Point& p : pts)
    if (!finite(p)) return;
  if (n == 0) return;
  g.expectOutline(n * 2 * g.passes());
  g.reserve(n * 2 * g.passes() + 8);
  if (g.filled() && n >= 3) {
    setSingleRing(pts);
    g.fill([&] {
      // A flat fill: the polygon itself, its corners a touch off when rough.
      const double off = g.rough() * 0.5;
      for (std::size_t i = 0; i < n; ++i)
        g.push({i == 0 ? OpKind::Move : OpKind::Line, off > 0 ? g.jitter(pts[i], off) : pts[i], {}, {}});
    });
  }
  if (g.stroked()) {
    g.beginSet(SetKind::Outline);
    for (std::size_t i = 0; i < n; ++i) {
      if (n == 2 && i == 1) break;  // two points: one edge, not there and back
      g.outlineLine(pts[i], pts[(i + 1) % n]);
    }
    g.endSet();
  }
}

int ellipseSteps(double rx, double ry) {
  const double perimeter = detmath::kTwoPi * std::sqrt((rx * rx + ry * ry) / 2);
  return std::clamp(static_cast<int>(perimeter / 22), kMinEllipseSteps, kMaxEllipseSteps);
}

// Flattens a cubic into `out` (end point included, start point not).
void flattenCubic(Point p0, Point c1, Point c2, Point p3, std::vector<Point>& out) {
  const double len = distance(p0, c1) + distance(c1, c2) + distance(c2, p3);
  const int n = std::clamp(static_cast<int>(len / 5), 2, 32);
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n, mt = 1 - t;
    const double a = mt * mt * mt, b = 3 * mt * mt * t, c = 3 * mt * t * t, d = t * t * t;
    out.push_back({a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y});
  }
}

}  // namespace

void sketchRectangle(double x, double y, double w, double h, const SketchOptions& o, SketchDrawable& out) {
  const Point pts[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  polygonShape(pts, o, out);
}

void sketchPolygon(std::span<const Point> points, const SketchOptions& o, SketchDrawable& out) {
  // A closing point equal to the first adds nothing: the polygon closes itself.
  if (points.size() > 2 && points.front() == points.back()) points = points.first(points.size() - 1);
  polygonShape(points, o, out);
}

void sketchEllipse(double cx, double cy, double w, double h, const SketchOptions& o, SketchDrawable& out) {
  Generator g(o, out);
  const double rx = std::fabs(w) / 2, ry = std::fabs(h) / 2;
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx) || !std::isfinite(ry)) return;
  if (rx == 0 && ry == 0) return;
  const int n = ellipseSteps(rx, ry);
  g.expectOutline(static_cast<std::size_t>(n + 2) * g.passes());
  g.reserve(static_cast<std::size_t>(n + 2) * g.passes() + 8);
  if (g.filled()) {
    // Hatch lines and dots meet the exact ellipse.
    const double geometry[4] = {cx, cy, rx, ry};
    g.fill(
        [&] {
          if (g.rough() == 0) {
            g.exactEllipse(cx, cy, rx, ry);
            return;
          }
          Point pts[kMaxEllipseSteps];
          const double wobble = g.rough() * std::clamp((rx + ry) * 0.006, 0.2, 0.8);
          double sn = 0, cs = 1, ss, sc;
          detmath::sinCos(detmath::kTwoPi / n, ss, sc);
          for (int k = 0; k < n; ++k) {
            const double d = g.rnd().signedUnit() * wobble;
            pts[k] = {cx + cs * (rx + d), cy + sn * (ry + d)};
            const double c2 = cs * sc - sn * ss;
            sn = sn * sc + cs * ss;
            cs = c2;
          }
          g.closedSpline(pts, static_cast<std::size_t>(n), true);
        },
        geometry);
  }
  if (g.stroked()) {
    g.beginSet(SetKind::Outline);
    if (g.rough() == 0) {
      g.exactEllipse(cx, cy, rx, ry);
    } else {
      for (int p = 0; p < g.passes(); ++p) g.ellipsePass(cx, cy, rx, ry, n);
    }
    g.endSet();
  }
}

void sketchCircle(double cx, double cy, double diameter, const SketchOptions& o, SketchDrawable& out) {
  sketchEllipse(cx, cy, diameter, diameter, o, out);
}

void sketchPath(std::string_view pathData, const SketchOptions& o, SketchDrawable& out) {
  Generator g(o, out);
  const std::vector<SubPath> paths = parsePathData(pathData);
  std::size_t segments = 0;
  for (const SubPath& sp : paths) {
    if (!finite(sp.start)) return;
    for (const PathSegment& seg : sp.segments)
      if (!finite(seg.end) || (seg.cubic && (!finite(seg.c1) || !finite(seg.c2)))) return;
    segments += sp.segments.size() + 1;
  }
  g.expectOutline(segments * 2 * g.passes());
  g.reserve(segments * 2 * g.passes() + 8);
  if (g.filled()) {
    // Every sub-path is closed for filling, as the path syntax fills them.
    Scratch& s = scratch();
    s.rings.clear();
    s.ringEnds.clear();
    for (const SubPath& sp : paths) {
      s.rings.push_back(sp.start);
      Point cur = sp.start;
      for (const PathSegment& seg : sp.segments) {
        if (seg.cubic) flattenCubic(cur, seg.c1, seg.c2, seg.end, s.rings);
        else s.rings.push_back(seg.end);
        cur = seg.end;
      }
      s.ringEnds.push_back(static_cast<std::uint32_t>(s.rings.size()));
    }
    g.fill([&] {
      for (const SubPath& sp : paths) {
        g.push({OpKind::Move, sp.start, {}, {}});
        for (const PathSegment& seg : sp.segments) {
          if (seg.cubic) g.push({OpKind::Cubic, seg.c1, seg.c2, seg.end});
          else g.push({OpKind::Line, seg.end, {}, {}});
        }
      }
    });
  }
  if (g.stroked()) {
    g.beginSet(SetKind::Outline);
    for (const SubPath& sp : paths) {
      Point cur = sp.start;
      for (const PathSegment& seg : sp.segments) {
        if (seg.cubic) g.outlineCubic(cur, seg.c1, seg.c2, seg.end);
        else g.outlineLine(cur, seg.end);
        cur = seg.end;
      }
      if (sp.closed) g.outlineLine(cur, sp.start);
    }
    g.endSet();
  }
}

void sketchPolyline(std::span<const Point> points, const SketchOptions& o, SketchDrawable& out) {
  Generator g(o, out);
  out.fillColor.clear();
  out.fillWeight = 0;
  for (const Point& p : points)
    if (!finite(p)) return;
  if (!g.stroked() || points.size() < 2) return;
  g.reserve((points.size() - 1) * 2 * g.passes());
  g.beginSet(SetKind::Outline);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) g.outlineLine(points[i], points[i + 1]);
  g.endSet();
}

void sketchLine(double x1, double y1, double x2, double y2, const SketchOptions& o, SketchDrawable& out) {
  const Point pts[2] = {{x1, y1}, {x2, y2}};
  sketchPolyline(pts, o, out);
}

SketchDrawable sketchRectangle(double x, double y, double w, double h, const SketchOptions& o) {
  SketchDrawable d;
  sketchRectangle(x, y, w, h, o, d);
  return d;
}
SketchDrawable sketchEllipse(double cx, double cy, double w, double h, const SketchOptions& o) {
  SketchDrawable d;
  sketchEllipse(cx, cy, w, h, o, d);
  return d;
}
SketchDrawable sketchCircle(double cx, double cy, double diameter, const SketchOptions& o) {
  SketchDrawable d;
  sketchCircle(cx, cy, diameter, o, d);
  return d;
}
SketchDrawable sketchPolygon(std::span<const Point> points, const SketchOptions& o) {
  SketchDrawable d;
  sketchPolygon(points, o, d);
  return d;
}
SketchDrawable sketchPath(std::string_view pathData, const SketchOptions& o) {
  SketchDrawable d;
  sketchPath(pathData, o, d);
  return d;
}
SketchDrawable sketchPolyline(std::span<const Point> points, const SketchOptions& o) {
  SketchDrawable d;
  sketchPolyline(points, o, d);
  return d;
}
SketchDrawable sketchLine(double x1, double y1, double x2, double y2, const SketchOptions& o) {
  SketchDrawable d;
  sketchLine(x1, y1, x2, y2, o, d);
  return d;
}

}  // namespace plenk::sketch
