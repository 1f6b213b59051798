// Paths of many subpaths painted band by band give the very pixels of one
// plain QPainter call: strokes solid, dashed, translucent and cosmetic, fills
// even-odd and non-zero, under the scales and offsets a camera and a HiDPI
// surface bring, with a clip already set.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>

#include "platform/sketch/BandedPaint.h"

namespace {

using plenk::sketch::fillPathInBands;
using plenk::sketch::strokePathInBands;

// A hand-drawn polyline as the sketcher makes it: every segment its own
// subpath, a slightly bowed curve or a straight line, the rows turning back
// at the ends.
QPainterPath sketchedPolyline(int points) {
  QPainterPath path;
  QPointF previous(10, 10);
  for (int i = 1; i < points; ++i) {
    const int row = i / 30;
    const double along = (row % 2 == 0 ? i % 30 : 29 - i % 30) * 6.0;
    const QPointF next(10 + along, 10 + row * 14 + 3 * std::sin(i * 0.9));
    path.moveTo(previous);
    if (i % 3 == 0) path.cubicTo(previous + QPointF(2, 1.5), next - QPointF(2, -1.5), next);
    else path.lineTo(next);
    previous = next;
  }
  return path;
}

// Squares side by side, every other one inside the one before (a hole under
// even-odd filling).
QPainterPath rings(int count) {
  QPainterPath path;
  for (int i = 0; i < count; ++i) {
    const double inset = i % 2 == 0 ? 0 : 2;
    const int cell = i / 2;
    path.addRect(10 + (cell % 15) * 11 + inset, 10 + (cell / 15) * 14 + inset, 9 - 2 * inset, 9 - 2 * inset);
  }
  return path;
}

// The outline of a thick stroke along a serpentine, as the freehand outliner
// gives it: one polygon down one side and back up the other, crossing itself
// at the turns.
QPainterPath strokeOutline(int points, Qt::FillRule rule) {
  QPolygonF left;
  QPolygonF right;
  for (int i = 0; i < points; ++i) {
    const int row = i / 60;
    const double along = (row % 2 == 0 ? i % 60 : 59 - i % 60) * 3.0;
    const double y = 10 + row * 8 + 2 * std::sin(i * 0.9);
    const double half = 1.5 + std::sin(i * 0.3);
    left << QPointF(10 + along, y - half);
    right << QPointF(10 + along, y + half);
  }
  QPainterPath path;
  path.setFillRule(rule);
  path.moveTo(left[0]);
  for (int i = 1; i < left.size(); ++i) path.lineTo(left[i]);
  for (int i = static_cast<int>(right.size()) - 1; i >= 0; --i) path.lineTo(right[i]);
  path.closeSubpath();
  return path;
}

struct Case {
  const char* what;
  double dpr;
  QTransform camera;
  double opacity;
  std::function<void(QPainter&, bool banded)> paint;
};

QImage painted(const Case& c, bool banded) {
  QImage image(static_cast<int>(200 * c.dpr), static_cast<int>(400 * c.dpr), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(c.dpr);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(QRectF(3, 5, 190, 380));
  painter.setTransform(c.camera);
  painter.setOpacity(c.opacity);
  c.paint(painter, banded);
  return image;
}

int differingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  }
  return differing;
}

TEST(BandedPaint, PixelsAreThoseOfOnePlainCall) {
  const QPainterPath line = sketchedPolyline(800);
  const QPainterPath holes = rings(600);
  const QPainterPath outline = strokeOutline(2700, Qt::WindingFill);
  const QPainterPath outlineEvenOdd = strokeOutline(2700, Qt::OddEvenFill);
  QPainterPath solidRings = holes;
  solidRings.setFillRule(Qt::WindingFill);
  QPen round(QColor(20, 40, 200), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  QPen dashed = round;
  dashed.setCapStyle(Qt::FlatCap);
  dashed.setDashPattern({3, 2});
  QPen mitred(QColor(200, 40, 20, 160), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  QPen cosmetic(QColor(0, 0, 0), 1.5);
  cosmetic.setCosmetic(true);
  const auto stroke = [&](const QPainterPath& path, const QPen& pen) {
    return [&path, pen](QPainter& p, bool banded) {
      if (banded) strokePathInBands(p, path, pen);
      else p.strokePath(path, pen);
    };
  };
  const auto fill = [](const QPainterPath& path) {
    return [&path](QPainter& p, bool banded) {
      if (banded) fillPathInBands(p, path, QColor(30, 120, 60));
      else p.fillPath(path, QColor(30, 120, 60));
    };
  };
  const QTransform zoomed = QTransform::fromTranslate(-4.25, 7.5).scale(1.37, 1.37);
  const Case cases[] = {
      {"round pen, zoomed, HiDPI", 1.25, zoomed, 1, stroke(line, round)},
      {"dashes start afresh on every subpath", 1, zoomed, 1, stroke(line, dashed)},
      {"translucent mitred pen at half opacity", 1, zoomed, 0.5, stroke(line, mitred)},
      {"cosmetic pen", 1.25, zoomed, 1, stroke(line, cosmetic)},
      {"even-odd fill", 1, zoomed, 0.7, fill(holes)},
      {"non-zero fill", 1.5, QTransform::fromScale(1, 1.1), 1, fill(solidRings)},
      {"one outline over every band", 1.25, QTransform::fromTranslate(0, 3.5), 0.6, fill(outline)},
      {"one outline over every band, even-odd", 1, QTransform::fromScale(-1, 1).translate(-200, 0), 1,
       fill(outlineEvenOdd)},
  };
  for (const Case& c : cases) EXPECT_EQ(differingPixels(painted(c, true), painted(c, false)), 0) << c.what;
}

}  // namespace
