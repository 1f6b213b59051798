// The system clipboard: what a copy offers other programs, the order a paste
// takes things in, refusals, and files dropped on the canvas.

#include "editor/canvas/clipboard/SystemClipboard.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <filesystem>

#include "../../shell/WidgetsApp.h"
#include "../PictureBytes.h"
#include "support/ElementBuilders.h"
#include "editor/canvas/clipboard/ClipboardPayload.h"
#include "editor/canvas/clipboard/FileDrop.h"
#include "editor/canvas/clipboard/PasteContent.h"
#include "editor/model/Document.h"
#include "editor/model/SceneStore.h"
#include "editor/render/PngExport.h"

namespace plenk {
namespace {

using test::record;

using testing::pictureBytes;

Element box(const std::string& id, double x, double y) {
  return record(id, "rectangle", {{"x", Json(x)}, {"y", Json(y)}, {"width", Json(100)}, {"height", Json(50)},
                                  {"strokeColor", Json("#1e1e1e")}, {"roughness", Json(0)}, {"seed", Json(1)}});
}

// A flat arrow 100 long starting at (100, 25), the middle of the right edge of a box at the
// origin, bound at its start to `from`.
Element arrowFrom(const std::string& id, const std::string& from) {
  return record(id, "arrow", {{"x", Json(100)}, {"y", Json(25)}, {"width", Json(100)}, {"height", Json(0)},
                              {"points", Json(JsonArray{Json(JsonArray{Json(0), Json(0)}),
                                                        Json(JsonArray{Json(100), Json(0)})})},
                              {"startBinding", Json::object({{"elementId", Json(from)}})},
                              {"roughness", Json(0)}, {"seed", Json(2)}});
}

// The constructor and destructor both clear the system clipboard, so no test sees another's offer.
// The 800 × 600 viewport is what paste without a point centres in.
class SystemClipboardTest : public ::testing::Test, public testing::WidgetsAppFirst {
 protected:
  SystemClipboardTest() {
    store.setViewport(800, 600);
    clipboard()->clear();
  }
  ~SystemClipboardTest() override { clipboard()->clear(); }

  static QClipboard* clipboard() { return QGuiApplication::clipboard(); }
  // Another program's offer.
  static void offer(const QString& type, const QByteArray& bytes) {
    auto* mime = new QMimeData;
    mime->setData(type, bytes);
    clipboard()->setMimeData(mime);
  }
  const Element& last() const { return store.state().elements.items().back(); }

