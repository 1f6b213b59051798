// The painter's shortcuts (kept sketch shapes, skipping what lies out of view,
// lean state handling) must not change a single pixel: every scene here is
// painted with them off, then on from empty caches and on again with warm
// ones, at cameras that show the whole scene and ones that cut elements in
// part or leave them wholly outside, and the images must match byte for byte.
// Paints of one rectangle, and paints on two threads at once, must match the
// same rectangle of a whole paint.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../MixedScene.h"
#include "../paint/PaintTestApp.h"
#include "editor/model/Document.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/Geometry.h"
#include "editor/model/MindMetrics.h"
#include "editor/render/ImageCache.h"
#include "editor/render/PaintTuning.h"
#include "editor/render/ScenePainter.h"

namespace plenk {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

ElementList loadFixture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto doc = parseDocument(text.str());
  EXPECT_TRUE(doc.ok()) << path;
  return doc.ok() ? doc->elements : ElementList();
}

struct View {
  const char* name;
  // The camera as a share of the scene: the point at the surface's centre
  // (0..1 across the scene's bounds) and the zoom relative to "all in view".
  double cx, cy, zoomFactor;
  double dpr;
  bool imageRatio;  // the image carries the pixel ratio itself
};

constexpr View kViews[] = {
    {"all", 0.5, 0.5, 1, 1, false},
    {"all-dpr2", 0.5, 0.5, 1, 2, false},
    {"all-image-ratio2", 0.5, 0.5, 1, 2, true},
    {"centre-x4", 0.5, 0.5, 4, 1, false},
    {"corner-x3", 0.1, 0.1, 3, 1, false},
    {"edge-x6-dpr2", 0.95, 0.5, 6, 2, false},
    {"bottom-x8", 0.4, 0.9, 8, 1, false},
    {"outside", 1.6, -0.4, 2, 1, false},
    // Elements cut by the bottom edge of an image that carries its ratio.
    {"bottom-edge-x3-image-ratio1.5", 0.5, 0.9, 3, 1.5, true},
};

PaintRequest requestFor(const ElementList& elements, const View& view) {
  const Rect b = sceneBounds(elements).value_or(Rect{0, 0, 1, 1});
  const double fit = std::min(kWidth / std::max(b.width, 1.0), kHeight / std::max(b.height, 1.0));
  const double zoom = fit * view.zoomFactor;
  PaintRequest request;
  request.elements = elements;
  request.camera = Camera{b.x + b.width * view.cx - kWidth / 2.0 / zoom, b.y + b.height * view.cy - kHeight / 2.0 / zoom,
                          zoom};
  request.dpr = view.dpr;
  request.width = kWidth;
  request.height = kHeight;
  return request;
}

QImage surfaceFor(const View& view) {
  QImage image(static_cast<int>(kWidth * view.dpr), static_cast<int>(kHeight * view.dpr),
               QImage::Format_ARGB32_Premultiplied);
  if (view.imageRatio) image.setDevicePixelRatio(view.dpr);
  return image;
}

QImage paint(const ElementList& elements, const View& view) {
  QImage image = surfaceFor(view);
  paintScene(image, requestFor(elements, view));
  return image;
}

// The region paints of `rects` onto a surface filled with a colour no paint
// leaves, by one painter after the other.
QImage paintRegions(const PaintRequest& request, const View& view, std::span<const DeviceRect> rects,
                    RenderCaches& caches) {
  QImage image = surfaceFor(view);
  image.fill(QColor(255, 0, 255, 255));
  QPainter painter(&image);
  for (const DeviceRect& r : rects) paintRegion(painter, request, r, &caches);
  return image;
}

// Every pixel inside one of `rects` is the full paint's; every other pixel
// still has the fill colour. Returns the number of mismatches.
int regionMismatches(const QImage& regions, const QImage& full, std::span<const DeviceRect> rects) {
  int wrong = 0;
  const QRgb untouched = qRgba(255, 0, 255, 255);
  for (int y = 0; y < full.height(); ++y) {
    for (int x = 0; x < full.width(); ++x) {
      bool inside = false;
      for (const DeviceRect& r : rects) inside = inside || (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height);
      const QRgb want = inside ? full.pixel(x, y) : untouched;
      if (regions.pixel(x, y) != want) ++wrong;
    }
  }
  return wrong;
}

