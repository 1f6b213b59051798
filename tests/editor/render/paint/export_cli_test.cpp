// plenk-cli export: the PNG the editor's export writes, and clear refusals.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PaintTestApp.h"
#include "cli/ExportCommand.h"
#include "editor/model/Document.h"
#include "editor/render/PngExport.h"

namespace plenk {
namespace {

// Each test gets a fresh temporary directory. run clears out and err first, so each check sees
// only the messages of its own call.
class ExportCliTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensurePaintApp(); }

  std::string path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
  std::string write(const std::string& name, const std::string& text) const {
    // Binary mode writes the text's bytes unchanged. The temporary stream closes at the end of the
    // statement, before the path is returned.
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return runExportCli(args, out, err);
  }

  QTemporaryDir dir;
  std::ostringstream out, err;
};

// The rectangle covers x 100..300 and the ellipse x 400..500, both at y 50..150, so the content is
// 400 wide and 100 high.
const std::string kTwoRects = R"({"type":"plenk","version":1,"diagramType":"freestyle","elements":[
 {"id":"a","type":"rectangle","x":100,"y":50,"width":200,"height":100,"strokeColor":"#1e1e1e",
  "backgroundColor":"#ff0000","fillStyle":"solid","strokeWidth":2,"roughness":0,"seed":1},
 {"id":"b","type":"ellipse","x":400,"y":50,"width":100,"height":100,"strokeColor":"#1e1e1e",
  "backgroundColor":"#00ff00","fillStyle":"solid","strokeWidth":2,"roughness":0,"seed":2}
],"appState":{"viewBackgroundColor":"#ffffff"}})";

