/*
 * Starts one shared GUI application with the bundled fonts and the Qt text measurer, and provides
 * helpers that build elements from JSON, make one-colour PNG data URLs and count painted pixels.
 * ensurePaintApp must run before any painting, usually from a suite's SetUpTestSuite, and its
 * static flag makes every later call return at once.
 */
#include "PaintTestApp.h"

#include <QBuffer>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "assets/BundledFonts.h"
#include "editor/render/QtTextMeasurer.h"
#include "platform/json/JsonReader.h"

namespace plenk::test {

void ensurePaintApp() {
  static bool ready = false;
  if (ready) return;
  // The flag is set before the work, so if the font assertion fails, later suites do not retry the
  // setup.
  ready = true;
  if (!QGuiApplication::instance()) {
    // Qt requires argc and argv to stay valid for the application's whole lifetime, so they are
    // static rather than locals.
    static int argc = 1;
    static char name[] = "paint_test";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
  ASSERT_TRUE(registerBundledFonts().isEmpty());
  installQtTextMeasurer();
}

Element elementFromJson(std::string_view json) {
  auto parsed = parseJson(json);
  EXPECT_TRUE(parsed.ok()) << json;
  // A parse failure marks the test as failed but still returns an element built from a default
  // Json.
  return Element(parsed.ok() ? *parsed : Json());
}

std::string solidPngDataUrl(QColor color, int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return "data:image/png;base64," + bytes.toBase64().toStdString();
}

int paintedPixels(const QImage& image, int x0, int y0, int x1, int y1, int minAlpha) {
  int n = 0;
  // The ranges are clamped to the image, and x1 and y1 are exclusive: (-5, -5, 3, 3) counts only
  // the 3 x 3 block at the top left.
  for (int y = std::max(0, y0); y < std::min(image.height(), y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x) {
      if (qAlpha(image.pixel(x, y)) > minAlpha) ++n;
    }
  }
  return n;
}

}  // namespace plenk::test
