// What pictures promise: sizes, margins, transparency and background colour,
// thumbnails, and pictures decoded before an export draws them.

#include <QImage>
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <optional>

#include "PaintTestApp.h"
#include "editor/model/Style.h"
#include "editor/render/TextDrawing.h"
#include "editor/render/ImageCache.h"
#include "editor/render/PngExport.h"

namespace plenk {
namespace {

using test::elementFromJson;
using test::paintedPixels;

class PngExportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensurePaintApp(); }
};

Element rect(std::string extra = "") {
  return elementFromJson(R"({"id":"r","type":"rectangle","x":100,"y":50,"width":200,"height":100,)"
                         R"("strokeColor":"#1e1e1e","backgroundColor":"#ff0000","fillStyle":"solid",)"
                         R"("strokeWidth":2,"roughness":0,"seed":1)" + extra + "}");
}

QImage fromDataUrl(const std::string& url) {
  const std::string prefix = "data:image/png;base64,";
  EXPECT_EQ(url.substr(0, prefix.size()), prefix);
  QImage image;
  image.loadFromData(QByteArray::fromBase64(QByteArray::fromStdString(url.substr(prefix.size()))), "PNG");
  return image.convertToFormat(QImage::Format_ARGB32);
}

TEST_F(PngExportTest, SizeAndMarginAtScaleTwo) {
  const auto url = renderPng(ElementList({rect()}), 2);
  ASSERT_TRUE(url);
  const QImage image = fromDataUrl(*url);
  EXPECT_EQ(image.size(), QSize(464, 264));
  // The rectangle's edge is 32 pixels in (16 units of margin at scale 2).
  EXPECT_EQ(qAlpha(image.pixel(28, 132)), 0);
  EXPECT_EQ(qAlpha(image.pixel(32, 132)), 255);
  EXPECT_EQ(image.pixel(40, 132), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);  // transparent by default
  EXPECT_EQ(qAlpha(image.pixel(436, 132)), 0);
}

TEST_F(PngExportTest, ScaleOneAndFour) {
  EXPECT_EQ(renderPngImage(ElementList({rect()}), 1)->size(), QSize(232, 132));
  EXPECT_EQ(renderPngImage(ElementList({rect()}), 4)->size(), QSize(928, 528));
}

TEST_F(PngExportTest, TurnedRectangleGrowsThePicture) {
  const Element turned = rect(R"(,"angle":0.7853981633974483)");
  const QImage image = *renderPngImage(ElementList({turned}), 1);
  const double side = 300 / std::sqrt(2.0);  // (200 + 100) cos 45
  EXPECT_EQ(image.width(), static_cast<int>(std::round(side + 32)));
  EXPECT_EQ(image.height(), static_cast<int>(std::round(side + 32)));
  // The turned box's corners touch the margin, not the picture's corners.
  EXPECT_EQ(qAlpha(image.pixel(20, 20)), 0);
  EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), qRgb(255, 0, 0));
}

TEST_F(PngExportTest, BackgroundColourIsOpaqueEverywhere) {
  const QImage image = fromDataUrl(*renderPng(ElementList({rect()}), 2, "#1e1e1e"));
  EXPECT_EQ(image.pixel(2, 2), qRgb(0x1e, 0x1e, 0x1e));
  EXPECT_EQ(image.pixel(463, 263), qRgb(0x1e, 0x1e, 0x1e));
  EXPECT_EQ(image.pixel(40, 132), qRgb(255, 0, 0));
  // A white-filled class box stays white on it.
  const Element cls = elementFromJson(
      R"({"id":"c","type":"object","x":0,"y":0,"width":160,"height":80,"backgroundColor":"#ffffff",)"
      R"("fillStyle":"solid","strokeColor":"#1e1e1e","strokeWidth":2,"roughness":0,"objectName":"A",)"
      R"("attributes":[],"methods":[],"classKind":"class"})");
  const QImage box = *renderPngImage(ElementList({cls}), 1, "#1e1e1e");
  EXPECT_EQ(box.pixel(box.width() / 2, box.height() - 24) & 0xffffff, 0xffffffu);
}

TEST_F(PngExportTest, NothingToExport) {
  EXPECT_FALSE(renderPng(ElementList(), 2));
  EXPECT_FALSE(renderPngImage(ElementList()).ok());
  EXPECT_EQ(renderThumbnail(ElementList()), "");
}

TEST_F(PngExportTest, TooLargeIsRefusedWithAMessage) {
  const Element huge = rect(R"(,"width":100000)");
  const Result<QImage> image = renderPngImage(ElementList({huge}), 4);
  ASSERT_FALSE(image.ok());
  EXPECT_NE(image.error().find("too large"), std::string::npos) << image.error();
  EXPECT_FALSE(renderPng(ElementList({huge}), 4));
  const Element absurd = rect(R"(,"width":1e300)");
  const Result<QImage> absurdImage = renderPngImage(ElementList({absurd}), 4);
  ASSERT_FALSE(absurdImage.ok());
  // The size beyond any integer is told as a number, not a wrapped-round one.
  EXPECT_NE(absurdImage.error().find("4e+300 × "), std::string::npos) << absurdImage.error();
}

