// SVG and PDF export: the same picture as the PNG, as vectors. The SVG is
// shown in a headless browser and compared with the PNG element type by
// element type; the PDF is turned into a picture by poppler when it is here.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <iostream>
#include <map>
#include <sstream>

#include "PaintTestApp.h"
#include "editor/model/Document.h"
#include "editor/model/Geometry.h"
#include "editor/render/PngExport.h"
#include "editor/render/VectorExport.h"

namespace plenk {
namespace {

class VectorExportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensurePaintApp(); }
};

ElementList everyType() {
  std::ifstream in(std::string(PLENK_TEST_FIXTURES) + "/every-type.plenk", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Result<Document> doc = parseDocument(text.str());
  return doc ? doc->elements : ElementList();
}

// The svg element's size and what the picture is made of.
struct SvgFacts {
  bool wellFormed = false;
  QString width, height;
  int textElements = 0;
  int images = 0;
  int paths = 0;
};

SvgFacts readSvg(const QByteArray& bytes) {
  SvgFacts facts;
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QStringView name = xml.name();
    if (name == u"svg") {
      facts.width = xml.attributes().value("width").toString();
      facts.height = xml.attributes().value("height").toString();
    }
    if (name == u"text") ++facts.textElements;
    if (name == u"image") ++facts.images;
    if (name == u"path") ++facts.paths;
  }
  facts.wellFormed = !xml.hasError();
  return facts;
}

TEST_F(VectorExportTest, SvgIsWellFormedTheSizeOfThePngWithTextAsOutlinesAndPicturesEmbedded) {
  const ElementList elements = everyType();
  ASSERT_FALSE(elements.empty());
  for (const double scale : {1.0, 2.0}) {
    const Result<QByteArray> svg = renderSvg(elements, scale, "#ffffff");
    ASSERT_TRUE(svg.ok()) << svg.error();
    const Result<QImage> png = renderPngImage(elements, scale, "#ffffff");
    ASSERT_TRUE(png.ok());
    const SvgFacts facts = readSvg(*svg);
    EXPECT_TRUE(facts.wellFormed);
    EXPECT_TRUE(facts.width.startsWith(QString::number(png->width()))) << facts.width.toStdString();
    EXPECT_TRUE(facts.height.startsWith(QString::number(png->height()))) << facts.height.toStdString();
    // No font is named: a machine without ours shows the same glyphs.
    EXPECT_EQ(facts.textElements, 0);
    EXPECT_GE(facts.images, 1);
    EXPECT_GT(facts.paths, 64);
  }
}

TEST_F(VectorExportTest, PdfIsOnePageOfThePicturesSize) {
  const Result<QByteArray> pdf = renderPdf(everyType(), 2, "transparent");
  ASSERT_TRUE(pdf.ok()) << pdf.error();
  EXPECT_TRUE(pdf->startsWith("%PDF-"));
  EXPECT_EQ(pdf->count("/Type /Page\n") + pdf->count("/Type /Page>>") + pdf->count("/Type /Page "), 1);
  EXPECT_TRUE(pdf->contains("/FontFile2")) << "the fonts are embedded";
}

TEST_F(VectorExportTest, NothingToDrawOrABadScaleFailsWithAMessage) {
  const ElementList one({test::elementFromJson(
      R"({"id":"a","type":"rectangle","x":0,"y":0,"width":10,"height":10,"roughness":0,"seed":1})")});
  for (const PictureFormat format : {PictureFormat::svg, PictureFormat::pdf, PictureFormat::png}) {
    EXPECT_FALSE(renderPicture(format, ElementList(), 2, "transparent").ok());
    EXPECT_FALSE(renderPicture(format, one, 0, "transparent").ok());
    EXPECT_FALSE(renderPicture(format, one, std::nan(""), "transparent").ok());
    EXPECT_TRUE(renderPicture(format, one, 1, "transparent").ok());
  }
}

// A central idea's picture is in every export, filling its rounded box only.
// The SVG generator writes no clip, so a picture drawn whole would show
// square corners there.
QImage svgAsImage(const QByteArray& svg) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) return {};
  QImage seen(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
  seen.fill(Qt::white);
  QPainter painter(&seen);
  renderer.render(&painter);
  return seen;
}