// Random rectangles of a surface of w x h device pixels, some reaching past its edges.
std::vector<DeviceRect> randomRects(std::mt19937& rng, int w, int h, int count) {
  std::vector<DeviceRect> rects;
  for (int i = 0; i < count; ++i) {
    const int rw = 1 + static_cast<int>(rng() % static_cast<unsigned>(w / 2));
    const int rh = 1 + static_cast<int>(rng() % static_cast<unsigned>(h / 2));
    const int x = static_cast<int>(rng() % static_cast<unsigned>(w + 20)) - 10 - rw / 4;
    const int y = static_cast<int>(rng() % static_cast<unsigned>(h + 20)) - 10 - rh / 4;
    rects.push_back({x, y, rw, rh});
  }
  return rects;
}

// Views with random cameras and pixel ratios.
std::vector<View> randomViews(std::mt19937& rng, int count) {
  std::vector<View> views;
  const double ratios[] = {1, 1.5, 2};
  for (int i = 0; i < count; ++i) {
    const auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    views.push_back({"random", u(-0.2, 1.2), u(-0.2, 1.2), u(0.5, 8), ratios[rng() % 3], rng() % 4 == 0});
  }
  return views;
}

bool sameBytes(const QImage& a, const QImage& b) {
  return a.size() == b.size() && a.format() == b.format() && a.sizeInBytes() == b.sizeInBytes() &&
         std::equal(a.constBits(), a.constBits() + a.sizeInBytes(), b.constBits());
}

int painted(const QImage& image) { return test::paintedPixels(image, 0, 0, image.width(), image.height()); }

class PaintIdentity : public ::testing::Test {
 protected:
  void SetUp() override { test::ensurePaintApp(); }
  void TearDown() override { setPaintTuning({}); }

  // Paints the scene at every view with the shortcuts off, on and cold, and
  // on and warm; returns how many views showed anything.
  int expectIdentical(const ElementList& elements, const char* scene) {
    // Pictures decode in the background: wait for them, so every paint shows them alike.
    std::vector<std::string> sources;
    for (const Element& e : elements) {
      if (!e.string(Field::Src).empty()) sources.emplace_back(e.string(Field::Src));
    }
    ImageCache::instance().finishDecoding(sources);
    int shown = 0;
    for (const View& view : kViews) {
      SCOPED_TRACE(std::string(scene) + " / " + view.name);
      setPaintTuning({false, false, false});
      const QImage reference = paint(elements, view);
      setPaintTuning({});
      clearPaintCaches();
      const QImage cold = paint(elements, view);
      const QImage warm = paint(elements, view);
      EXPECT_TRUE(sameBytes(reference, cold)) << "cold paint differs";
      EXPECT_TRUE(sameBytes(reference, warm)) << "warm paint differs";
      if (painted(reference) > 0) ++shown;
      if (const char* dir = std::getenv("PLENK_PAINT_IDENTITY_DUMP")) {
        warm.save(QString("%1/%2-%3.png").arg(dir, scene, view.name));
      }
    }
    return shown;
  }
};

// Region paints: each rectangle comes out exactly as the same rectangle of a
// full paint, and nothing outside it is touched.
TEST_F(PaintIdentity, RegionPaintsMatchTheFullPaint) {
  std::mt19937 rng(5);
  const ElementList scenes[] = {test::MixedScene(3).make(170), test::MixedScene(11).make(170)};
  std::vector<View> views(std::begin(kViews), std::end(kViews));
  for (const View& v : randomViews(rng, 6)) views.push_back(v);
  for (const ElementList& elements : scenes) {
    for (const View& view : views) {
      SCOPED_TRACE(std::string(view.name) + " dpr " + std::to_string(view.dpr) + " zoom " +
                   std::to_string(view.zoomFactor));
      const PaintRequest request = requestFor(elements, view);
      const QImage full = paint(elements, view);
      const std::vector<DeviceRect> rects = randomRects(rng, full.width(), full.height(), 5);
      RenderCaches caches;
      EXPECT_EQ(regionMismatches(paintRegions(request, view, rects, caches), full, rects), 0);
      // Again with warm caches.
      EXPECT_EQ(regionMismatches(paintRegions(request, view, rects, caches), full, rects), 0);
    }
  }
}