  SceneStore store;
  std::vector<std::string> notices;
  // Declared after store and notices, so both exist before the clipboard is built. Refusal texts
  // are collected in notices.
  SystemClipboard system{store, [this](std::string text) { notices.push_back(std::move(text)); }};
};

// Only a and c are selected, so the element document holds those two in selection order, and b is
// left out. The PNG must match the store clipboard rendered at scale 2 on a transparent
// background. The offer also sets image data for programs that read only that.
TEST_F(SystemClipboardTest, ACopyOffersTheElementsAPngAtTwiceTheSizeAndAnSvg) {
  store.setElements(ElementList({box("a", 0, 0), box("b", 300, 0), arrowFrom("c", "a")}));
  store.select({"a", "c"});
  store.copySelection();
  const QMimeData* mime = clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_TRUE(mime->hasFormat(kPlenkElementsMime));
  EXPECT_TRUE(mime->hasFormat(kPngMime));
  EXPECT_TRUE(mime->hasFormat(kSvgMime));

  const QByteArray json = mime->data(kPlenkElementsMime);
  const Result<Document> doc = parseDocument(std::string_view(json.constData(), size_t(json.size())));
  ASSERT_TRUE(doc.ok());
  ASSERT_EQ(doc->elements.size(), 2u);
  EXPECT_EQ(doc->elements.items()[0].id(), "a");
  EXPECT_EQ(doc->elements.items()[1].id(), "c");

  const QImage png = QImage::fromData(mime->data(kPngMime), "PNG");
  const Result<QImage> expected = renderPngImage(store.state().clipboard, 2, "transparent");
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(png.size(), expected->size());
  EXPECT_TRUE(mime->data(kSvgMime).contains("<svg"));
  EXPECT_FALSE(qvariant_cast<QImage>(mime->imageData()).isNull());
}

// Without a point, each paste lands 24 right and 24 below the copied element: x 10 → 34, y 20 →
// 44.
TEST_F(SystemClipboardTest, OurOwnCopyPastesAsTheStoreAlwaysDid) {
  store.setElements(ElementList({box("a", 10, 20)}));
  store.select({"a"});
  store.copySelection();
  system.paste();
  system.paste();
  const auto& items = store.state().elements.items();
  ASSERT_EQ(items.size(), 3u);
  // Paste twice without a point: two copies on one spot, 24 right and below.
  EXPECT_EQ(items[1].x(), 34);
  EXPECT_EQ(items[2].x(), 34);
  EXPECT_EQ(items[2].y(), 44);
  EXPECT_NE(items[1].id(), items[2].id());
  // Copied in one document, pasted in the next.
  store.loadDocument(defaultDocument());
  system.paste(Point{500, 500});
  ASSERT_EQ(store.state().elements.size(), 1u);
  // The store's clipboard survives loading another document. The 100 × 50 box is centred on (500,
  // 500): 500−50 = 450 and 500−25 = 475.
  EXPECT_EQ(last().x(), 450);
  EXPECT_EQ(last().y(), 475);
}

// The offered text comes from another window, so the ids are replaced, and the arrow's
// startBinding is rewritten to the box's new id.
TEST_F(SystemClipboardTest, ElementsFromAnotherWindowGetFreshIdsAndTheirBindingsFollow) {
  const std::string text = serializeDocument(ElementList({box("a", 0, 0), arrowFrom("c", "a")}), Json("freestyle"),
                                             Json("#ffffff"));
  offer(kPlenkElementsMime, QByteArray::fromStdString(text));
  system.paste(Point{400, 300});
  const auto& items = store.state().elements.items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_NE(items[0].id(), "a");
  EXPECT_EQ(items[1].json()["startBinding"]["elementId"].asString(), std::string(items[0].id()));
  // Centred on the point, and the store's own clipboard is left as it was.
  EXPECT_EQ(items[0].x(), 400 - 100);
  EXPECT_TRUE(store.state().clipboard.empty());
  EXPECT_EQ(store.state().selectedIds.size(), 2u);
  // A second paste without a point lands on the same spot as the first would.
  system.paste();
  system.paste();
  const auto& more = store.state().elements.items();
  // Each paste adds a box and an arrow, so items 2 and 4 are the boxes of the second and third
  // pastes.
  EXPECT_EQ(more[2].x(), more[4].x());
}

TEST_F(SystemClipboardTest, PicturesArePlacedByTheImageToolsRules) {
  QTemporaryDir dir;
  const QString file = dir.filePath("photo.png");
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pictureBytes(1000, 500));
  }
  struct Case {
    const char* what;
    std::function<QMimeData*()> make;
    const char* mediaType;
  };
  // Each offer shape yields one image element. The Qt image case is stored as PNG, and the
  // file-manager case offers the path as text too, yet the picture wins.
  const std::vector<Case> cases = {
      {"png", [] { auto* m = new QMimeData; m->setData("image/png", pictureBytes(1000, 500)); return m; }, "image/png"},
      {"jpeg", [] { auto* m = new QMimeData; m->setData("image/jpeg", pictureBytes(1000, 500, "JPG")); return m; },
       "image/jpeg"},
      {"qt image", [] { auto* m = new QMimeData; m->setImageData(QImage::fromData(pictureBytes(1000, 500))); return m; },
       "image/png"},
      {"file manager", [&] { auto* m = new QMimeData; m->setUrls({QUrl::fromLocalFile(file)}); m->setText(file); return m; },
       "image/png"},
      {"gnome", [&] {
         auto* m = new QMimeData;
         m->setData("x-special/gnome-copied-files", "copy\n" + QUrl::fromLocalFile(file).toEncoded());
         return m;
       }, "image/png"},
  };
  for (const Case& c : cases) {
    clipboard()->setMimeData(c.make());
    const std::size_t before = store.state().elements.size();
    system.paste();
    ASSERT_EQ(store.state().elements.size(), before + 1) << c.what;
    EXPECT_EQ(last().type(), "image") << c.what;
    // 1000 x 500 shrinks to 420 x 210, centred in the 800 x 600 view.
    EXPECT_EQ(last().x(), 190) << c.what;
    EXPECT_EQ(last().width(), 420) << c.what;
    EXPECT_EQ(last().string(Field::Src).rfind(std::string("data:") + c.mediaType + ";base64,", 0), 0u) << c.what;
  }
  // The menu's paste puts it where the menu was opened.
  offer("image/png", pictureBytes(100, 40));
  system.paste(Point{1000, 1000});
  // A 100 × 40 picture is kept at its size and centred on the menu point: 1000−50 = 950 and
  // 1000−20 = 980.
  EXPECT_EQ(last().x(), 950);
  EXPECT_EQ(last().y(), 980);
  EXPECT_TRUE(notices.empty());
}