TEST_F(VectorExportTest, CentralIdeaPictureIsExportedInsideItsRoundedBox) {
  // A fresh colour: no earlier paint has decoded this picture.
  const std::string src = test::solidPngDataUrl(QColor(255, 0, 1), 64, 64);
  const ElementList elements({test::elementFromJson(
      R"({"id":"c","type":"mindNode","x":0,"y":0,"width":0,"height":0,"mindLevel":0,"mindParent":null,)"
      R"("text":"","src":")" + src + R"("})")});
  const Result<QByteArray> svg = renderSvg(elements, 2, "#ffffff");
  ASSERT_TRUE(svg.ok()) << svg.error();
  const Result<QImage> png = renderPngImage(elements, 2, "#ffffff");
  ASSERT_TRUE(png.ok()) << png.error();
  for (const QImage& seen : {svgAsImage(*svg), *png}) {
    ASSERT_FALSE(seen.isNull());
    const auto red = [&](int x, int y) {
      const QRgb c = seen.pixel(x, y);
      return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
    };
    QRect reds;
    for (int y = 0; y < seen.height(); ++y) {
      for (int x = 0; x < seen.width(); ++x) {
        if (red(x, y)) reds |= QRect(x, y, 1, 1);
      }
    }
    ASSERT_GT(reds.width(), 40);
    ASSERT_GT(reds.height(), 40);
    for (const QPoint corner : {reds.topLeft(), reds.topRight(), reds.bottomLeft(), reds.bottomRight()}) {
      EXPECT_FALSE(red(corner.x(), corner.y())) << corner.x() << "," << corner.y();
    }
    EXPECT_TRUE(red(reds.center().x(), reds.center().y()));
  }
}

TEST(PictureFormat, IsNamedOrTakenFromTheExtension) {
  EXPECT_EQ(pictureFormatNamed("SVG"), PictureFormat::svg);
  EXPECT_EQ(pictureFormatNamed("jpeg"), std::nullopt);
  EXPECT_EQ(pictureFormatOfPath("out/picture.PDF"), PictureFormat::pdf);
  EXPECT_EQ(pictureFormatOfPath("picture.png"), PictureFormat::png);
  EXPECT_EQ(pictureFormatOfPath("dir.svg/picture"), std::nullopt);
  EXPECT_EQ(pictureFormatOfPath("picture"), std::nullopt);
}

// --- Seen as a browser and a PDF reader show it ----------------------------

// Runs a program to its end; false when it is missing or fails.
bool runTool(const QString& program, const QStringList& args) {
  if (QStandardPaths::findExecutable(program).isEmpty()) return false;
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished();
    return false;
  }
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A pixel differs when a channel is off by more than a fifth of its range:
// antialiasing of the same edge stays below that, a missing stroke does not.
bool differs(QRgb a, QRgb b) {
  constexpr int kTolerance = 51;
  return std::abs(qRed(a) - qRed(b)) > kTolerance || std::abs(qGreen(a) - qGreen(b)) > kTolerance ||
         std::abs(qBlue(a) - qBlue(b)) > kTolerance;
}

// The share of differing pixels inside each element type's boxes.
std::map<std::string, double> differenceByType(const ElementList& elements, const QImage& expected,
                                               const QImage& seen) {
  const Rect all = *sceneBounds(elements);
  std::map<std::string, std::pair<long, long>> counts;  // differing, all
  for (const Element& e : elements) {
    const Rect box = *sceneBounds(ElementList({e}));
    const int x0 = std::max(0, int(std::floor(box.x - all.x + kExportMargin)) - 2);
    const int y0 = std::max(0, int(std::floor(box.y - all.y + kExportMargin)) - 2);
    const int x1 = std::min({expected.width(), seen.width(),
                             int(std::ceil(box.x + box.width - all.x + kExportMargin)) + 2});
    const int y1 = std::min({expected.height(), seen.height(),
                             int(std::ceil(box.y + box.height - all.y + kExportMargin)) + 2});
    auto& [off, total] = counts[std::string(e.type())];
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        ++total;
        if (differs(expected.pixel(x, y), seen.pixel(x, y))) ++off;
      }
    }
  }
  std::map<std::string, double> shares;
  for (const auto& [type, c] : counts) shares[type] = c.second ? double(c.first) / double(c.second) : 0;
  return shares;
}