// Two threads, each with caches of its own, paint different rectangles of the
// same scene at the same time and get the pixels one thread gets.
TEST_F(PaintIdentity, TwoThreadsPaintTheSamePixelsAsOne) {
  std::mt19937 rng(9);
  const ElementList elements = test::MixedScene(11).make(170);
  for (const View& view : {kViews[0], kViews[3], kViews[5]}) {
    SCOPED_TRACE(view.name);
    const PaintRequest request = requestFor(elements, view);
    const QImage full = paint(elements, view);
    const int w = full.width();
    const int h = full.height();
    // Bands across the surface, alternating between the threads.
    std::vector<DeviceRect> bands[2];
    for (int i = 0; i < 8; ++i) bands[i % 2].push_back({0, h * i / 8, w, h * (i + 1) / 8 - h * i / 8});
    QImage results[2];
    for (int round = 0; round < 3; ++round) {
      RenderCaches caches[2];
      std::thread workers[2];
      for (int t = 0; t < 2; ++t) {
        workers[t] = std::thread([&, t] {
          for (int k = 0; k < 2; ++k) results[t] = paintRegions(request, view, bands[t], caches[t]);
        });
      }
      for (std::thread& worker : workers) worker.join();
      for (int t = 0; t < 2; ++t) EXPECT_EQ(regionMismatches(results[t], full, bands[t]), 0) << "thread " << t;
    }
  }
}

TEST_F(PaintIdentity, FixtureDocumentsPaintTheSameWithAndWithoutShortcuts) {
  // The documents of the other paint tests, next to this folder.
  const std::string fixtures = std::filesystem::path(PLENK_TEST_FIXTURES).parent_path().parent_path().string();
  const struct {
    const char* name;
    std::string path;
  } documents[] = {
      {"every-type", fixtures + "/paint/fixtures/every-type.plenk"},
      {"connectors", fixtures + "/text/fixtures/connectors.plenk"},
      {"text", fixtures + "/text/fixtures/text.plenk"},
  };
  for (const auto& doc : documents) {
    const ElementList elements = loadFixture(doc.path);
    ASSERT_FALSE(elements.empty()) << doc.path;
    // Guards against a test that compares empty pictures.
    EXPECT_GE(expectIdentical(elements, doc.name), 4) << doc.name;
  }
}

TEST_F(PaintIdentity, MixedSceneOfEveryTypePaintsTheSameWithAndWithoutShortcuts) {
  for (const unsigned seed : {3u, 11u}) {
    const ElementList elements = test::MixedScene(seed).make(170);
    EXPECT_GE(expectIdentical(elements, seed == 3 ? "mixed-3" : "mixed-11"), 6);
  }
}

// Elements with broken numbers cannot be placed; they are painted as before.
TEST_F(PaintIdentity, ElementsWithBrokenNumbersPaintAsBefore) {
  std::vector<Element> elements;
  for (const char* json : {
           R"({"id":"a","type":"rectangle","x":1e308,"y":10,"width":1e308,"height":50,"label":"far"})",
           R"({"id":"b","type":"rectangle","x":10,"y":10,"width":80,"height":50,"angle":1e300})",
           R"({"id":"c","type":"ellipse","x":20,"y":20,"width":60,"height":40,"strokeWidth":-3,"roughness":-1})",
           R"({"id":"d","type":"text","x":30,"y":30,"width":1,"height":1,"text":"hi","fontSize":-20})",
           R"({"id":"e","type":"arrow","x":0,"y":0,"points":[[0,0],[1e308,5]],"endArrowhead":"cf-one"})",
       }) {
    elements.push_back(test::elementFromJson(json));
  }
  expectIdentical(ElementList(std::move(elements)), "broken");
}

}  // namespace
}  // namespace plenk
