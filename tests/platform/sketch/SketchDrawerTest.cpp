// The QPainter drawer: dashes on the outline pen only, even-odd holes,
// and the painter's transform, opacity and clip honoured.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "platform/sketch/SketchDrawer.h"

using namespace plenk::sketch;

namespace {

SketchOptions opts(double roughness, FillStyle style, std::string fill) {
  SketchOptions o;
  o.seed = 5;
  o.roughness = roughness;
  o.strokeColor = "#000000";
  o.strokeWidth = 4;
  o.fillColor = std::move(fill);
  o.fillStyle = style;
  return o;
}

QImage render(const SketchDrawable& d, const std::function<void(QPainter&)>& setup = {}) {
  QImage img(240, 240, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  if (setup) setup(p);
  drawSketch(p, d);
  p.end();
  return img;
}

int alphaAt(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)); }

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

TEST(SketchDrawer, OnlyTheOutlinePenIsDashed) {
  SketchOptions o = opts(1, FillStyle::Hachure, "#ff0000");
  o.dashPattern = {16, 16};
  const SketchDrawable d = sketchRectangle(20, 20, 200, 200, o);
  const QPen outline = sketchPen(d, SetKind::Outline);
  EXPECT_EQ(outline.style(), Qt::CustomDashLine);
  EXPECT_EQ(outline.dashPattern(), (QList<qreal>{4, 4}));  // in pen widths: 16 / 4
  EXPECT_EQ(sketchPen(d, SetKind::FillStrokes).style(), Qt::SolidLine);
  EXPECT_EQ(sketchPen(d, SetKind::FillStrokes).widthF(), 2.0);
  EXPECT_EQ(sketchPen(d, SetKind::FillStrokes).color(), QColor("#ff0000"));
}

TEST(SketchDrawer, DashedOutlineHasGapsAndTheFillHasNone) {
  SketchOptions o = opts(0, FillStyle::Solid, "#ff0000");
  o.dashPattern = {16, 16};
  o.strokeColor = "#0000ff";
  const QImage img = render(sketchRectangle(20, 20, 200, 200, o));
  // Along the top edge, just outside the fill: blue dashes and empty gaps.
  int painted = 0, empty = 0;
  for (int x = 22; x < 218; ++x) (alphaAt(img, x, 18) > 200 ? painted : empty) += 1;
  EXPECT_GT(painted, 60);
  EXPECT_GT(empty, 60);
  // The fill is continuous.
  for (int x = 30; x < 210; x += 3) EXPECT_EQ(img.pixel(x, 120), qRgba(255, 0, 0, 255));
}

TEST(SketchDrawer, DashedHatchLinesStayUnbroken) {
  SketchOptions o = opts(0, FillStyle::Hachure, "#ff0000");
  o.dashPattern = {8, 8};
  o.hachureAngle = 0;
  o.strokeWidth = 4;
  o.fillWeight = 4;
  const QImage img = render(sketchRectangle(20, 20, 200, 200, o));
  // Hatch lines at y = 20 + 8 + 16k; the one at y = 44 runs solid across.
  for (int x = 30; x < 210; ++x) EXPECT_GT(alphaAt(img, x, 44), 200) << x;
}

TEST(SketchDrawer, EvenOddLeavesThePathHoleEmpty) {
  const SketchDrawable d =
      sketchPath("M20 20 L220 20 L220 220 L20 220 Z M80 80 L160 80 L160 160 L80 160 Z", opts(0, FillStyle::Solid, "#00ff00"));
  const QImage img = render(d);
  EXPECT_EQ(alphaAt(img, 120, 120), 0);          // the hole
  EXPECT_EQ(img.pixel(50, 120), qRgba(0, 255, 0, 255));  // the ring
  EXPECT_EQ(img.pixel(5, 5), qRgba(0, 0, 0, 0));  // outside
}

TEST(SketchDrawer, FollowsThePaintersTransformOpacityAndClip) {
  const SketchDrawable d = sketchRectangle(0, 0, 50, 50, opts(0, FillStyle::Solid, "#000000"));
  const QImage moved = render(d, [](QPainter& p) {
    p.translate(100, 100);
    p.scale(2, 2);
  });
  EXPECT_EQ(alphaAt(moved, 150, 150), 255);
  EXPECT_EQ(alphaAt(moved, 25, 25), 0);
  const QImage faded = render(d, [](QPainter& p) { p.setOpacity(0.5); });
  EXPECT_NEAR(alphaAt(faded, 25, 25), 128, 2);
  const QImage clipped = render(d, [](QPainter& p) { p.setClipRect(0, 0, 25, 240); });
  EXPECT_EQ(alphaAt(clipped, 10, 25), 255);
  EXPECT_EQ(alphaAt(clipped, 40, 25), 0);
}

TEST(SketchDrawer, FillOnlyShapeHasNoOutline) {
  SketchOptions o = opts(0, FillStyle::Solid, "#00ff00");
  o.strokeColor = "none";
  const QImage img = render(sketchRectangle(20, 20, 100, 100, o));
  EXPECT_EQ(alphaAt(img, 17, 60), 0);  // where a 4-wide outline would be
  EXPECT_EQ(img.pixel(60, 60), qRgba(0, 255, 0, 255));
}

// Draws every operation twice, the second time 100 units further right and down.
QImage canvasPicture(SketchCache* cache) {
  QImage img(400, 400, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  SketchCanvas canvas(p, cache);
  const SketchOptions o = opts(1, FillStyle::Hachure, "#ff0000");
  for (const double d : {0.0, 100.0}) {
    const Point pts[] = {{10 + d, 10 + d}, {50 + d, 10 + d}, {30 + d, 40 + d}};
    canvas.rectangle(10 + d, 10 + d, 40, 40, o);
    canvas.ellipse(100 + d, 30 + d, 40, 30, o);
    canvas.circle(150 + d, 30 + d, 30, o);
    canvas.polygon(pts, o);
    canvas.path("M0 0 L50 0 A20 20 0 0 1 50 40 Z", {10 + d, 100 + d}, o);
    canvas.polyline(pts, o);
    canvas.line(d, 200 + d, 200 + d, 200 + d, o);
  }
  return img;
}

TEST(SketchDrawer, CanvasKeysShapesByFormNotPlace) {
  SketchCache cache;
  const QImage cached = canvasPicture(&cache);
  // Moved copies are the same shapes: one entry per operation, not two.
  EXPECT_EQ(cache.size(), 7u);
  const QImage warm = canvasPicture(&cache);
  EXPECT_EQ(cache.size(), 7u);
  const QImage plain = canvasPicture(nullptr);
  EXPECT_TRUE(cached == plain);
  EXPECT_TRUE(warm == plain);
  EXPECT_GT(alphaAt(plain, 100, 200), 0);  // the first line
  EXPECT_GT(alphaAt(plain, 250, 300), 0);  // the moved line
  EXPECT_GT(alphaAt(plain, 110, 130), 0);  // the moved rectangle's edge
}

TEST(SketchDrawer, CanvasDrawsShapesAtUnusableAnchors) {
  // A shape whose anchor is not finite is generated where it stands; nothing breaks.
  QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  SketchCache cache;
  SketchCanvas canvas(p, &cache);
  const SketchOptions o = opts(1, FillStyle::Solid, "#ff0000");
  const double nan = std::nan("");
  canvas.rectangle(nan, 10, 40, 40, o);
  const Point pts[] = {{INFINITY, 0}, {10, 10}};
  canvas.polyline(pts, o);
  canvas.rectangle(10, 10, 40, 40, o);
  p.end();
  EXPECT_GT(alphaAt(img, 30, 30), 0);
}
