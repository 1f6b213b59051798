#pragma once
// A drawing surface for the painting tests: a transparent image, a painter
// with the world-to-pixel scale, the sketch canvas and a paint context, with
// the bundled fonts registered and text measured by Qt.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <vector>

#include "assets/BundledFonts.h"
#include "editor/render/PaintContext.h"
#include "editor/render/QtTextMeasurer.h"
#include "platform/json/Json.h"
#include "platform/json/JsonReader.h"

namespace plenk::testing {

class PaintTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "paint_text_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    ASSERT_TRUE(registerBundledFonts().isEmpty());
    installQtTextMeasurer();
  }
};

// One paint onto a w x h world-unit area with its top-left at the world origin.
struct Canvas {
  explicit Canvas(int w, int h, double scale = 1)
      : image(static_cast<int>(w * scale), static_cast<int>(h * scale), QImage::Format_ARGB32_Premultiplied),
        painter((image.fill(Qt::transparent), &image)),
        sketch(painter, &caches.sketches()),
        ctx{painter, sketch, request, byId, caches},
        scale(scale) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
  }

  // Ends painting so the image can be read.
  const QImage& done() {
    if (painter.isActive()) painter.end();
    return image;
  }
  QColor at(double wx, double wy) {
    done();
    return image.pixelColor(static_cast<int>(wx * scale), static_cast<int>(wy * scale));
  }
  bool inked(double wx, double wy) { return at(wx, wy).alpha() > 0; }
  // Whether any pixel in the world box is painted.
  bool anyInk(double x0, double y0, double x1, double y1) {
    done();
    for (int py = static_cast<int>(y0 * scale); py < static_cast<int>(y1 * scale); ++py)
      for (int px = static_cast<int>(x0 * scale); px < static_cast<int>(x1 * scale); ++px)
        if (image.rect().contains(px, py) && image.pixelColor(px, py).alpha() > 0) return true;
    return false;
  }
  // Image rows (in world units) holding ink within the columns [x0, x1).
  std::vector<int> inkRows(double x0, double x1) {
    done();
    std::vector<int> rows;
    for (int py = 0; py < image.height(); ++py)
      for (int px = static_cast<int>(x0 * scale); px < static_cast<int>(x1 * scale); ++px)
        if (image.rect().contains(px, py) && image.pixelColor(px, py).alpha() > 0) {
          rows.push_back(py);
          break;
        }
    return rows;
  }

  QImage image;
  QPainter painter;
  RenderCaches caches;
  sketch::SketchCanvas sketch;
  PaintRequest request;
  ElementIndex byId;
  PaintContext ctx;
  double scale;
};

// An element from JSON text: the tests write their elements as they stand in a file.
inline Element elementFrom(std::string_view json) {
  Result<Json> parsed = parseJson(json);
  EXPECT_TRUE(parsed.ok()) << json;
  return Element(parsed.ok() ? parsed.value() : Json());
}

}  // namespace plenk::testing