TEST_F(ExportCliTest, WritesThePictureOfTheWholeDocument) {
  const std::string in = write("two.plenk", kTwoRects);
  ASSERT_EQ(run({in, path("out.png")}), 0) << err.str();
  QImage image(QString::fromStdString(path("out.png")));
  // With no options the scale is 2: (400 + 32) * 2 by (100 + 32) * 2 gives 864 x 264.
  EXPECT_EQ(image.size(), QSize((400 + 32) * 2, (100 + 32) * 2));
  EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
  // The same bytes as the editor's renderPng gives.
  QFile file(QString::fromStdString(path("out.png")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const Result<Document> doc = parseDocument(kTwoRects);
  ASSERT_TRUE(doc.ok());
  // The same bytes as renderPngImage at scale 2 with a "transparent" background, so those are the
  // command's defaults.
  EXPECT_EQ(bytes, encodePng(*renderPngImage(doc->elements, 2, "transparent")));
  // Only two.plenk and out.png are in the directory.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary left behind
}

TEST_F(ExportCliTest, ScaleBackgroundAndIds) {
  const std::string in = write("two.plenk", kTwoRects);
  ASSERT_EQ(run({in, path("one.png"), "--scale", "1", "--background", "#1e1e1e", "--ids", "b"}), 0) << err.str();
  QImage image(QString::fromStdString(path("one.png")));
  // Only ellipse b is exported at scale 1: 100 + 32 = 132 each way. Pixel (66, 66) is its centre,
  // filled solid green.
  EXPECT_EQ(image.size(), QSize(132, 132));
  EXPECT_EQ(image.pixel(2, 2), qRgb(0x1e, 0x1e, 0x1e));
  EXPECT_EQ(image.pixel(66, 66), qRgb(0, 255, 0));
  // Both the "--name=value" form and a reordered id list are accepted, and both shapes give 432 x
  // 132 at scale 3.
  ASSERT_EQ(run({in, path("both.png"), "--scale=3", "--ids=b,a"}), 0) << err.str();
  EXPECT_EQ(QImage(QString::fromStdString(path("both.png"))).size(), QSize(432 * 3, 132 * 3));
}

TEST_F(ExportCliTest, RefusesWithAMessageAndWritesNothing) {
  const std::string in = write("two.plenk", kTwoRects);
  const std::string empty =
      write("empty.plenk", R"({"type":"plenk","version":1,"diagramType":"freestyle","elements":[]})");
  const std::string huge = write("huge.plenk", R"({"type":"plenk","version":1,"diagramType":"freestyle","elements":[
   {"id":"a","type":"rectangle","x":0,"y":0,"width":1000000,"height":1000000}]})");
  const std::string out = path("x.png");
  // Data that cannot be exported exits 1; a wrong command line exits 2.
  struct Case {
    std::vector<std::string> args;
    std::string message;
    int status = 1;
  };
  const std::vector<Case> cases = {
      {{empty, out}, "nothing to export"},
      {{path("missing.plenk"), out}, "Failed to read"},
      {{write("bad.plenk", "not json"), out}, "bad.plenk"},
      {{in, out, "--scale", "5"}, "scale", 2},
      {{in, out, "--scale", "2.5"}, "scale", 2},
      {{in, out, "--scale"}, "needs a value", 2},
      {{in, out, "--background", "blue-ish"}, "background", 2},
      {{in, out, "--ids", "zzz"}, "zzz"},
      {{in, out, "--ids", ","}, "--ids", 2},
      {{in, out, "--colour", "red"}, "Unknown option", 2},
      {{in}, "Missing", 2},
      {{in, out, "extra"}, "Too many", 2},
      {{in, out, "--format", "jpeg"}, "png, svg or pdf", 2},
      {{in, out, "--format"}, "needs a value", 2},
      {{huge, out}, "too large"},
      {{in, path("no/such/folder/x.png")}, "Failed to write"},
  };
  // Every case shares the same out path, so a file left by any earlier case would also fail the
  // file check of every later case.
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), c.status) << c.message;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out))) << c.message;
  }
  // A failed export keeps an existing file as it was.
  write("keep.png", "old");
  // The empty document fails before anything is written, so keep.png still holds "old".
  EXPECT_EQ(run({empty, path("keep.png")}), 1);
  std::ifstream kept(path("keep.png"));
  std::string text((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_EQ(text, "old");
}

TEST_F(ExportCliTest, PicksTheFormatFromTheExtensionOrTheOption) {
  const std::string in = write("two.plenk", kTwoRects);
  const auto bytesOf = [&](const std::string& name) {
    QFile file(QString::fromStdString(path(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  // The format comes from the extension, which is matched without regard to case, as a.PDF shows.
  ASSERT_EQ(run({in, path("a.svg"), "--scale", "1", "--ids", "b"}), 0) << err.str();
  EXPECT_TRUE(bytesOf("a.svg").contains("<svg")) ;
  EXPECT_TRUE(bytesOf("a.svg").contains("width=\"132")) << "the PNG's size at scale 1";
  ASSERT_EQ(run({in, path("a.PDF"), "--background", "#ffffff"}), 0) << err.str();
  EXPECT_TRUE(bytesOf("a.PDF").startsWith("%PDF-"));
  // With no extension, or with an extension that names no format (.out), --format chooses the
  // format.
  ASSERT_EQ(run({in, path("picture"), "--format", "svg"}), 0) << err.str();
  EXPECT_TRUE(bytesOf("picture").contains("<svg"));
  ASSERT_EQ(run({in, path("picture.out"), "--format=pdf"}), 0) << err.str();
  EXPECT_TRUE(bytesOf("picture.out").startsWith("%PDF-"));
  // No format named anywhere: a PNG, as before.
  ASSERT_EQ(run({in, path("plain.img")}), 0) << err.str();
  EXPECT_FALSE(QImage(QString::fromStdString(path("plain.img")), "PNG").isNull());
  // Never onto its own document or any document, whatever the format.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{in, in, "--format", "svg"}, {in, path("other.plenk"), "--format", "pdf"},
        {in, path("lib.plenklib"), "--format", "svg"}}) {
    // A destination that is the input itself or another document or library path exits with status
    // 2.
    EXPECT_EQ(run(args), 2) << args[1];
  }
  // After those refusals, the input file still holds the original text.
  EXPECT_EQ(bytesOf("two.plenk"), QByteArray::fromStdString(kTwoRects));
}

TEST_F(ExportCliTest, EveryTypeFixtureExports) {
  // PLENK_TEST_FIXTURES is a preprocessor macro naming the fixture folder.
  const std::string in = std::string(PLENK_TEST_FIXTURES) + "/every-type.plenk";
  ASSERT_EQ(run({in, path("every.png")}), 0) << err.str();
  QImage image(QString::fromStdString(path("every.png")));
  EXPECT_FALSE(image.isNull());
  // When PLENK_PAINT_KEEP names a folder, the picture is copied there for inspection. The copy's
  // result is ignored, so it cannot fail the test.
  if (const char* keep = std::getenv("PLENK_PAINT_KEEP")) {
    QFile::copy(QString::fromStdString(path("every.png")), QString::fromUtf8(keep) + "/every.png");
  }
}

}  // namespace
}  // namespace plenk
