#include "editor/canvas/palette/ImageInsertion.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <filesystem>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "../../shell/WidgetsApp.h"
#include "../PictureBytes.h"
#include "editor/render/ImageCache.h"

namespace plenk {
namespace {

using testing::pictureBytes;

TEST(InsertedImageRect, ShrinksToTheLongestSideAndCentresInTheView) {
  const struct {
    double w, h;
    Camera camera;
    Viewport viewport;
    Rect expected;
  } cases[] = {
      {1000, 500, {0, 0, 1}, {800, 600}, {190, 195, 420, 210}},
      {500, 1000, {0, 0, 1}, {800, 600}, {295, 90, 210, 420}},
      // Smaller pictures keep one pixel per unit at any zoom.
      {200, 100, {0, 0, 1}, {800, 600}, {300, 250, 200, 100}},
      {200, 100, {100, -50, 2}, {800, 600}, {200, 50, 200, 100}},
      {420, 420, {0, 0, 1}, {800, 600}, {190, 90, 420, 420}},
      // No natural size reads as 420 on each side.
      {0, 0, {0, 0, 1}, {800, 600}, {190, 90, 420, 420}},
      {0, 100, {0, 0, 1}, {800, 600}, {190, 250, 420, 100}},
      // Before the view knows its size the centre is the camera's corner.
      {200, 100, {10, 20, 1}, {0, 0}, {-90, -30, 200, 100}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(insertedImageRect(c.w, c.h, c.camera, c.viewport), c.expected) << c.w << " x " << c.h;
  }
}

class PlaceImage : public ::testing::Test {
 protected:
  PlaceImage() {
    plenk::testing::widgetsApp();
    store.setViewport(800, 600);
    store.setTool(Tool::Rectangle);
  }
  SceneStore store;
};

TEST_F(PlaceImage, PlacesTheEmbeddedPictureSelectedAndReturnsToSelect) {
  const QByteArray bytes = pictureBytes(1000, 500);
  ASSERT_TRUE(placeImage(store, bytes, "image/png"));
  const SceneState& s = store.state();
  ASSERT_EQ(s.elements.size(), 1u);
  const Element& e = s.elements.items()[0];
  EXPECT_EQ(e.type(), "image");
  EXPECT_EQ(e.x(), 190);
  EXPECT_EQ(e.y(), 195);
  EXPECT_EQ(e.width(), 420);
  EXPECT_EQ(e.height(), 210);
  const std::string src(e.json()["src"].stringOr(""));
  EXPECT_EQ(src, "data:image/png;base64," + bytes.toBase64().toStdString());
  EXPECT_EQ(ImageCache::decode(src).size(), QSize(1000, 500));
  EXPECT_EQ(s.selectedIds, std::vector<std::string>{std::string(e.id())});
  EXPECT_EQ(s.tool, Tool::Select);
  EXPECT_EQ(s.past.size(), 1u);
  EXPECT_TRUE(s.dirty);
}

TEST_F(PlaceImage, AMediaTypeThatIsNoPictureTypeIsTakenFromTheContent) {
  ASSERT_TRUE(placeImage(store, pictureBytes(20, 10, "JPG"), "text/plain"));
  const std::string src(store.state().elements.items()[0].json()["src"].stringOr(""));
  EXPECT_EQ(src.substr(0, 23), "data:image/jpeg;base64,");
}

TEST_F(PlaceImage, BytesThatAreNoPictureChangeNothing) {
  QByteArray truncated = pictureBytes(100, 100);
  truncated.truncate(truncated.size() / 3);
  for (const QByteArray& bytes : {QByteArray(), QByteArray("not a picture"), truncated}) {
    EXPECT_FALSE(placeImage(store, bytes, "image/png"));
  }
  EXPECT_EQ(store.state().elements.size(), 0u);
  EXPECT_EQ(store.state().past.size(), 0u);
  EXPECT_EQ(store.state().tool, Tool::Rectangle);
  EXPECT_FALSE(store.state().dirty);
}

// Pictures that state their size are placed without being decoded; the cap
// the painter decodes under still refuses what it could never draw.
TEST_F(PlaceImage, APictureOverTheDecodersMemoryCapIsRefused) {
  const int limit = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(1);  // megabytes: 1000 x 500 pixels need about two
  for (const char* format : {"PNG", "JPG"}) {
    EXPECT_FALSE(placeImage(store, pictureBytes(1000, 500, format), "")) << format;
    EXPECT_TRUE(placeImage(store, pictureBytes(400, 300, format), "")) << format;
  }
  QImageReader::setAllocationLimit(limit);
  EXPECT_EQ(store.state().elements.size(), 2u);
}

TEST_F(PlaceImage, FromAFileTheContentDecidesTheType) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString gif = dir.filePath("small.gif");
  const QString missing = dir.filePath("missing.png");
  const QString text = dir.filePath("notes.png");
  {
    QFile file(gif);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A PNG under another name: the content decides.
    file.write(pictureBytes(200, 100));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("plain words");
  }
  EXPECT_FALSE(placeImageFile(store, missing));
  EXPECT_FALSE(placeImageFile(store, text));
  EXPECT_FALSE(placeImageFile(store, dir.path()));
#ifndef _WIN32
  // A pipe nobody writes to is refused at once instead of holding the window.
  const QString pipe = dir.filePath("pipe.png");
  if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0) EXPECT_FALSE(placeImageFile(store, pipe));
#endif
  EXPECT_EQ(store.state().elements.size(), 0u);
  ASSERT_TRUE(placeImageFile(store, gif));
  EXPECT_EQ(store.state().elements.size(), 1u);
#ifndef _WIN32
  // In a folder whose name is not UTF-8 (Latin-1 "é"): the path arrives with
  // a replacement character, as the dialog and a drop give it.
  const QByteArray folder = QFile::encodeName(dir.path()) + "/caf\xe9";
  ASSERT_TRUE(std::filesystem::create_directory(folder.toStdString()));
  ASSERT_TRUE(std::filesystem::copy_file(QFile::encodeName(gif).toStdString(), (folder + "/pic.png").toStdString()));
  const QString shown = QFile::decodeName(folder + "/pic.png");
  ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
  EXPECT_TRUE(placeImageFile(store, shown));
  EXPECT_EQ(store.state().elements.size(), 2u);
#endif
  const Element& e = store.state().elements.items()[0];
  EXPECT_EQ(e.width(), 200);
  EXPECT_EQ(e.height(), 100);
  EXPECT_EQ(std::string(e.json()["src"].stringOr("")).substr(0, 22), "data:image/png;base64,");
}

TEST(ImageFileFilter, OffersTheCommonPictureTypes) {
  plenk::testing::widgetsApp();
  const QString filter = imageFileFilter();
  EXPECT_TRUE(filter.startsWith("Images (")) << filter.toStdString();
  for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.gif", "*.bmp"}) {
    EXPECT_TRUE(filter.contains(pattern)) << pattern;
  }
}

}  // namespace
}  // namespace plenk
