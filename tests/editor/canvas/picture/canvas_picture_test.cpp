// The canvas keeps its picture of the scene between frames and repaints only
// what changed, scrolls it for a pan and repaints it on worker threads after
// a zoom. Whatever path a picture took, once the surface has settled it must
// equal a direct paint of the same request byte for byte.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "../../render/MixedScene.h"
#include "../../render/paint/PaintTestApp.h"
#include "editor/canvas/CanvasPicture.h"
#include "editor/model/Geometry.h"
#include "editor/render/ScenePainter.h"

namespace plenk {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

class CanvasPictureTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ensurePaintApp(); }

  static PaintRequest fitted(const ElementList& elements, double dpr = 1) {
    const Rect b = sceneBounds(elements).value_or(Rect{0, 0, 1, 1});
    const double zoom = std::min(kWidth / std::max(b.width, 1.0), kHeight / std::max(b.height, 1.0));
    PaintRequest request;
    request.elements = elements;
    request.camera = Camera{b.x + b.width / 2 - kWidth / 2.0 / zoom, b.y + b.height / 2 - kHeight / 2.0 / zoom, zoom};
    request.dpr = dpr;
    request.width = kWidth;
    request.height = kHeight;
    request.greekBelow = kCanvasGreekBelow;  // as the canvas asks
    return request;
  }

  // The element pass of a plain paint of the request.
  static QImage direct(const PaintRequest& request) {
    QImage image(static_cast<int>(std::lround(request.width * request.dpr)),
                 static_cast<int>(std::lround(request.height * request.dpr)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(request.dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintScope scope;
    scope.overlays = false;
    RenderCaches caches;
    paintScene(painter, request, scope, &caches);
    return image;
  }

  static int mismatches(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
      const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
      const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
      for (int x = 0; x < a.width(); ++x) count += ra[x] != rb[x];
    }
    return count;
  }

  // Pixels where a channel differs by more than `tolerance` levels: a shade
  // of antialiasing passes, a misplaced or missing element does not.
  static int grossMismatches(const QImage& a, const QImage& b, int tolerance) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
      const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
      const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
      for (int x = 0; x < a.width(); ++x) {
        const int d = std::max({std::abs(qRed(ra[x]) - qRed(rb[x])), std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                                std::abs(qBlue(ra[x]) - qBlue(rb[x])), std::abs(qAlpha(ra[x]) - qAlpha(rb[x]))});
        count += d > tolerance;
      }
    }
    return count;
  }

  void expectSettledExact(CanvasPicture& surface, const PaintRequest& request, const std::string& step) {
    surface.settle();
    EXPECT_TRUE(surface.isSettled()) << step;
    EXPECT_EQ(mismatches(surface.picture(), direct(request)), 0) << step;
  }

  // Some elements moved and one recoloured: new records, the rest shared.
  static ElementList edited(const ElementList& elements, int step) {
    std::vector<Element> items = elements.items();
    for (size_t i = static_cast<size_t>(step) % 7; i < items.size(); i += 23) {
      const Element& e = items[i];
      items[i] = e.with({{Field::X, Json(e.x() + 13 + step)}, {Field::Y, Json(e.y() - 7)}});
    }
    items[5] = items[5].with(Field::StrokeColor, Json("#e03131"));
    return ElementList(std::move(items));
  }
};

TEST_F(CanvasPictureTest, EveryPathSettlesOnTheDirectPaint) {
  const ElementList scene = test::MixedScene(5).make(170);
  for (const double dpr : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(dpr);
    CanvasPicture surface;
    PaintRequest request = fitted(scene, dpr);
    surface.update(request);
    expectSettledExact(surface, request, "first paint");

    // Edits under an unchanged camera are repainted at once, exactly.
    request.elements = edited(request.elements, 1);
    surface.update(request);
    EXPECT_TRUE(surface.isSettled());
    EXPECT_EQ(mismatches(surface.picture(), direct(request)), 0) << "edit";

    // The edited element hides its text; the picture follows at once.
    request.editingId = request.elements[15].id();
    surface.update(request);
    EXPECT_EQ(mismatches(surface.picture(), direct(request)), 0) << "editing";
    request.editingId.clear();

    // Pans by whole pixels, with an edit in the same frame.
    const double s = request.camera.zoom * dpr;
    for (const auto& [dx, dy] : {std::pair{40, 0}, {0, -60}, {-17, 23}}) {
      request.camera.x += dx / s;
      request.camera.y += dy / s;
      request.elements = edited(request.elements, dx);
      surface.update(request);
      expectSettledExact(surface, request, "pan " + std::to_string(dx) + "," + std::to_string(dy));
    }

    // A zoom: the stand-in is replaced by tiles painted off this thread; an
    // edit made while they paint is not lost.
    request.camera = zoomAt(request.camera, request.camera.zoom * 1.7, 100, 80);
    surface.update(request);
    EXPECT_FALSE(surface.isSettled());
    request.elements = edited(request.elements, 3);
    surface.update(request);
    expectSettledExact(surface, request, "zoom then edit");

    // Zooming again before the last zoom settled.
    for (const double k : {0.8, 0.6, 1.3}) {
      request.camera = zoomAt(request.camera, request.camera.zoom * k, 300, 200);
      surface.update(request);
    }
    expectSettledExact(surface, request, "zooms in a row");

    // A new surface size.
    request.width = kWidth - 31;
    request.height = kHeight + 17;
    surface.update(request);
    expectSettledExact(surface, request, "resize");
    request.width = kWidth;
    request.height = kHeight;

    // A fractional pan takes the slow road and still settles exactly.
    request.camera.x += 0.37 / s;
    surface.update(request);
    expectSettledExact(surface, request, "fractional pan");

    // The label masks take the background: everything repaints.
    request.background = "#ffeedd";
    surface.update(request);
    expectSettledExact(surface, request, "background");
  }
}