// CR LF becomes a single LF. The text element's horizontal centre falls within 1 of the paste
// point.
TEST_F(SystemClipboardTest, TextBecomesATextElementAndWinsOnlyWhenNothingElseIsThere) {
  auto* mime = new QMimeData;
  mime->setText("first line\r\nsecond");
  clipboard()->setMimeData(mime);
  system.paste(Point{200, 100});
  ASSERT_EQ(store.state().elements.size(), 1u);
  EXPECT_EQ(last().type(), "text");
  EXPECT_EQ(last().string(Field::Text), "first line\nsecond");
  EXPECT_NEAR(last().x() + last().width() / 2, 200, 1);
  EXPECT_GT(last().width(), 0);
  // A picture offered with text (a browser's copy) goes in as the picture.
  auto* both = new QMimeData;
  both->setText("alt text");
  both->setData("image/png", pictureBytes(10, 10));
  clipboard()->setMimeData(both);
  system.paste();
  EXPECT_EQ(last().type(), "image");
}

TEST_F(SystemClipboardTest, TooLargeIsRefusedWithANoticeAndChangesNothing) {
  store.setElements(ElementList({box("a", 0, 0)}));
  store.select({"a"});
  const std::size_t steps = store.state().past.size();
  auto* text = new QMimeData;
  // One character over kLargestPastedText is enough for refusal.
  text->setText(QString(kLargestPastedText + 1, QLatin1Char('x')));
  clipboard()->setMimeData(text);
  system.paste();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("too large"), std::string::npos);

  const int cap = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(1);  // 1 MB: 1000 x 500 pixels need 2
  offer("image/png", pictureBytes(1000, 500));
  system.paste();
  // The limit is restored straight after the paste, so later tests decode normally. The notice
  // gives the picture's pixel size.
  QImageReader::setAllocationLimit(cap);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_NE(notices[1].find("1000 × 500"), std::string::npos) << notices[1];

  // Both refusals leave the element count, the undo history length and the selection as they were.
  EXPECT_EQ(store.state().elements.size(), 1u);
  EXPECT_EQ(store.state().past.size(), steps);
  EXPECT_EQ(store.state().selectedIds, std::vector<std::string>{"a"});
}

TEST_F(SystemClipboardTest, WithNothingUsableTheStoresClipboardIsPasted) {
  store.setElements(ElementList({box("a", 0, 0)}));
  store.select({"a"});
  store.copySelection();
  EXPECT_TRUE(system.offersPaste());
  // Another program took the clipboard with something we cannot use.
  offer("application/x-unknown", "?");
  // The unknown type cannot be used, so paste falls back to the store's own copy and adds a second
  // box.
  system.paste();
  EXPECT_EQ(store.state().elements.size(), 2u);

  SceneStore fresh;
  SystemClipboard empty(fresh, {});
  // With an empty store clipboard and only the unknown type offered, nothing can be pasted. Plain
  // text makes a paste possible.
  EXPECT_FALSE(empty.offersPaste());
  offer("text/plain", "words");
  EXPECT_TRUE(empty.offersPaste());
}