TEST_F(PngExportTest, EditingAidsNeverAppear) {
  // renderPng takes no request: the picture of an element is the same whatever the canvas shows.
  const Element text = elementFromJson(
      R"({"id":"t","type":"text","x":0,"y":0,"width":120,"height":25,"text":"Hello","fontSize":20})");
  const QImage image = *renderPngImage(ElementList({text}), 1);
  EXPECT_GT(paintedPixels(image, 0, 0, image.width(), image.height()), 50);
}

TEST_F(PngExportTest, ThumbnailFitsTheSceneAt2x) {
  const Element line = elementFromJson(
      R"({"id":"l","type":"line","x":0,"y":0,"width":1000,"height":10,"points":[[0,0],[1000,10]],)"
      R"("strokeColor":"#000000","strokeWidth":2,"roughness":0,"seed":1,"startArrowhead":"none",)"
      R"("endArrowhead":"none"})");
  const QImage image = fromDataUrl(renderThumbnail(ElementList({line})));
  ASSERT_EQ(image.size(), QSize(280, 200));
  // zoom 0.112: the line is 112 logical pixels long, centred: x from 14 to 126, 28..252 device.
  int minX = 999, maxX = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 280; ++x)
      if (qAlpha(image.pixel(x, y)) > 64) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
  EXPECT_NEAR(minX, 28, 2);
  EXPECT_NEAR(maxX, 252, 2);
  EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);  // not filled white
}

TEST_F(PngExportTest, TinyShapeThumbnailIsLimitedByMaxZoom) {
  const Element tiny = rect(R"(,"x":0,"y":0,"width":1,"height":1,"strokeWidth":0.1)");
  const QImage image = renderThumbnailImage(ElementList({tiny}));
  // zoom 30: about 30 logical (60 device) pixels across, centred.
  const int painted = paintedPixels(image, 0, 0, 280, 200, 128);
  EXPECT_GT(painted, 50 * 50);
  EXPECT_LT(painted, 70 * 70);
}

// "Hello world" drawn at `scale` device pixels per unit, 20 units high with
// its em box's top-left at (40, 40), greeked below `greekBelow` device pixels
// (none when zero).
QImage helloWorld(double scale, double greekBelow) {
  QImage image(240, 60, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.scale(scale, scale);
  painter.setPen(Qt::black);
  ShapedLines lines;
  std::optional<GreekedText> greeked;
  if (greekBelow > 0) greeked.emplace(greekBelow);
  drawTextLine(painter, lines, FontSpec{kDefaultFontFamily, TextStyle{20}}, "Hello world", {40, 40}, HAlign::Left,
               VAlign::Top);
  return image;
}

TEST_F(PngExportTest, TextTooSmallToReadIsGreekedOnlyWhereAsked) {
  // 5 device pixels high: a bar as wide as the letters' advances (from x 10,
  // within x 39) across the em box's middle (y 11.5 to 13.5), in the pen
  // thinned.
  const QImage bar = helloWorld(0.25, kThumbnailGreekBelow);
  EXPECT_EQ(paintedPixels(bar, 0, 0, bar.width(), bar.height()), paintedPixels(bar, 9, 11, 39, 14));
  EXPECT_NEAR(qAlpha(bar.pixel(20, 12)), 0.45 * 255, 2);
  // Without the scope the glyphs are drawn, and the scope leaves nothing
  // behind; text large enough to read is drawn the same either way.
  const QImage glyphs = helloWorld(0.25, 0);
  EXPECT_NE(glyphs, bar);
  EXPECT_GT(paintedPixels(glyphs, 0, 0, 240, 60), paintedPixels(glyphs, 0, 11, 240, 14)) << "letters reach past the bar";
  EXPECT_EQ(helloWorld(0.5, kThumbnailGreekBelow), helloWorld(0.5, 0));
}

TEST_F(PngExportTest, ExportWaitsForPicturesStillDecoding) {
  // Large enough that decoding takes a moment.
  const std::string src = test::solidPngDataUrl(QColor(0, 0, 255), 1500, 1500);
  const Element image = elementFromJson(R"({"id":"i","type":"image","x":0,"y":0,"width":100,"height":100,"src":")" +
                                        src + R"("})");
  // The canvas asked first: decoding has started on a worker and is not done.
  EXPECT_FALSE(ImageCache::instance().imageFor(src, nullptr));
  const QImage picture = *renderPngImage(ElementList({image}), 1);
  EXPECT_EQ(picture.pixel(66, 66), qRgb(0, 0, 255));
  // A picture nobody asked for yet is decoded by the export itself.
  const std::string fresh = test::solidPngDataUrl(QColor(0, 128, 0), 6, 6);
  const Element other = image.with(Field::Src, Json(fresh));
  EXPECT_EQ(renderPngImage(ElementList({other}), 1)->pixel(66, 66), qRgb(0, 128, 0));
  // One that cannot be decoded stays a placeholder.
  const Element broken = image.with(Field::Src, Json("data:image/png;base64,AAAA"));
  EXPECT_EQ(renderPngImage(ElementList({broken}), 1)->pixel(66, 66), QColor("#f1f1f5").rgb());
}

}  // namespace
}  // namespace plenk