// After settling, the surface paints a ring of the scene around the view;
// pans then show it at once instead of painting the strips they uncover,
// shifted to exactly the right place.
TEST_F(CanvasPictureTest, PansShowTheRingPaintedAhead) {
  const ElementList scene = test::MixedScene(6).make(170);
  for (const double dpr : {1.0, 2.0}) {
    SCOPED_TRACE(dpr);
    CanvasPicture surface;
    PaintRequest request = fitted(scene, dpr);
    request.camera = zoomAt(request.camera, request.camera.zoom * 2, 200, 150);
    surface.update(request);
    surface.settle();
    surface.finishMargins();
    const double s = request.camera.zoom * dpr;
    for (const auto& [dx, dy] : {std::pair{60, 0}, {0, -90}, {-70, 45}}) {
      request.camera.x += dx / s;
      request.camera.y += dy / s;
      surface.update(request);
      // The ring was painted on a larger image: shapes cut by the view's
      // edge may be shaded a little differently until the picture settles,
      // but nothing stands elsewhere.
      const int size = surface.picture().width() * surface.picture().height();
      EXPECT_LT(grossMismatches(surface.picture(), direct(request), 96), size / 1000);
    }
    expectSettledExact(surface, request, "after pans from the ring");
    // An edit makes the ring out of date: the next pan paints its strips.
    request.elements = edited(request.elements, 2);
    surface.update(request);
    request.camera.x += 50 / s;
    surface.update(request);
    // That pan started a new ring from the picture with its strip painted:
    // going back and forth shows the right pixels again.
    surface.finishMargins();
    for (const int dx : {-50, 50}) {
      request.camera.x += dx / s;
      surface.update(request);
      const int size = surface.picture().width() * surface.picture().height();
      EXPECT_LT(grossMismatches(surface.picture(), direct(request), 96), size / 1000) << dx;
    }
    expectSettledExact(surface, request, "edit then pans");
  }
}

TEST_F(CanvasPictureTest, DeletingAndAddingElementsRepaintsTheirPlaces) {
  const ElementList scene = test::MixedScene(9).make(120);
  CanvasPicture surface;
  PaintRequest request = fitted(scene);
  surface.update(request);
  surface.settle();
  std::vector<Element> items = scene.items();
  items.erase(items.begin() + 10, items.begin() + 30);
  items.push_back(test::MixedScene(77).make(3)[1]);
  std::rotate(items.begin(), items.begin() + 3, items.begin() + 9);  // a z-order change
  request.elements = ElementList(items);
  surface.update(request);
  EXPECT_EQ(mismatches(surface.picture(), direct(request)), 0);
}

TEST_F(CanvasPictureTest, AnotherSceneShowsNothingOfThePreviousOneWhileItIsPainted) {
  CanvasPicture surface;
  surface.update(fitted(test::MixedScene(9).make(60)));
  surface.settle();
  const PaintRequest next = fitted(test::MixedScene(31).make(40));
  surface.update(next);
  // Until the tiles are in, the picture is empty rather than the old scene scaled.
  const QImage& standIn = surface.picture();
  int painted = 0;
  for (int y = 0; y < standIn.height(); ++y) {
    for (int x = 0; x < standIn.width(); ++x) painted += qAlpha(standIn.pixel(x, y)) != 0;
  }
  EXPECT_EQ(painted, 0);
  expectSettledExact(surface, next, "after the load");
}

TEST_F(CanvasPictureTest, SanitizersFindNothingWhenThePictureGoesAwayWhileTilesPaint) {
  const ElementList scene = test::MixedScene(4).make(170);
  for (int round = 0; round < 3; ++round) {
    CanvasPicture surface;
    PaintRequest request = fitted(scene);
    surface.update(request);
    request.camera.zoom *= 1.3;
    surface.update(request);
  }
}

TEST_F(CanvasPictureTest, HeldImagesStayBounded) {
  const ElementList scene = test::MixedScene(2).make(100);
  CanvasPicture surface;
  PaintRequest request = fitted(scene, 2);
  const std::size_t one = static_cast<std::size_t>(kWidth * 2) * (kHeight * 2) * 4;
  // The ring painted ahead for pans: 256 device pixels on every side.
  const std::size_t ring = static_cast<std::size_t>(kWidth * 2 + 512) * (kHeight * 2 + 512) * 4;
  std::size_t peak = 0;
  for (int i = 0; i < 10; ++i) {
    request.camera = zoomAt(request.camera, request.camera.zoom * (i % 2 ? 1.25 : 0.85), 200, 100);
    surface.update(request);
    peak = std::max(peak, surface.imageBytes());
  }
  surface.settle();
  surface.finishMargins();
  // Picture, backdrop, one image kept for reuse and a tile job's buffer.
  EXPECT_LE(peak, 4 * one);
  EXPECT_LE(surface.imageBytes(), 3 * one + ring);
}

}  // namespace
}  // namespace plenk
