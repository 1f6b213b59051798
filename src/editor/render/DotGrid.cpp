#include "editor/render/DotGrid.h"

#include <QImage>
#include <QPaintDevice>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace plenk {
namespace {

// Dots are placed to a quarter of a device pixel and drawn from prepared
// copies, one per placement: every dot of the same placement has the very same
// pixels, and a row of dots is one strip copied in place.
constexpr int kPhases = 4;
// Samples per pixel and axis when a dot's coverage is measured.
constexpr int kSamples = 8;

// The whole pixel and the quarter a device coordinate is placed at.
std::pair<int, int> placed(double v) {
  const double quarters = std::round(v * kPhases);
  const double whole = std::floor(quarters / kPhases);
  return {static_cast<int>(whole), static_cast<int>(quarters - whole * kPhases)};
}

// One dot for each of the 4 x 4 placements, in a square of side 2 pad + 1,
// centred at (pad + phaseX / 4, pad + phaseY / 4).
class DotSprites {
 public:
  DotSprites(double radius, int pad, const QColor& colour) : side_(2 * pad + 1) {
    const double r2 = radius * radius;
    for (int py = 0; py < kPhases; ++py) {
      for (int px = 0; px < kPhases; ++px) {
        std::vector<QRgb>& sprite = sprites_[py * kPhases + px];
        sprite.assign(static_cast<std::size_t>(side_ * side_), 0);
        const double cx = pad + static_cast<double>(px) / kPhases;
        const double cy = pad + static_cast<double>(py) / kPhases;
        for (int y = 0; y < side_; ++y) {
          for (int x = 0; x < side_; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
              for (int sx = 0; sx < kSamples; ++sx) {
                const double dx = x + (sx + 0.5) / kSamples - cx;
                const double dy = y + (sy + 0.5) / kSamples - cy;
                inside += dx * dx + dy * dy <= r2;
              }
            }
            const int alpha = (inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples);
            sprite[static_cast<std::size_t>(y * side_ + x)] =
                qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), alpha));
          }
        }
      }
    }
  }

  int side() const { return side_; }

  // Dots never overlap (cells are wider than a dot), so copying the covered
  // pixels is all the blending there is.
  void copyInto(QImage& strip, int left, int phaseX, int phaseY) const {
    const std::vector<QRgb>& sprite = sprites_[phaseY * kPhases + phaseX];
    const int from = std::max(0, -left), to = std::min(side_, strip.width() - left);
    for (int y = 0; y < side_; ++y) {
      auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
      for (int x = from; x < to; ++x) {
        const QRgb p = sprite[static_cast<std::size_t>(y * side_ + x)];
        if (p) row[left + x] = p;
      }
    }
  }

 private:
  int side_;
  std::array<std::vector<QRgb>, kPhases * kPhases> sprites_;
};

// The device pixels whose centres lie in the area: areas that meet edge to
// edge share no pixel and leave none out.
QRect devicePixelsOf(const QRectF& area, double dpr) {
  const auto edge = [&](double v) { return static_cast<int>(std::ceil(v * dpr - 0.5)); };
  const int left = edge(area.left()), top = edge(area.top());
  return QRect(left, top, std::max(0, edge(area.right()) - left), std::max(0, edge(area.bottom()) - top));
}

QColor mixed(const QColor& under, const QColor& over, double share) {
  const auto mix = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
  return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()), mix(under.blue(), over.blue()));
}

}  // namespace

QColor gridDotColour(bool dark) { return dark ? QColor(0xf0, 0xf0, 0xf4) : QColor(0xe4, 0xe4, 0xec); }

void paintDotGrid(QPainter& painter, const Camera& camera, const QRectF& logicalArea, bool dark) {
  QPaintDevice* device = painter.device();
  if (!painter.isActive() || !device) return;
  const double dpr = device->devicePixelRatioF() > 0 ? device->devicePixelRatioF() : 1.0;
  const QRect pixels = devicePixelsOf(logicalArea, dpr);
  if (pixels.isEmpty()) return;

  painter.save();
  // Device pixels from here on.
  painter.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
  painter.setClipRect(pixels, Qt::IntersectClip);
  painter.setOpacity(1);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setRenderHint(QPainter::Antialiasing, false);

  const QColor white(Qt::white);
  const QColor dot = gridDotColour(dark);
  const double zoom = std::isfinite(camera.zoom) && camera.zoom > 0 ? camera.zoom : 1;
  const double cellLogical = kGridCell * zoom;
  const double scale = zoom * dpr;  // device pixels per world unit
  const bool placeable = std::isfinite(camera.x) && std::isfinite(camera.y) && std::isfinite(scale);

  if (!placeable || cellLogical < kGridSmallestCell) {
    const double covered = std::numbers::pi * kGridDotRadius * kGridDotRadius / (cellLogical * cellLogical);
    painter.fillRect(pixels, placeable ? mixed(white, dot, std::min(1.0, covered)) : white);
    painter.restore();
    return;
  }
  painter.fillRect(pixels, white);

  const double radius = kGridDotRadius * dpr;
  const int pad = static_cast<int>(std::ceil(radius)) + 1;
  const DotSprites sprites(radius, pad, dot);
  // Dot k of an axis sits at ((k + 0.5) 22 - camera) scale device pixels.
  const auto firstIndex = [&](double from, double cameraAt) {
    return std::floor((from / scale + cameraAt) / kGridCell - 0.5);
  };
  const auto centreOf = [&](double k, double cameraAt) { return ((k + 0.5) * kGridCell - cameraAt) * scale; };
  const double kx0 = firstIndex(pixels.left() - pad, camera.x);
  const double ky0 = firstIndex(pixels.top() - pad, camera.y);
  const double kx1 = firstIndex(pixels.right() + 1 + pad, camera.x) + 1;
  const double ky1 = firstIndex(pixels.bottom() + 1 + pad, camera.y) + 1;

  // A strip holds every dot of a row that reaches the area, each a copy of
  // its prepared dot: a dot's pixels are the same whichever strip holds it.
  const int stripLeft = pixels.left() - 2 * pad;
  const int stripWidth = pixels.width() + 4 * pad;
  std::array<QImage, kPhases> strips;
  const auto stripFor = [&](int phaseY) -> const QImage& {
    QImage& strip = strips[phaseY];
    if (!strip.isNull()) return strip;
    strip = QImage(stripWidth, sprites.side(), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    for (double k = kx0; k <= kx1; ++k) {
      const auto [whole, phaseX] = placed(centreOf(k, camera.x));
      sprites.copyInto(strip, whole - pad - stripLeft, phaseX, phaseY);
    }
    return strip;
  };

  for (double k = ky0; k <= ky1; ++k) {
    const auto [whole, phaseY] = placed(centreOf(k, camera.y));
    painter.drawImage(QPoint(stripLeft, whole - pad), stripFor(phaseY));
  }
  painter.restore();
}

}  // namespace plenk
