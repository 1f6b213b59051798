// The dark-theme filter against the two steps done one after the other in
// floating point: invert by 0.93, then turn the hue by 180 degrees.

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "editor/render/DarkFilter.h"

namespace plenk {
namespace {

// The two steps as written, on straight colour in 0..1.
QColor reference(const QColor& c) {
  const double in[3] = {c.redF(), c.greenF(), c.blueF()};
  double inverted[3];
  for (int i = 0; i < 3; ++i) inverted[i] = 0.93 + in[i] * (1 - 2 * 0.93);
  const double h[3][3] = {{0.213 - 0.787, 0.715 + 0.715, 0.072 + 0.072},
                          {0.213 + 0.213, 0.715 - 0.285, 0.072 + 0.072},
                          {0.213 + 0.213, 0.715 + 0.715, 0.072 - 0.928}};
  int out[3];
  for (int i = 0; i < 3; ++i) {
    const double v = h[i][0] * inverted[0] + h[i][1] * inverted[1] + h[i][2] * inverted[2];
    out[i] = static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  }
  return QColor(out[0], out[1], out[2], c.alpha());
}

TEST(DarkFilter, ColoursMatchTheTwoStepsAndKeepTheirHue) {
  struct Case {
    QColor in;
    QColor expected;  // invalid: compare with the reference only
  };
  const Case cases[] = {
      {QColor("#ffffff"), QColor("#121212")},  // white turns near-black
      {QColor("#000000"), QColor("#ededed")},  // black near-white
      {QColor("#808080"), QColor("#7f7f7f")},
      {QColor("#ff0000"), QColor(255, 144, 144)},  // red stays red, lighter
      {QColor("#1971c2"), QColor()},
      {QColor("#e4e84a"), QColor()},
      {QColor("#b2f2bb"), QColor()},
      {QColor(12, 200, 99, 128), QColor()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.name(QColor::HexArgb).toStdString());
    const QColor got = darkFiltered(c.in);
    const QColor want = reference(c.in);
    EXPECT_NEAR(got.red(), want.red(), 1);
    EXPECT_NEAR(got.green(), want.green(), 1);
    EXPECT_NEAR(got.blue(), want.blue(), 1);
    EXPECT_EQ(got.alpha(), c.in.alpha());
    if (c.expected.isValid()) EXPECT_EQ(got.rgb(), c.expected.rgb());
  }
  const QColor red = darkFiltered(QColor("#e03131"));
  EXPECT_NEAR(red.hslHue(), QColor("#e03131").hslHue(), 3);
}

TEST(DarkFilter, FiltersOnlyTheAreaOfAPremultipliedImage) {
  QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  image.setPixelColor(10, 10, Qt::transparent);
  image.setPixelColor(11, 10, QColor(255, 0, 0, 128));
  image.setPixelColor(12, 10, QColor("#1971c2"));
  applyDarkFilter(image, QRect(5, 5, 20, 10));
  EXPECT_EQ(image.pixelColor(5, 5).rgba(), QColor("#121212").rgba());
  EXPECT_EQ(image.pixelColor(24, 14).rgba(), QColor("#121212").rgba());
  EXPECT_EQ(image.pixelColor(4, 5).rgba(), QColor(Qt::white).rgba());
  EXPECT_EQ(image.pixelColor(25, 14).rgba(), QColor(Qt::white).rgba());
  EXPECT_EQ(image.pixelColor(5, 15).rgba(), QColor(Qt::white).rgba());
  EXPECT_EQ(image.pixel(10, 10), 0u);  // clear stays clear
  // Half-covered red comes out as filtered red, still half covered.
  const QColor half = image.pixelColor(11, 10);
  EXPECT_EQ(half.alpha(), 128);
  EXPECT_NEAR(half.red(), 255, 2);
  EXPECT_NEAR(half.green(), 144, 2);
  EXPECT_EQ(image.pixelColor(12, 10).rgb(), darkFiltered(QColor("#1971c2")).rgb());
  // An area reaching past the image is cut to it.
  applyDarkFilter(image, QRect(-10, -10, 15, 15));
  EXPECT_EQ(image.pixelColor(0, 0).rgba(), QColor("#121212").rgba());
}

TEST(DarkFilter, OtherFormatsAreFilteredToo) {
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888}) {
    QImage image(4, 4, format);
    image.fill(QColor("#ff0000"));
    applyDarkFilter(image);
    EXPECT_EQ(image.pixelColor(1, 1).rgb(), QColor(255, 144, 144).rgb()) << format;
  }
}

}  // namespace
}  // namespace plenk
