// The dot grid: one dot of 1 pixel radius at the centre of every 22-unit
// cell, moving and scaling with the camera; areas painted one by one join
// without a seam; tiny cells become a flat tint.

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <random>

#include "../paint/PaintTestApp.h"
#include "editor/render/DotGrid.h"

namespace plenk {
namespace {

QImage gridImage(const Camera& camera, int w, int h, double dpr = 1, bool dark = false) {
  QImage image(static_cast<int>(w * dpr), static_cast<int>(h * dpr), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  paintDotGrid(painter, camera, QRectF(0, 0, w, h), dark);
  return image;
}

bool white(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); }
// A pixel of a dot centred on the corner it shares with three others.
bool dotted(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return c.alpha() == 255 && c.blue() < 252 && c.red() < 245 && c.red() >= 0xe4;
}

class DotGridTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensurePaintApp(); }
};

TEST_F(DotGridTest, CellsAreTwentyTwoUnitsAndDotsOnePixelAtZoomTwo) {
  // Cells 44 pixels wide: dots centred at 22, 66, 110 ...
  const QImage image = gridImage(Camera{0, 0, 2}, 200, 150);
  for (const int c : {22, 66, 110}) {
    for (const int r : {22, 66}) {
      EXPECT_TRUE(dotted(image, c - 1, r - 1)) << c << ", " << r;
      EXPECT_TRUE(dotted(image, c, r)) << c << ", " << r;
      EXPECT_TRUE(white(image, c - 3, r)) << c << ", " << r;  // the radius stays 1 pixel
      EXPECT_TRUE(white(image, c + 2, r)) << c << ", " << r;
    }
  }
  EXPECT_TRUE(white(image, 44, 44));
  // Panning by 11 units moves the dots 22 pixels.
  const QImage panned = gridImage(Camera{11, 11, 2}, 200, 150);
  EXPECT_TRUE(white(panned, 21, 21));
  EXPECT_TRUE(dotted(panned, 43, 43));
  EXPECT_TRUE(dotted(panned, 0, 0));
  EXPECT_TRUE(dotted(panned, 88, 44));
}

TEST_F(DotGridTest, DarkDotsAreLighter) {
  const QImage light = gridImage(Camera{0, 0, 1}, 40, 40);
  const QImage dark = gridImage(Camera{0, 0, 1}, 40, 40, 1, true);
  EXPECT_LT(light.pixelColor(10, 10).red(), dark.pixelColor(10, 10).red());
  EXPECT_LT(dark.pixelColor(10, 10).red(), 255);
}

TEST_F(DotGridTest, AreasPaintedOneByOneMatchOnePaint) {
  std::mt19937 rng(7);
  struct Case {
    Camera camera;
    double dpr;
  };
  const Case cases[] = {{{-13.37, 7.9, 0.77}, 1.5}, {{1000.2, -55.5, 3.3}, 2}, {{0.4, 0.6, 0.2}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.camera.zoom));
    const QImage whole = gridImage(c.camera, 300, 200, c.dpr);
    QImage parts(whole.size(), whole.format());
    parts.setDevicePixelRatio(c.dpr);
    parts.fill(Qt::magenta);
    QPainter painter(&parts);
    // Areas with fractional edges that tile the surface.
    const auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    double y = 0;
    while (y < 200) {
      const double h = u(3, 60);
      double x = 0;
      while (x < 300) {
        const double w = u(3, 80);
        paintDotGrid(painter, c.camera, QRectF(x, y, w, h), false);
        x += w;
      }
      y += h;
    }
    painter.end();
    int wrong = 0;
    for (int py = 0; py < whole.height(); ++py) {
      for (int px = 0; px < whole.width(); ++px) wrong += whole.pixel(px, py) != parts.pixel(px, py);
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(DotGridTest, PaintsOnlyItsArea) {
  QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  paintDotGrid(painter, Camera{0, 0, 1}, QRectF(10, 20, 30, 40), false);
  painter.end();
  EXPECT_EQ(image.pixel(9, 30), QColor(Qt::magenta).rgb());
  EXPECT_EQ(image.pixel(40, 30), QColor(Qt::magenta).rgb());
  EXPECT_EQ(image.pixel(20, 19), QColor(Qt::magenta).rgb());
  EXPECT_EQ(image.pixel(20, 60), QColor(Qt::magenta).rgb());
  EXPECT_TRUE(white(image, 10, 20));
  EXPECT_TRUE(white(image, 39, 59));
  EXPECT_TRUE(dotted(image, 32, 32));  // the dot at (33, 33)
}

TEST_F(DotGridTest, TinyCellsBecomeAFlatTint) {
  const QImage image = gridImage(Camera{3.3, 1.1, 0.1}, 60, 40);
  const QRgb tint = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), tint);
  }
  EXPECT_LT(qRed(tint), 255);
  EXPECT_GT(qRed(tint), 0xe4);
}

}  // namespace
}  // namespace plenk
