// Paths of many subpaths painted band by band give the very pixels of one
// plain QPainter call: strokes solid, dashed, translucent and cosmetic, fills
// even-odd and non-zero, under the scales and offsets a camera and a HiDPI
// surface bring, with a clip already set. The long sides of a box thousands
// of pixels tall, whose edges are cut to the bands, differ from one call by
// less than the same picture moved by 1/64 of a pixel does; what Qt strokes
// its own way (thin pens, turned cameras) is left to it.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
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

// One side of a box as the sketcher draws it, `height` units tall: two
// slightly bowed strokes, each one curve.
QPainterPath sketchedSide(double height) {
  QPainterPath path;
  path.moveTo(20.3, 10);
  path.cubicTo(22.9, height * 0.3, 19.1, height * 0.7, 21.6, height - 10);
  path.moveTo(19.8, 11.2);
  path.cubicTo(18.4, height * 0.35, 23.3, height * 0.6, 20.7, height - 9.4);
  return path;
}

// The background of such a box: four straight edges, the long ones leaning
// by a pixel or two.
QPainterPath boxBackground(double height) {
  QPainterPath path;
  path.moveTo(12.4, 8.3);
  path.lineTo(41.1, 7.9);
  path.lineTo(39.8, height - 6.6);
  path.lineTo(11.2, height - 7.1);
  return path;
}

// Banded pixels must equal those of one call, or (where long edges are cut)
// differ less than one call's pixels of the picture moved by 1/64 of a pixel.
enum class Match { Exact, WithinGridStep };

struct Case {
  const char* what;
  double dpr;
  QTransform camera;
  double opacity;
  std::function<void(QPainter&, bool banded)> paint;
  QSizeF size = {200, 400};
  Match match = Match::Exact;
};

QImage painted(const Case& c, bool banded, double shift = 0) {
  QImage image(static_cast<int>(c.size.width() * c.dpr), static_cast<int>(c.size.height() * c.dpr),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(c.dpr);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(QRectF(3, 5, c.size.width() - 10, c.size.height() - 20));
  painter.setTransform(c.camera * QTransform::fromTranslate(shift / c.dpr, 0));
  painter.setOpacity(c.opacity);
  c.paint(painter, banded);
  return image;
}

struct Difference {
  int pixels = 0;
  int largest = 0;  // the largest difference of one channel
};

Difference differenceOf(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return {-1, 255};
  Difference d;
  for (int y = 0; y < a.height(); ++y) {
    const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (rowA[x] == rowB[x]) continue;
      ++d.pixels;
      for (int shift : {0, 8, 16, 24}) {
        d.largest = std::max(d.largest, std::abs(static_cast<int>((rowA[x] >> shift) & 0xff) -
                                                 static_cast<int>((rowB[x] >> shift) & 0xff)));
      }
    }
  }
  return d;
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
  // Thousands of pixels tall: too tall to fill in one call in time.
  const QPainterPath side = sketchedSide(6400);
  const QPainterPath background = boxBackground(8600);
  const QSizeF tall(60, 8600);
  const QSizeF tallSide(60, 6400);
  QPen thick(QColor(30, 30, 30), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  QPen translucent = thick;
  translucent.setColor(QColor(200, 40, 20, 120));
  translucent.setWidthF(3.5);
  QPen sideDashes = thick;
  sideDashes.setCapStyle(Qt::FlatCap);
  sideDashes.setDashPattern({4, 4});
  QPen thin = thick;
  thin.setWidthF(0.9);
  const QTransform turned = QTransform().rotate(-0.15);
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
      {"a tall box's background, its long edges cut", 1, {}, 1, fill(background), tall, Match::WithinGridStep},
      {"a tall box's background, mirrored, HiDPI", 1.5, QTransform::fromScale(-1, 1).translate(-60, 0).scale(1, 0.66),
       1, fill(background), tall, Match::WithinGridStep},
      {"a long curved side, thick pen", 1, {}, 1, stroke(side, thick), tallSide, Match::WithinGridStep},
      {"a long curved side, translucent pen, zoomed in", 1, QTransform::fromTranslate(-9, -40).scale(1.25, 1.25), 0.8,
       stroke(side, translucent), tallSide, Match::WithinGridStep},
      {"a long curved side, dashed: every dash whole", 1, {}, 1, stroke(side, sideDashes), tallSide},
      {"a long curved side, dashed, HiDPI", 1.25, {}, 1, stroke(side, sideDashes), tallSide},
      {"a long curved side, a pen thinner than a pixel", 1, {}, 1, stroke(side, thin), tallSide},
      {"a long curved side, turned: painted in one call", 1, turned, 1, stroke(side, thick), tallSide},
  };
  for (const Case& c : cases) {
    const Difference banded = differenceOf(painted(c, true), painted(c, false));
    if (c.match == Match::Exact) {
      EXPECT_EQ(banded.pixels, 0) << c.what;
      continue;
    }
    const Difference moved = differenceOf(painted(c, false, 1.0 / 64), painted(c, false));
    EXPECT_LE(banded.largest, moved.largest) << c.what;
    EXPECT_LE(banded.pixels, moved.pixels) << c.what;
  }
}

}  // namespace
