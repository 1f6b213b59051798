/*
 * Paints every tool icon role into transparent images at device pixel ratios 1 and 2 and checks
 * the pixels: ink stays inside the icon's box and covers only part of it, no two roles paint the
 * same image, and an empty box or an unknown role paints nothing. renderIcon works in logical
 * units while coverage scales the box to device pixels, so both must get the same ratio. The
 * contact-sheet test writes a file only when asked through the environment.
 */
#include "editor/canvas/palette/ToolIcons.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <vector>

#include "../../shell/WidgetsApp.h"

namespace plenk {
namespace {

constexpr int kCanvas = 40;
const QRectF kBox(8, 8, 24, 24);

QImage renderIcon(ToolIconRole role, double ratio) {
  // The image is sized in device pixels (80 × 80 at ratio 2), while the painter keeps logical
  // units through the device pixel ratio.
  QImage image(int(kCanvas * ratio), int(kCanvas * ratio), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter p(&image);
  paintToolIcon(p, role, kBox, Qt::black);
  return image;
}

struct Coverage {
  int inside = 0;
  int outside = 0;
};

Coverage coverage(const QImage& image, double ratio) {
  // At ratio 2 the box becomes 16, 16, 48, 48 in device pixels.
  const QRectF box(kBox.x() * ratio, kBox.y() * ratio, kBox.width() * ratio, kBox.height() * ratio);
  Coverage c;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) == 0) continue;
      (box.contains(QPointF(x + 0.5, y + 0.5)) ? c.inside : c.outside)++;
    }
  }
  return c;
}

TEST(ToolIcons, EveryRolePaintsInsideItsBoxAtOneAndTwoTimes) {
  plenk::testing::widgetsApp();
  for (const double ratio : {1.0, 2.0}) {
    for (const ToolIconRole role : kAllToolIconRoles) {
      const Coverage c = coverage(renderIcon(role, ratio), ratio);
      // A line icon covers a fair part of its box, never all of it, and nothing beyond it.
      const double area = kBox.width() * kBox.height() * ratio * ratio;
      EXPECT_GT(c.inside, area * 0.05) << "role " << int(role) << " at " << ratio;
      EXPECT_LT(c.inside, area * 0.6) << "role " << int(role) << " at " << ratio;
      EXPECT_EQ(c.outside, 0) << "role " << int(role) << " at " << ratio;
    }
  }
}

TEST(ToolIcons, NoTwoRolesLookTheSame) {
  plenk::testing::widgetsApp();
  std::vector<QImage> images;
  for (const ToolIconRole role : kAllToolIconRoles) images.push_back(renderIcon(role, 2));
  for (std::size_t i = 0; i < images.size(); ++i) {
    // This is exact QImage equality, so a difference of one pixel is enough.
    for (std::size_t j = i + 1; j < images.size(); ++j) EXPECT_NE(images[i], images[j]) << i << " and " << j;
  }
}

TEST(ToolIcons, AnEmptyBoxOrAnUnknownRolePaintsNothing) {
  plenk::testing::widgetsApp();
  QImage image(kCanvas, kCanvas, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const QImage blank = image;
  QPainter p(&image);
  // A box of zero width must paint nothing.
  paintToolIcon(p, ToolIconRole::Select, QRectF(8, 8, 0, 24), Qt::black);
  paintToolIcon(p, static_cast<ToolIconRole>(999), kBox, Qt::black);
  p.end();
  EXPECT_EQ(image, blank);
}

QImage iconSheet(double ratio, int columns) {
  constexpr int kCell = 38;
  // This is ceiling division, so a partial last row still gets space.
  const int rows = int((std::size(kAllToolIconRoles) + columns - 1) / columns);
  QImage sheet(int(columns * kCell * ratio), int(rows * kCell * ratio), QImage::Format_ARGB32_Premultiplied);
  sheet.setDevicePixelRatio(ratio);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  int i = 0;
  for (const ToolIconRole role : kAllToolIconRoles) {
    const QRectF cell((i % columns) * kCell, (i / columns) * kCell, kCell, kCell);
    // A 9-unit inset on each side of a 38-unit cell leaves a 20 × 20 icon box.
    paintToolIcon(p, role, cell.adjusted(9, 9, -9, -9), QColor(36, 36, 44));
    ++i;
  }
  return sheet;
}

// With PLENK_ICON_SHEET=file.png set, writes every icon at twice the size and,
// below, at the plain size blown up pixel for pixel, for a person to look
// over; without it, does nothing.
TEST(ToolIcons, ContactSheetOnRequest) {
  const char* target = std::getenv("PLENK_ICON_SHEET");
  if (!target) GTEST_SKIP() << "PLENK_ICON_SHEET not set";
  plenk::testing::widgetsApp();
  constexpr int kColumns = 7;
  const QImage sharp = iconSheet(2, kColumns);
  QImage plain = iconSheet(1, kColumns);
  // With the ratio reset to 1, the scaling doubles real pixels by nearest neighbour. The result
  // then matches the sharp sheet's pixel width.
  plain.setDevicePixelRatio(1);
  plain = plain.scaled(plain.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  QImage sheet(sharp.width(), sharp.height() + plain.height() + 8, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(200, 200, 210));
  QPainter p(&sheet);
  QImage top = sharp;
  // With a ratio of 1, drawImage places the sharp sheet pixel for pixel instead of shrinking it to
  // logical size.
  top.setDevicePixelRatio(1);
  p.drawImage(0, 0, top);
  p.drawImage(0, sharp.height() + 8, plain);
  p.end();
  EXPECT_TRUE(sheet.save(QString::fromLocal8Bit(target)));
}

}  // namespace
}  // namespace plenk