TEST_F(SystemClipboardTest, CopyAsPictureOffersOnlyThatPictureAndKeepsTheStoresClipboard) {
  store.setElements(ElementList({box("a", 0, 0)}));
  system.copyPicture(PictureFormat::svg, store.state().elements);
  const QMimeData* mime = clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_EQ(mime->formats(), QStringList{kSvgMime});
  EXPECT_TRUE(mime->data(kSvgMime).contains("<svg"));
  system.copyPicture(PictureFormat::png, store.state().elements);
  mime = clipboard()->mimeData();
  EXPECT_FALSE(mime->hasFormat(kPlenkElementsMime));
  // The picture is the 100 × 50 box with 32 added to each side length, at twice the size: 264 ×
  // 164.
  EXPECT_EQ(QImage::fromData(mime->data(kPngMime)).size(), QSize((100 + 32) * 2, (50 + 32) * 2));
  EXPECT_TRUE(store.state().clipboard.empty());
  // Pasted back here, it is a picture.
  system.paste();
  EXPECT_EQ(last().type(), "image");
}

// Pictures are placed on the canvas. `.plenk` and `.plenklib` files, in any letter case, are
// passed to the open callback in drop order, and the text file is ignored.
TEST_F(SystemClipboardTest, DroppedPicturesLandWhereDroppedAndDocumentsAreOpened) {
  QTemporaryDir dir;
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile out(dir.filePath(name));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return dir.filePath(name);
  };
  const QString a = write("a.png", pictureBytes(100, 50));
  const QString b = write("b.bmp", pictureBytes(40, 40, "BMP"));
  const QString doc = write("d.PLENK", "{}");
  const QString lib = write("l.plenklib", "{}");
  const QString other = write("notes.txt", "words");
  QWidget canvas;
  std::vector<std::string> opened;
  auto* drop = new FileDrop(&canvas, store, system, [&](std::vector<std::string> paths) { opened = paths; });
  store.setCamera(Camera{100, 0, 2});
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(doc), QUrl::fromLocalFile(other),
                QUrl::fromLocalFile(b), QUrl::fromLocalFile(lib)});
  EXPECT_TRUE(FileDrop::accepts(mime));
  ASSERT_TRUE(drop->drop(mime, 400, 200));
  const auto& items = store.state().elements.items();
  ASSERT_EQ(items.size(), 2u);
  // The drop point (400, 200) on screen is (300, 100) in the scene.
  EXPECT_EQ(items[0].x(), 300 - 50);
  EXPECT_EQ(items[0].y(), 100 - 25);
  // The next picture to its right.
  EXPECT_GT(items[1].x(), items[0].x() + items[0].width());
  EXPECT_EQ(opened, (std::vector<std::string>{doc.toStdString(), lib.toStdString()}));

#ifndef _WIN32
  // From a folder whose name is not UTF-8 (Latin-1 "é"): the URLs carry
  // replacement characters, and the files are still found by their bytes.
  const std::string odd = QFile::encodeName(dir.path()).toStdString() + "/caf\xe9";
  ASSERT_TRUE(std::filesystem::create_directory(odd));
  ASSERT_TRUE(std::filesystem::copy_file(QFile::encodeName(a).toStdString(), odd + "/a.png"));
  ASSERT_TRUE(std::filesystem::copy_file(QFile::encodeName(doc).toStdString(), odd + "/d.plenk"));
  const auto shown = [](const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); };
  QMimeData oddMime;
  oddMime.setUrls({QUrl::fromLocalFile(shown(odd + "/a.png")), QUrl::fromLocalFile(shown(odd + "/d.plenk"))});
  ASSERT_TRUE(drop->drop(oddMime, 400, 200));
  // Only the picture is added, and the callback now receives just the document, named by its
  // original bytes.
  EXPECT_EQ(store.state().elements.items().size(), 3u);
  EXPECT_EQ(opened, (std::vector<std::string>{odd + "/d.plenk"}));
#endif

  QMimeData text;
  text.setText("only words");
  EXPECT_FALSE(FileDrop::accepts(text));
  // A drop offering only text is refused, and drop reports false.
  EXPECT_FALSE(drop->drop(text, 0, 0));
}

}  // namespace
}  // namespace plenk