void report(const char* what, const std::map<std::string, double>& shares) {
  std::cout << what << ": differing pixels by element type\n";
  for (const auto& [type, share] : shares) std::cout << "  " << type << " " << share * 100 << " %\n";
}

// The picture of every type, written at scale 1 on white in `format` into
// a temporary folder, shown by a program that leaves a PNG at `shown`.
// `show` runs that program on the file; none: the program is missing.
struct SeenPicture {
  QImage png;    // what our PNG export draws
  QImage seen;   // what the program shows
};

std::optional<SeenPicture> seeAs(PictureFormat format, const QTemporaryDir& dir,
                                 const std::function<bool(const QString& file, const QImage& png)>& show,
                                 const QString& shown) {
  const ElementList elements = everyType();
  const Result<QByteArray> bytes = renderPicture(format, elements, 1, "#ffffff");
  const Result<QImage> png = renderPngImage(elements, 1, "#ffffff");
  if (!bytes.ok() || !png.ok()) return std::nullopt;
  QFile file(dir.filePath("every-type." + QString::fromLatin1(pictureExtension(format).data())));
  if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
  file.write(*bytes);
  file.close();
  if (!show(file.fileName(), *png)) return std::nullopt;
  return SeenPicture{png->convertToFormat(QImage::Format_RGB32), QImage(shown).convertToFormat(QImage::Format_RGB32)};
}

TEST_F(VectorExportTest, ChromiumShowsTheSvgAsThePngShowsIt) {
  const QString browser = !QStandardPaths::findExecutable("chromium").isEmpty() ? "chromium" : "chromium-browser";
  if (QStandardPaths::findExecutable(browser).isEmpty()) GTEST_SKIP() << "no chromium here";
  QTemporaryDir dir;
  const QString shot = dir.filePath("shot.png");
  const auto picture = seeAs(PictureFormat::svg, dir, [&](const QString& file, const QImage& png) {
    return runTool(browser, {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                             "--force-device-scale-factor=1", "--user-data-dir=" + dir.filePath("profile"),
                             QString("--window-size=%1,%2").arg(png.width()).arg(png.height()),
                             "--screenshot=" + shot, QUrl::fromLocalFile(file).toString()});
  }, shot);
  ASSERT_TRUE(picture) << "chromium failed";
  ASSERT_EQ(picture->seen.size(), picture->png.size());
  const std::map<std::string, double> shares = differenceByType(everyType(), picture->png, picture->seen);
  report("SVG in chromium against the PNG", shares);
  // Glyphs are where the two renderers part most (hinting): a line of text
  // left out would differ by several times this.
  for (const auto& [type, share] : shares) EXPECT_LT(share, 0.08) << type;
}

TEST_F(VectorExportTest, PopplerShowsThePdfAsThePngShowsIt) {
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "no pdftoppm here";
  QTemporaryDir dir;
  const auto picture = seeAs(PictureFormat::pdf, dir, [&](const QString& file, const QImage&) {
    return runTool("pdftoppm", {"-r", "96", "-png", "-singlefile", file, dir.filePath("page")});
  }, dir.filePath("page.png"));
  ASSERT_TRUE(picture) << "pdftoppm failed";
  // The page is given in points: its pixel size may round one the other way.
  ASSERT_LE(std::abs(picture->seen.width() - picture->png.width()), 1);
  ASSERT_LE(std::abs(picture->seen.height() - picture->png.height()), 1);
  const std::map<std::string, double> shares = differenceByType(everyType(), picture->png, picture->seen);
  report("PDF through pdftoppm against the PNG", shares);
  for (const auto& [type, share] : shares) EXPECT_LT(share, 0.08) << type;
}

}  // namespace
}  // namespace plenk
