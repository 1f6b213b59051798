#include "platform/freehand/Freehand.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plenk::freehand {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kCapSteps = 12;  // segments of a half-circle cap

// cos and sin of the cap angles -pi/2 .. pi/2, computed once.
struct CapTable {
  std::array<double, kCapSteps + 1> c{}, s{};
  CapTable() {
    for (int k = 0; k <= kCapSteps; ++k) {
      const double phi = -kPi / 2 + kPi * k / kCapSteps;
      c[k] = std::cos(phi);
      s[k] = std::sin(phi);
    }
  }
};
const CapTable& capTable() {
  static const CapTable table;
  return table;
}

// One steadied point of the stroke: where it is, how wide, which way it runs.
struct Steady {
  double x, y, radius;
};

struct Scratch {
  std::vector<Steady> steady;
  std::vector<Point> right;
};
Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

double clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.5; }

// Appends a half circle round (cx, cy) of radius r: from the side `side`
// through the direction `forward` to the opposite side.
void halfCircle(double cx, double cy, double r, double fx, double fy, double sx, double sy,
                std::vector<Point>& out) {
  const CapTable& t = capTable();
  for (int k = 0; k <= kCapSteps; ++k) {
    // phi = -pi/2 gives `side`, 0 gives `forward`, pi/2 the opposite side.
    const double vx = t.c[k] * fx - t.s[k] * sx;
    const double vy = t.c[k] * fy - t.s[k] * sy;
    out.push_back({cx + vx * r, cy + vy * r});
  }
}

}  // namespace

double strokeWidthAt(double pressure, const FreehandOptions& o) {
  const double w = o.size * (1 + o.thinning * (2 * clamp01(pressure) - 1));
  return std::max(w, o.size * 0.01);
}

void freehandOutline(std::span<const StrokeSample> samples, const FreehandOptions& o,
                     std::vector<Point>& out) {
  out.clear();
  if (samples.empty() || !(o.size > 0) || !std::isfinite(o.size)) return;
  Scratch& s = scratch();
  std::vector<Steady>& pts = s.steady;
  pts.clear();
  pts.reserve(samples.size());

  // 1. Steady the samples and give each a radius.
  const double t = 0.15 + 0.85 * (1 - clamp01(o.streamline));
  double px = samples[0].x, py = samples[0].y;
  if (!std::isfinite(px) || !std::isfinite(py)) return;
  double pressure = o.simulatePressure ? 0.5 : clamp01(samples[0].pressure);
  pts.push_back({px, py, strokeWidthAt(pressure, o) / 2});
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const StrokeSample& in = samples[i];
    if (!std::isfinite(in.x) || !std::isfinite(in.y)) continue;
    const double nx = px + (in.x - px) * t, ny = py + (in.y - py) * t;
    const double step2 = (nx - px) * (nx - px) + (ny - py) * (ny - py);
    if (o.simulatePressure) {
      // Fast, long steps press lightly; slow, short ones press hard. The
      // pressure eases towards its target so the width changes smoothly.
      const double step = std::sqrt(step2);
      const double target = 1 - std::min(1.0, step / o.size);
      pressure += (target - pressure) * std::min(1.0, 0.25 + step / o.size * 0.5);
    } else {
      pressure = clamp01(in.pressure);
    }
    if (step2 < 1e-18) {
      // No movement: keep the point, let it press harder or softer.
      pts.back().radius = std::max(pts.back().radius, strokeWidthAt(pressure, o) / 2);
      continue;
    }
    pts.push_back({nx, ny, strokeWidthAt(pressure, o) / 2});
    px = nx;
    py = ny;
  }

  const std::size_t n = pts.size();
  out.reserve(2 * n + 4 * (kCapSteps + 1));
  if (n == 1) {
    // A dot: two half circles.
    halfCircle(pts[0].x, pts[0].y, pts[0].radius, 1, 0, 0, 1, out);
    halfCircle(pts[0].x, pts[0].y, pts[0].radius, -1, 0, 0, -1, out);
    out.pop_back();
    return;
  }

  // 2. Offset points left and right of each steadied point, along the normal
  //    of the local direction (the chord through its neighbours).
  std::vector<Point>& right = s.right;
  right.clear();
  right.reserve(n + 2 * kCapSteps);
  const double minDist = o.size * clamp01(o.smoothing);
  const double minDist2 = minDist * minDist;
  auto unit = [](double x, double y, double& ux, double& uy) {
    const double len = std::sqrt(x * x + y * y);
    ux = x / len;
    uy = y / len;
  };
  double d0x, d0y;
  unit(pts[1].x - pts[0].x, pts[1].y - pts[0].y, d0x, d0y);
  // Start cap: from the right side round the back to the left side.
  halfCircle(pts[0].x, pts[0].y, pts[0].radius, -d0x, -d0y, d0y, -d0x, out);
  Point lastLeft = out.back();
  Point lastRight = out.front();
  right.push_back(lastRight);

  // Direction of the segment arriving at point i, not normalised: only the
  // sign of its dot product with the next one matters, except at corners.
  double inx = pts[1].x - pts[0].x, iny = pts[1].y - pts[0].y;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const Steady& p = pts[i];
    const double outx = pts[i + 1].x - p.x, outy = pts[i + 1].y - p.y;
    if (inx * outx + iny * outy < 0) {
      // A sharp turn: sweep both sides round the corner so it stays round.
      double ix, iy, ox, oy;
      unit(inx, iny, ix, iy);
      unit(outx, outy, ox, oy);
      const double turn = std::atan2(ix * oy - iy * ox, ix * ox + iy * oy);
      const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(turn) / (kPi / kCapSteps))));
      for (int k = 0; k <= steps; ++k) {
        const double a = turn * k / steps;
        const double ca = std::cos(a), sa = std::sin(a);
        const double dx = ix * ca - iy * sa, dy = ix * sa + iy * ca;
        out.push_back({p.x - dy * p.radius, p.y + dx * p.radius});
        right.push_back({p.x + dy * p.radius, p.y - dx * p.radius});
      }
      lastLeft = out.back();
      lastRight = right.back();
    } else {
      // Offset along the normal of the chord through the neighbours.
      const double tx = pts[i + 1].x - pts[i - 1].x, ty = pts[i + 1].y - pts[i - 1].y;
      const double k = p.radius / std::sqrt(tx * tx + ty * ty);
      const Point l{p.x - ty * k, p.y + tx * k};
      const Point r{p.x + ty * k, p.y - tx * k};
      if ((l.x - lastLeft.x) * (l.x - lastLeft.x) + (l.y - lastLeft.y) * (l.y - lastLeft.y) >= minDist2) {
        out.push_back(l);
        lastLeft = l;
      }
      if ((r.x - lastRight.x) * (r.x - lastRight.x) + (r.y - lastRight.y) * (r.y - lastRight.y) >= minDist2) {
        right.push_back(r);
        lastRight = r;
      }
    }
    inx = outx;
    iny = outy;
  }
  unit(inx, iny, inx, iny);

  // End cap: from the left side round the front to the right side.
  const Steady& e = pts[n - 1];
  halfCircle(e.x, e.y, e.radius, inx, iny, -iny, inx, out);
  // The right side, walked back to the start (its first point closes the ring).
  for (std::size_t i = right.size(); i-- > 1;) out.push_back(right[i]);
}

std::vector<Point> freehandOutline(std::span<const StrokeSample> samples, const FreehandOptions& o) {
  std::vector<Point> out;
  freehandOutline(samples, o, out);
  return out;
}

}  // namespace plenk::freehand
