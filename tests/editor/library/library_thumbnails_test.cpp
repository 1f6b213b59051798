// The library's pictures: a painted thumbnail arrives as a PNG data URL with
// its card picture already kept, a thumbnail from a file is decoded once on a
// worker and kept small, and pictures that claim to be enormous are refused
// without taking the memory they claim. The quick PNG encoder of thumbnails
// gives back every pixel.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>

#include "../../assets/GuiApp.h"
#include "LibraryRecords.h"
#include "editor/library/LibraryFormat.h"
#include "editor/library/LibraryStore.h"
#include "editor/library/LibraryThumbnails.h"
#include "editor/library/ThumbnailPng.h"

namespace plenk {
namespace {

class LibraryThumbnailsTest : public ::testing::Test {
 protected:
  LibraryThumbnailsTest() { testing::guiApp(); }

  // The picture once the workers have made it.
  std::optional<QImage> pictureWhenMade(std::string_view thumbnail) {
    if (auto picture = thumbnails.pictureOf(thumbnail)) return picture;
    thumbnails.waitForWorkers();
    return thumbnails.pictureOf(thumbnail);
  }
  static bool fitsTheCard(const QImage& picture) {
    const double dpr = picture.devicePixelRatio();
    return picture.width() / dpr <= LibraryThumbnails::kPictureWidth + 0.5 &&
           picture.height() / dpr <= LibraryThumbnails::kPictureHeight + 0.5;
  }

  LibraryThumbnails thumbnails{2};
};

TEST_F(LibraryThumbnailsTest, APaintedThumbnailComesWithItsCardPicture) {
  std::optional<std::string> url;
  int readies = 0;
  QObject::connect(&thumbnails, &LibraryThumbnails::ready, [&] { ++readies; });
  thumbnails.paintThumbnail(ElementList({test::rectangleAt("a", 300, 200, 400, 100)}),
                            [&](std::string painted) { url = std::move(painted); });
  while (!url) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  ASSERT_EQ(url->rfind("data:image/png;base64,", 0), 0u);
  EXPECT_GE(readies, 1);

  const std::optional<QImage> picture = thumbnails.pictureOf(*url);
  ASSERT_TRUE(picture) << "kept when painted, no decoding needed";
  ASSERT_FALSE(picture->isNull());
  EXPECT_TRUE(fitsTheCard(*picture));
  EXPECT_DOUBLE_EQ(picture->devicePixelRatio(), 2);

  // Nothing to draw: an empty text, and no picture for it.
  std::optional<std::string> none;
  thumbnails.paintThumbnail(ElementList(), [&](std::string painted) { none = std::move(painted); });
  while (!none) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  EXPECT_TRUE(none->empty());
  EXPECT_TRUE(thumbnails.pictureOf("")->isNull());
}

TEST_F(LibraryThumbnailsTest, PicturesFromAFileAreDecodedOnceAndEnormousOnesRefused) {
  QFile file(QStringLiteral(PLENK_TEST_FIXTURES "/huge-pictures.plenklib"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  // The second asset has no thumbnail: it is painted, its huge picture drawn
  // as the placeholder of a picture that cannot be shown.
  const Result<std::vector<Asset>> assets = parseLibrary(text.toStdString(), paintedThumbnails());
  ASSERT_TRUE(assets.ok()) << assets.error();
  ASSERT_EQ(assets->size(), 2u);

  struct Case {
    const char* name;
    bool picture;
  };
  const Case cases[] = {{"Huge thumbnail", false}, {"Huge picture inside", true}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].name);
    const Asset& asset = (*assets)[i];
    EXPECT_EQ(asset.name, cases[i].name);
    EXPECT_FALSE(thumbnails.pictureOf(asset.thumbnail)) << "never decoded on the asking thread";
    const std::optional<QImage> picture = pictureWhenMade(asset.thumbnail);
    ASSERT_TRUE(picture);
    EXPECT_EQ(!picture->isNull(), cases[i].picture);
    if (!picture->isNull()) EXPECT_TRUE(fitsTheCard(*picture));
  }
  // Asked again, each is known, the refused one too.
  const std::size_t kept = thumbnails.keptCount();
  for (const Asset& asset : *assets) EXPECT_TRUE(thumbnails.pictureOf(asset.thumbnail));
  EXPECT_EQ(thumbnails.keptCount(), kept);
}

TEST_F(LibraryThumbnailsTest, CardPicturesFitTheBoxKeepingShapeAndColour) {
  struct Case {
    const char* name;
    QSize size;
  };
  // Larger than the box by many halvings, by a part of one, and so flat
  // that its fitted height would round to nothing.
  const Case cases[] = {{"large", {1200, 800}}, {"a little large", {300, 140}}, {"a sliver", {4000, 3}}};
  const QColor colour(40, 160, 90, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image(c.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    const std::optional<QImage> picture = pictureWhenMade("data:image/png;base64," + encodeThumbnailPng(image).toBase64().toStdString());
    ASSERT_TRUE(picture);
    ASSERT_FALSE(picture->isNull());
    EXPECT_TRUE(fitsTheCard(*picture));
    const double aspect = double(c.size.width()) / c.size.height();
    if (picture->height() > 10) EXPECT_NEAR(double(picture->width()) / picture->height(), aspect, aspect * 0.03);
    // Stored without premultiplied alpha and read back, a channel may round by one.
    const QColor middle = picture->pixelColor(picture->width() / 2, picture->height() / 2);
    EXPECT_NEAR(middle.red(), colour.red(), 1);
    EXPECT_NEAR(middle.green(), colour.green(), 1);
    EXPECT_NEAR(middle.blue(), colour.blue(), 1);
    EXPECT_EQ(middle.alpha(), colour.alpha());
  }
}

TEST(ThumbnailPngTest, EveryPixelReadsBackAsItWasPainted) {
  testing::guiApp();
  struct Case {
    const char* name;
    QColor ground;
  };
  const Case cases[] = {{"opaque", Qt::white}, {"translucent", QColor(20, 120, 200, 90)}, {"clear", Qt::transparent}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image(37, 23, QImage::Format_ARGB32_Premultiplied);
    image.fill(c.ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 37, 23);
    shade.setColorAt(0, QColor(255, 0, 0, 255));
    shade.setColorAt(1, QColor(0, 0, 255, 120));
    painter.setBrush(shade);
    painter.drawEllipse(QRectF(3.5, 2.5, 30, 18));
    painter.end();

    const QImage read = QImage::fromData(encodeThumbnailPng(image), "PNG");
    ASSERT_EQ(read.size(), image.size());
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
  }
  EXPECT_TRUE(encodeThumbnailPng(QImage()).isEmpty());
}

}  // namespace
}  // namespace plenk
