// Overlays as facts about pixels: handles where the geometry puts them at any
// zoom, sizes fixed in screen pixels, turned frames, the line handles, and
// region paints that match a whole paint with overlays in the request.

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "../paint/PaintTestApp.h"
#include "editor/model/Geometry.h"
#include "editor/render/ScenePainter.h"

namespace plenk {
namespace {

using test::elementFromJson;

constexpr int kWidth = 500;
constexpr int kHeight = 400;

// A 100 x 60 rectangle at (x, y), angle in degrees.
Element box(const char* id, double x, double y, double degrees = 0) {
  return elementFromJson(std::string(R"({"id":")") + id + R"(","type":"rectangle","x":)" + std::to_string(x) +
                         R"(,"y":)" + std::to_string(y) + R"(,"width":100,"height":60,"angle":)" +
                         std::to_string(degrees * std::numbers::pi / 180) + "}");
}

Element arrow() {
  return elementFromJson(
      R"({"id":"a","type":"arrow","x":100,"y":100,"width":100,"height":80,"points":[[0,0],[50,40],[100,80]]})");
}

// The overlays alone, elements left out, at camera (0, 0).
QImage overlaysOf(PaintRequest request, double zoom) {
  request.camera = Camera{0, 0, zoom};
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  PaintScope scope;
  scope.elements = false;
  paintScene(painter, request, scope);
  return image;
}

PaintRequest selecting(std::vector<Element> elements, std::vector<std::string> ids, bool presentation = false) {
  PaintRequest request;
  request.elements = ElementList(std::move(elements));
  request.selectedIds = std::move(ids);
  request.presentation = presentation;
  return request;
}

// The pixel whose top-left corner is the screen point (x, y).
QColor at(const QImage& image, double x, double y) {
  return image.pixelColor(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}
bool isInk(const QColor& c) { return c.alpha() > 200 && c.red() < 80 && c.blue() < 90; }
bool isHandleFill(const QColor& c) { return c.alpha() > 240 && c.red() > 240 && c.green() > 240 && c.blue() > 240; }
bool isClear(const QColor& c) { return c.alpha() == 0; }
// An antialiased ring pixel: ink blended with the white fill or the clear outside.
bool isRing(const QColor& c) { return c.alpha() > 150 && c.red() < 180; }

// A handle centred on the screen point c: white inside (below the middle,
// clear of the rotation handle's stem), ink on its 9-pixel
// square's edge (the edge runs 4.5 pixels out, so the pixel 4..5 out is ink),
// nothing 2 pixels past that.
void expectSquareHandle(const QImage& image, Point c) {
  SCOPED_TRACE("handle at " + std::to_string(c.x) + ", " + std::to_string(c.y));
  EXPECT_TRUE(isHandleFill(at(image, c.x - 3, c.y + 1)));
  EXPECT_TRUE(isInk(at(image, c.x - 5, c.y - 1)));
  EXPECT_TRUE(isInk(at(image, c.x + 4, c.y - 1)));
  EXPECT_TRUE(isInk(at(image, c.x - 1, c.y + 4)));
  EXPECT_TRUE(isClear(at(image, c.x - 8, c.y - 8)));
}

class OverlaysTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensurePaintApp(); }
};

TEST_F(OverlaysTest, HandlesSitOnTheFrameAndKeepTheirScreenSizeAtAnyZoom) {
  for (const double zoom : {2.0, 0.5, 1.0}) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    const QImage image = overlaysOf(selecting({box("r", 100, 100)}, {"r"}), zoom);
    const double l = 100 * zoom, t = 100 * zoom, r = 200 * zoom, b = 160 * zoom;
    const Point handles[] = {{l, t}, {(l + r) / 2, t}, {r, t}, {r, (t + b) / 2},
                             {r, b}, {(l + r) / 2, b}, {l, b}, {l, (t + b) / 2}};
    for (const Point& h : handles) expectSquareHandle(image, h);
    // The rotation handle: 22 screen pixels above the top edge's middle, on a stem.
    const Point grip{(l + r) / 2, t - 22};
    EXPECT_TRUE(isHandleFill(at(image, grip.x - 1, grip.y - 1)));
    EXPECT_TRUE(isRing(at(image, grip.x - 5, grip.y)));
    EXPECT_GT(at(image, grip.x, grip.y + 11).alpha(), 150);
    EXPECT_TRUE(isClear(at(image, grip.x, grip.y - 9)));
  }
}

TEST_F(OverlaysTest, TurnedRectangleHasTurnedFrameHandlesAndGrip) {
  constexpr double kZoom = 2;
  const Element turned = box("r", 100, 100, 30);
  const QImage image = overlaysOf(selecting({turned}, {"r"}), kZoom);
  const Point pivot{150, 130};
  const double angle = 30 * std::numbers::pi / 180;
  const auto screen = [&](Point world) {
    const Point p = rotatePoint(world, pivot, angle);
    return Point{p.x * kZoom, p.y * kZoom};
  };
  for (const Point corner : {Point{100, 100}, Point{200, 100}, Point{200, 160}, Point{100, 160}, Point{200, 130}}) {
    const Point c = screen(corner);
    EXPECT_TRUE(isHandleFill(at(image, c.x, c.y))) << corner.x << ", " << corner.y;
  }
  // The grip is 22 screen pixels off the turned top edge.
  const Point grip = screen({150, 100 - 22 / kZoom});
  EXPECT_TRUE(isHandleFill(at(image, grip.x, grip.y)));
  // Nothing where the unturned handles would be.
  EXPECT_TRUE(isClear(at(image, 100 * kZoom - 1, 100 * kZoom - 1)));
  EXPECT_TRUE(isClear(at(image, 150 * kZoom, 100 * kZoom - 22)));
}

TEST_F(OverlaysTest, TwoElementsShowOneUprightFrameAroundBothTurnedBoxes) {
  const Element upright = box("a", 20, 20);
  const Element turned = box("b", 160, 100, 45);
  const QImage image = overlaysOf(selecting({upright, turned}, {"a", "b"}), 1);
  const Rect around = *sceneBounds(std::vector<Element>{upright, turned});
  expectSquareHandle(image, {around.x, around.y});
  EXPECT_TRUE(isHandleFill(at(image, around.x + around.width, around.y + around.height)));
  // The turned box's dashed outline runs through its turned corners.
  int inked = 0;
  for (const Point& corner : boundsCorners(elementBounds(turned), std::numbers::pi / 4)) {
    for (int dy = -1; dy <= 0; ++dy) {
      for (int dx = -1; dx <= 0; ++dx) inked += at(image, corner.x + dx, corner.y + dy).alpha() > 60;
    }
  }
  EXPECT_GT(inked, 0);
}

TEST_F(OverlaysTest, LoneArrowShowsPointHandlesOnlyAndADashedBoxWhenPresented) {
  constexpr double kZoom = 2;
  const QImage editing = overlaysOf(selecting({arrow()}, {"a"}), kZoom);
  for (const Point p : {Point{100, 100}, Point{150, 140}, Point{200, 180}}) {
    EXPECT_TRUE(isHandleFill(at(editing, p.x * kZoom - 1, p.y * kZoom - 1))) << p.x;
    EXPECT_TRUE(isRing(at(editing, p.x * kZoom - 5, p.y * kZoom - 1))) << p.x;  // 5-pixel radius ring
    EXPECT_TRUE(isClear(at(editing, p.x * kZoom - 8, p.y * kZoom - 1))) << p.x;
  }
  // Insertion handles on the segment midpoints: 85 % white.
  const QColor mid = at(editing, 125 * kZoom - 1, 120 * kZoom - 1);
  EXPECT_NEAR(mid.alpha(), 217, 2);
  EXPECT_GT(mid.red(), 240);
  // No frame, no resize handle at the far corner, no rotation handle.
  EXPECT_TRUE(isClear(at(editing, 200 * kZoom - 1, 100 * kZoom - 1)));
  EXPECT_TRUE(isClear(at(editing, 150 * kZoom, 100 * kZoom - 22)));

  const QImage presented = overlaysOf(selecting({arrow()}, {"a"}, true), kZoom);
  EXPECT_TRUE(isClear(at(presented, 150 * kZoom - 1, 140 * kZoom - 1)));
  int dashed = 0;
  for (int x = 200; x < 400; ++x) dashed += at(presented, x, 200).alpha() > 100;
  EXPECT_GT(dashed, 60);
  EXPECT_LT(dashed, 140);
}

TEST_F(OverlaysTest, PresentationShowsDashedBoxesAndOneSolidFrameButNoHandles) {
  // The frame runs round (20, 60) to (300, 200).
  const QImage image = overlaysOf(selecting({box("a", 20, 60), box("b", 200, 140)}, {"a", "b"}, true), 1);
  // Solid along its top edge between the boxes.
  for (int x = 130; x < 190; x += 7) {
    EXPECT_TRUE(isRing(at(image, x, 59))) << x;
    EXPECT_TRUE(isRing(at(image, x, 60))) << x;
  }
  EXPECT_TRUE(isClear(at(image, 17, 128)));   // no handle at the middle of the left edge
  EXPECT_TRUE(isClear(at(image, 160, 38)));   // no grip above the top edge
}

TEST_F(OverlaysTest, HighlightIsThreePixelsWideAndThreeOutsideAtHalfZoom) {
  PaintRequest request;
  request.elements = ElementList({box("r", 100, 100)});
  request.highlightId = "r";
  const QImage image = overlaysOf(request, 0.5);
  // The left edge is at screen x 50; the outline covers 45.5 to 48.5.
  EXPECT_EQ(at(image, 46, 60).rgba(), QColor("#e4e84a").rgba());
  EXPECT_EQ(at(image, 47, 60).rgba(), QColor("#e4e84a").rgba());
  EXPECT_TRUE(isClear(at(image, 44, 60)));
  EXPECT_TRUE(isClear(at(image, 49, 60)));
}

TEST_F(OverlaysTest, ErrorFrameOfATurnedElementStaysUpright) {
  PaintRequest request;
  request.elements = ElementList({box("r", 100, 100, 30)});
  request.errorIds = {"r"};
  const QImage image = overlaysOf(request, 1);
  // Dashed 5 on, 4 off along the top edge 4 pixels above the unrotated bounds
  // (y 96, 2 pixels wide: rows 95 and 96), starting at the left corner.
  const QColor red("#e03131");
  EXPECT_EQ(at(image, 97, 95).rgba(), red.rgba());
  EXPECT_EQ(at(image, 100, 96).rgba(), red.rgba());
  EXPECT_TRUE(isClear(at(image, 102, 95)));
  EXPECT_EQ(at(image, 105, 95).rgba(), red.rgba());
  EXPECT_TRUE(isClear(at(image, 150, 93)));
}

TEST_F(OverlaysTest, MarqueeIsTintedAndOutlined) {
  PaintRequest request;
  request.marquee = Bounds{200, 150, 40, 30};  // corners in any order
  const QImage image = overlaysOf(request, 1);
  const QColor fill = at(image, 120, 90);
  EXPECT_EQ(fill.alpha(), 46);
  EXPECT_NEAR(fill.red(), 228, 3);
  EXPECT_NEAR(fill.green(), 232, 3);
  EXPECT_NEAR(fill.blue(), 74, 6);
  // The outline is 1 pixel wide on the edge at y 150: half of row 149, half of row 150.
  const QColor edge = at(image, 120, 149);
  EXPECT_GT(edge.alpha(), 120);
  EXPECT_LT(edge.red(), 100);
  EXPECT_TRUE(isClear(at(image, 120, 152)));
}

// Region paints of a scene with every overlay in the request match a whole
// paint: a canvas may repaint any rectangle of a selection or marquee.
TEST_F(OverlaysTest, RegionPaintsWithOverlaysMatchTheWholePaint) {
  std::vector<Element> elements;
  std::vector<std::string> ids;
  for (int i = 0; i < 12; ++i) {
    const std::string id = "e" + std::to_string(i);
    elements.push_back(box(id.c_str(), 30 + (i % 4) * 110, 30 + (i / 4) * 120, i * 17));
    if (i % 3 != 1) ids.push_back(id);
  }
  elements.push_back(arrow());
  struct Case {
    const char* name;
    std::vector<std::string> selected;
    bool presentation;
    double zoom, dpr;
  };
  const Case cases[] = {
      {"many selected", ids, false, 1.3, 1},
      {"many presented", ids, true, 0.7, 2},
      {"lone arrow", {"a"}, false, 2.5, 1.5},
      {"one turned", {"e5"}, false, 3.1, 1},
  };
  std::mt19937 rng(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintRequest request;
    request.elements = ElementList(elements);
    request.selectedIds = c.selected;
    request.presentation = c.presentation;
    request.marquee = Bounds{60, 40, 310.3, 277.7};
    request.highlightId = "e2";
    request.errorIds = {"e4", "e7"};
    request.camera = Camera{-13.7, -9.2, c.zoom};
    request.dpr = c.dpr;
    const int w = static_cast<int>(kWidth * c.dpr), h = static_cast<int>(kHeight * c.dpr);
    QImage full(w, h, QImage::Format_ARGB32_Premultiplied);
    paintScene(full, request);
    QImage regions(w, h, QImage::Format_ARGB32_Premultiplied);
    regions.fill(Qt::transparent);
    QPainter painter(&regions);
    std::vector<DeviceRect> rects;
    for (int i = 0; i < 12; ++i) {
      const int rw = 1 + static_cast<int>(rng() % (w / 2)), rh = 1 + static_cast<int>(rng() % (h / 2));
      rects.push_back({static_cast<int>(rng() % w) - rw / 4, static_cast<int>(rng() % h) - rh / 4, rw, rh});
    }
    // Tiles too, covering the whole surface.
    for (int y = 0; y < h; y += 97) {
      for (int x = 0; x < w; x += 113) rects.push_back({x, y, 113, 97});
    }
    int wrong = 0;
    for (const DeviceRect& r : rects) {
      paintRegion(painter, request, r);
      for (int y = std::max(0, r.y); y < std::min(h, r.y + r.height); ++y) {
        for (int x = std::max(0, r.x); x < std::min(w, r.x + r.width); ++x) wrong += regions.pixel(x, y) != full.pixel(x, y);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace plenk
