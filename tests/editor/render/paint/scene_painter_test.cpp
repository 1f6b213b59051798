// What the painter promises, including freehand strokes, as facts about painted pixels.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <numbers>
#include <span>

#include "PaintTestApp.h"
#include "editor/render/FreehandStroke.h"
#include "editor/render/ImageCache.h"
#include "editor/model/MindMetrics.h"
#include "editor/model/SceneIndex.h"
#include "editor/render/ScenePainter.h"
#include "editor/render/TextDrawing.h"

namespace plenk {
namespace {

using test::elementFromJson;
using test::paintedPixels;

class ScenePainterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensurePaintApp(); }

  static QImage paint(PaintRequest request, int width = 400, int height = 300) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);  // the painter clears it
    paintScene(image, request);
    return image;
  }
  static QImage paint(std::vector<Element> elements, int width = 400, int height = 300) {
    PaintRequest r;
    r.elements = ElementList(std::move(elements));
    return paint(std::move(r), width, height);
  }
  static bool transparentImage(const QImage& image) {
    return paintedPixels(image, 0, 0, image.width(), image.height()) == 0;
  }
};

// A solid red box without sketchiness: pixels are exactly where the geometry is.
Element solidRect(double x, double y, double w, double h, std::string extra = "") {
  return elementFromJson(R"({"id":"r1","type":"rectangle","x":)" + std::to_string(x) + R"(,"y":)" +
                         std::to_string(y) + R"(,"width":)" + std::to_string(w) + R"(,"height":)" +
                         std::to_string(h) +
                         R"(,"strokeColor":"#0000ff","backgroundColor":"#ff0000","fillStyle":"solid",)"
                         R"("strokeWidth":2,"roughness":0,"seed":5)" +
                         extra + "}");
}

TEST_F(ScenePainterTest, ClearsTheSurfaceAndPaintsNoBackground) {
  EXPECT_TRUE(transparentImage(paint(std::vector<Element>{})));
}

TEST_F(ScenePainterTest, InactivePainterDrawsNothing) {
  QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  PaintRequest r;
  r.elements = ElementList({solidRect(10, 10, 50, 50)});
  QPainter painter;  // never begun on the image
  paintScene(painter, r);
  // A painter that ends before the paint leaves its image untouched too.
  QPainter ended(&image);
  ended.end();
  paintScene(ended, r);
  EXPECT_EQ(image.pixel(30, 30), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
  paintScene(image, r);
  EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 0, 0));  // an active one clears and paints
}

// An index built for another list is never trusted: the painter uses one
// that fits, so nothing is looked up in records the request does not hold.
TEST_F(ScenePainterTest, AnIndexForAnotherListIsIgnored) {
  const std::string kid = R"({"id":"kid","type":"mindNode","x":200,"y":150,"mindLevel":1,"mindParent":"root",)"
                          R"("branchColor":"#e03131","text":"k"})";
  PaintRequest r;
  r.elements = ElementList({elementFromJson(R"({"id":"root","type":"mindNode","x":20,"y":20,"mindLevel":0,"text":"a"})"),
                            elementFromJson(kid)});
  const QImage fitting = paint(r);
  // An index of an older list: the root stood elsewhere then.
  r.index = std::make_shared<const SceneIndex>(
      ElementList({elementFromJson(R"({"id":"root","type":"mindNode","x":300,"y":250,"mindLevel":0,"text":"a"})")}));
  EXPECT_EQ(paint(r), fitting);
  // One built for this very list is taken as it is.
  r.index = std::make_shared<const SceneIndex>(r.elements);
  EXPECT_EQ(paint(r), fitting);
}

TEST_F(ScenePainterTest, SketchOptionsMapTheStyle) {
  const Element e = elementFromJson(
      R"({"id":"a","type":"rectangle","seed":0,"roughness":2,"strokeColor":"#123456","strokeWidth":4,)"
      R"("strokeStyle":"dashed","backgroundColor":"#a5d8ff","fillStyle":"dots"})");
  const sketch::SketchOptions o = sketchOptions(e);
  EXPECT_EQ(o.seed, 1u);
  EXPECT_EQ(o.roughness, 2);
  EXPECT_EQ(o.strokeColor, "#123456");
  EXPECT_EQ(o.strokeWidth, 4);
  EXPECT_EQ(o.dashPattern, (std::vector<double>{16, 16}));
  EXPECT_EQ(o.fillColor, "#a5d8ff");
  EXPECT_EQ(o.fillStyle, sketch::FillStyle::Dots);
  EXPECT_EQ(o.fillWeight, 4);  // dots: max(1.5, strokeWidth)
  EXPECT_EQ(sketchOptions(e.with(Field::FillStyle, Json("hachure"))).fillWeight, 2);
  EXPECT_EQ(sketchOptions(e.with(Field::Seed, Json(77))).seed, 77u);
  EXPECT_EQ(sketchOptions(e.without(Field::Seed)).seed, 1u);
  // Not filled: the fill options are left out entirely.
  EXPECT_TRUE(sketchOptions(e.with(Field::FillStyle, Json("none"))).fillColor.empty());
  EXPECT_TRUE(sketchOptions(e.with(Field::BackgroundColor, Json("transparent"))).fillColor.empty());
}

TEST_F(ScenePainterTest, DashPatternCountsTheWidthAsAtLeastOne) {
  const Element e = elementFromJson(R"({"type":"rectangle","strokeStyle":"dashed","strokeWidth":4})");
  EXPECT_EQ(dashPattern(e), (std::vector<double>{16, 16}));
  EXPECT_EQ(dashPattern(e.with(Field::StrokeWidth, Json(0.5))), (std::vector<double>{4, 4}));
  EXPECT_EQ(dashPattern(e.with(Field::StrokeStyle, Json("dotted"))), (std::vector<double>{4, 12}));
  EXPECT_TRUE(dashPattern(e.with(Field::StrokeStyle, Json("solid"))).empty());
}

TEST_F(ScenePainterTest, DashedOutlineHasGapsAlongItsEdge) {
  const Element dashed = solidRect(20, 20, 320, 100, R"(,"strokeStyle":"dashed","strokeWidth":4)")
                             .with(Field::BackgroundColor, Json("transparent"));
  const QImage image = paint({dashed});
  // Along the top edge, 16 on and 16 off: about half of the edge is painted.
  const int painted = paintedPixels(image, 30, 20, 330, 21, 128);
  EXPECT_GT(painted, 100);
  EXPECT_LT(painted, 200);
  const Element solid = dashed.with(Field::StrokeStyle, Json("solid"));
  EXPECT_GT(paintedPixels(paint({solid}), 30, 20, 330, 21, 128), 290);
}

TEST_F(ScenePainterTest, SeedZeroLooksLikeSeedOneOnEveryPaint) {
  const Element base = elementFromJson(
      R"({"id":"s","type":"ellipse","x":20,"y":20,"width":200,"height":120,"roughness":2,)"
      R"("strokeWidth":2,"backgroundColor":"#a5d8ff","fillStyle":"hachure","seed":0})");
  const QImage a = paint({base});
  EXPECT_EQ(a, paint({base}));
  EXPECT_EQ(a, paint({base.with(Field::Seed, Json(1))}));
  EXPECT_EQ(a, paint({base.without(Field::Seed)}));
  EXPECT_NE(a, paint({base.with(Field::Seed, Json(2))}));
}

TEST_F(ScenePainterTest, OpacityIsClampedAndMissingMeansOpaque) {
  const Element r = solidRect(20, 20, 100, 100);
  EXPECT_EQ(qAlpha(paint({r}).pixel(70, 70)), 255);
  EXPECT_NEAR(qAlpha(paint({r.with(Field::Opacity, Json(50))}).pixel(70, 70)), 128, 1);
  EXPECT_EQ(qAlpha(paint({r.with(Field::Opacity, Json(150))}).pixel(70, 70)), 255);
  EXPECT_EQ(qAlpha(paint({r.with(Field::Opacity, Json(-20))}).pixel(70, 70)), 0);
  EXPECT_EQ(qAlpha(paint({r.with(Field::Opacity, Json("half"))}).pixel(70, 70)), 255);
  // The label fades with the shape, and opacity does not leak into the next element.
  const QImage two = paint({r.with(Field::Opacity, Json(50)), solidRect(200, 20, 100, 100)});
  EXPECT_EQ(qAlpha(two.pixel(250, 70)), 255);
}

TEST_F(ScenePainterTest, UnfilledRectangleShowsOnlyItsOutline) {
  const Element r = solidRect(20, 20, 100, 100);
  EXPECT_EQ(qAlpha(paint({r.with(Field::FillStyle, Json("none"))}).pixel(70, 70)), 0);
  EXPECT_EQ(qAlpha(paint({r.with(Field::BackgroundColor, Json("transparent"))}).pixel(70, 70)), 0);
  EXPECT_EQ(qAlpha(paint({r.with(Field::FillStyle, Json("none"))}).pixel(20, 70)), 255);
}

TEST_F(ScenePainterTest, CameraTransformUsesZoomAndDevicePixelRatio) {
  PaintRequest r;
  r.elements = ElementList({solidRect(100, 100, 40, 40)});
  r.camera = Camera{50, 50, 2};
  r.dpr = 1.5;
  // World (100, 100) lands at device ((100 - 50) * 3, ...) = (150, 150); the box is 120 wide.
  const QImage image = paint(r, 400, 400);
  EXPECT_EQ(qAlpha(image.pixel(146, 200)), 0);
  EXPECT_EQ(image.pixel(160, 200), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(260, 260), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(image.pixel(275, 200)), 0);
  // A device with a pixel ratio of its own keeps it.
  QImage hidpi(200, 200, QImage::Format_ARGB32_Premultiplied);
  hidpi.setDevicePixelRatio(1.5);
  paintScene(hidpi, r);
  EXPECT_EQ(hidpi.pixel(160, 170), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(hidpi.pixel(146, 170)), 0);
}

TEST_F(ScenePainterTest, ParallelogramSlant) {
  // 40 x 100 slants by 10 (a quarter of the width).
  const Element tall = solidRect(50, 50, 40, 100).with(Field::Type, Json("parallelogram"));
  QImage image = paint({tall});
  EXPECT_EQ(qAlpha(image.pixel(55, 53)), 0);
  EXPECT_EQ(image.pixel(65, 54), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(55, 146), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(image.pixel(86, 147)), 0);
  // 400 x 20 slants by 20 (the height).
  const Element wide = solidRect(0, 50, 400, 20).with(Field::Type, Json("parallelogram"));
  image = paint({wide}, 420, 100);
  EXPECT_EQ(qAlpha(image.pixel(12, 52)), 0);
  EXPECT_EQ(image.pixel(25, 53), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(image.pixel(385, 68)), 0);
}

TEST_F(ScenePainterTest, StadiumEndsAreHalfCircles) {
  EXPECT_EQ(stadiumPathData(0, 0, 200, 60), "M 30 0 L 170 0 A 30 30 0 0 1 170 60 L 30 60 A 30 30 0 0 1 30 0 Z");
  // 200 x 60: straight edges from 30 to 170; the corners stay empty.
  QImage image = paint({solidRect(100, 100, 200, 60).with(Field::Type, Json("stadium"))});
  EXPECT_EQ(qAlpha(image.pixel(103, 103)), 0);
  EXPECT_EQ(image.pixel(130, 103), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(102, 130), qRgb(255, 0, 0));
  // 60 x 200: the arcs are scaled up to radius 100 and the outline is a circle
  // 200 across about the centre (130, 200), reaching far outside the box.
  image = paint({solidRect(100, 100, 60, 200).with(Field::Type, Json("stadium"))}, 400, 400);
  EXPECT_EQ(image.pixel(40, 200), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(220, 200), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(image.pixel(26, 200)), 0);
  EXPECT_EQ(qAlpha(image.pixel(234, 200)), 0);
  EXPECT_EQ(qAlpha(image.pixel(101, 101)), 0);  // inside the box, outside the circle
}

TEST_F(ScenePainterTest, RotationTurnsShapeAndLabelAboutTheCentre) {
  // 200 x 20 centred at (200, 150), turned a quarter: 20 wide and 200 high.
  const Element r = solidRect(100, 140, 200, 20, R"(,"angle":1.5707963267948966)");
  const QImage image = paint({r});
  EXPECT_EQ(image.pixel(200, 60), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(200, 240), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(image.pixel(120, 150)), 0);
  EXPECT_EQ(qAlpha(image.pixel(280, 150)), 0);
  // The label turns with it: its ink stays inside the turned box.
  const Element labelled = elementFromJson(
      R"({"id":"l","type":"rectangle","x":100,"y":130,"width":200,"height":40,"roughness":0,)"
      R"("strokeColor":"#000000","label":"WWWWWW","fontSize":20,"angle":1.5707963267948966})");
  const QImage text = paint({labelled});
  const int inTurnedBox = paintedPixels(text, 177, 47, 223, 253);
  // The label's ink, away from the outline.
  EXPECT_GT(paintedPixels(text, 183, 80, 217, 220), 50);
  EXPECT_GT(inTurnedBox, 50);
  EXPECT_EQ(paintedPixels(text, 0, 0, 400, 300), inTurnedBox);
}

TEST_F(ScenePainterTest, PathWithInnerSubpathShowsAHole) {
  const Element path = elementFromJson(
      R"({"id":"p","type":"path","x":50,"y":50,"width":200,"height":200,"roughness":0,"strokeWidth":2,)"
      R"("backgroundColor":"#ff0000","fillStyle":"solid",)"
      R"("subpaths":[[[0,0],[200,0],[200,200],[0,200]],[[50,50],[150,50],[150,150],[50,150]]]})");
  const QImage image = paint({path});
  EXPECT_EQ(image.pixel(75, 150), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(image.pixel(150, 150)), 0);
  // No subpaths: nothing at all.
  EXPECT_TRUE(transparentImage(paint({path.without(Field::Subpaths)})));
}

TEST_F(ScenePainterTest, EditedTextIsNotDrawnAndEditedShapeHidesOnlyItsLabel) {
  const Element text = elementFromJson(
      R"({"id":"t","type":"text","x":20,"y":20,"width":200,"height":25,"text":"Hello","fontSize":20})");
  PaintRequest r;
  r.elements = ElementList({text});
  EXPECT_FALSE(transparentImage(paint(r)));
  r.editingId = "t";
  EXPECT_TRUE(transparentImage(paint(r)));

  const Element box = solidRect(20, 20, 300, 100);
  const Element labelled = box.with(Field::Label, Json("A label"))
                               .with(Field::BackgroundColor, Json("#ffffff"));
  PaintRequest edited;
  edited.elements = ElementList({labelled});
  edited.editingId = "r1";
  EXPECT_EQ(paint(edited), paint({box.with(Field::BackgroundColor, Json("#ffffff"))}));
  edited.editingId.clear();
  EXPECT_NE(paint(edited), paint({box.with(Field::BackgroundColor, Json("#ffffff"))}));
}

TEST_F(ScenePainterTest, EditedNoteIsAPlainBoxInItsOwnStyle) {
  const Element note = elementFromJson(
      R"({"id":"n","type":"note","x":20,"y":20,"width":200,"height":120,"text":"Remember",)"
      R"("backgroundColor":"#ffec99","fillStyle":"solid","roughness":0,"strokeWidth":2,"seed":3})");
  PaintRequest r;
  r.elements = ElementList({note});
  r.editingId = "n";
  EXPECT_EQ(paint(r), paint({note.with(Field::Type, Json("rectangle")).without(Field::Text)}));
}

TEST_F(ScenePainterTest, PreviewIsDrawnAboveEveryElement) {
  PaintRequest r;
  r.elements = ElementList({solidRect(20, 20, 100, 100)});
  r.preview = solidRect(60, 60, 100, 100).with(Field::BackgroundColor, Json("#00ff00"));
  EXPECT_EQ(paint(r).pixel(90, 90), qRgb(0, 255, 0));
  // And it is not part of byId: a preview with an id of the list changes nothing else.
  r.preview = r.preview->with(Field::Id, Json("r1"));
  EXPECT_EQ(paint(r).pixel(90, 90), qRgb(0, 255, 0));
}

TEST_F(ScenePainterTest, UnknownTypeDrawsOnlyItsLabel) {
  const Element odd = elementFromJson(
      R"({"id":"u","type":"hexagon","x":20,"y":20,"width":200,"height":100,"backgroundColor":"#ff0000",)"
      R"("fillStyle":"solid"})");
  EXPECT_TRUE(transparentImage(paint({odd})));
  const QImage labelled = paint({odd.with(Field::Label, Json("Hi"))});
  EXPECT_GT(paintedPixels(labelled, 20, 20, 220, 120), 20);
  EXPECT_EQ(qAlpha(labelled.pixel(25, 25)), 0);
  PaintRequest r;
  r.elements = ElementList({odd.with(Field::Label, Json("Hi"))});
  r.editingId = "u";
  EXPECT_TRUE(transparentImage(paint(r)));
}

// A keyword's ink, its box and its ribbon lie within the node's painted
// extent: tiles and repaints that the extent does not meet skip the node.
// So does a greeked keyword's bar, and its box sized unshaped.
TEST_F(ScenePainterTest, AMindNodeInksOnlyWithinItsExtent) {
  const Element root = elementFromJson(
      R"({"id":"r","type":"mindNode","x":20,"y":340,"width":0,"height":0,"mindLevel":0,"text":"Root"})");
  struct Case {
    double level;
    double fontSize;
    std::string text;
  };
  std::vector<Case> cases;
  for (const double level : {1.0, 2.0, 3.0}) {
    for (const double size : {8.0, 20.0, 60.0}) {
      for (const char* text : {"\xc3\x85gjpqy|WM{}_", "ff fi Th ~ \xc5\x93\xc9\xb8 \t@"})
        cases.push_back({level, size, text});
    }
  }
  // Marks stacked high on one letter, and a keyword in lines.
  cases.push_back({2, 20, "a" + [] {
                     std::string marks;
                     for (int i = 0; i < 30; ++i) marks += "\xcc\x81\xcc\x96";
                     return marks;
                   }()});
  cases.push_back({2, 20, "one\ntwo\nthree"});
  // Narrow letters: their advances are far below half an em.
  for (const double level : {1.0, 3.0}) cases.push_back({level, 60, "iiiiiiiiiiiiiiiiiiiiiiii"});
  for (const double greekBelow : {0.0, 1000.0}) {
    const GreekedText greeked(greekBelow);
    const QImage alone = paint({root}, 1400, 700);
    for (const MindFont& font : kMindFonts) {
      for (const Case& c : cases) {
        const std::string what = std::string(font.fontFamily) + " " + std::to_string(c.level) + " " +
                                 std::to_string(c.fontSize) + " " + c.text + (greekBelow > 0 ? " greeked" : "");
        Json record = elementFromJson(R"({"id":"c","type":"mindNode","x":420,"y":330,"width":0,"height":0,)"
                                      R"("mindParent":"r","branchColor":"#1971c2"})")
                          .json();
        const Element node = Element(std::move(record))
                                 .with(Field::MindLevel, Json(c.level))
                                 .with(Field::FontSize, Json(c.fontSize))
                                 .with(Field::FontFamily, Json(std::string(font.fontFamily)))
                                 .with(Field::Text, Json(c.text));
        const ElementList scene({root, node});
        const std::optional<Bounds> found = SceneIndex(scene).extentAt(1);
        ASSERT_TRUE(found) << what;
        const Bounds extent = *found;
        PaintRequest r;
        r.elements = scene;
        const QImage both = paint(r, 1400, 700);
        int ink = 0;
        for (int y = 0; y < both.height(); ++y) {
          for (int x = 0; x < both.width(); ++x) {
            if (both.pixel(x, y) == alone.pixel(x, y)) continue;
            ++ink;
            ASSERT_TRUE(x + 1 >= extent.minX && x <= extent.maxX + 1 && y + 1 >= extent.minY && y <= extent.maxY + 1)
                << what << " ink at " << x << "," << y;
          }
        }
        EXPECT_GT(ink, 0) << what;
      }
    }
  }
}

// A map seen from far away greeks its keywords: they are neither shaped for
// drawing nor for sizing their boxes. Seen closer, the same paint shapes them.
// (Indexed bounded, as a large map is when read: an exact index would have
// shaped them all anyway.)
TEST_F(ScenePainterTest, GreekedKeywordsAreNeverShaped) {
  std::vector<Element> nodes{elementFromJson(
      R"({"id":"r","type":"mindNode","x":0,"y":0,"width":0,"height":0,"mindLevel":0,"text":"Far root"})")};
  std::vector<std::string> keywords;
  for (int i = 1; i <= 40; ++i) {
    keywords.push_back("far keyword " + std::to_string(i));
    nodes.push_back(elementFromJson(R"({"id":"n)" + std::to_string(i) + R"(","type":"mindNode","x":)" +
                                    std::to_string(200 + (i % 8) * 150) + R"(,"y":)" + std::to_string((i / 8) * 60) +
                                    R"(,"width":0,"height":0,"mindLevel":2,"mindParent":"r","text":")" +
                                    keywords.back() + "\"}"));
  }
  PaintRequest r;
  r.elements = ElementList(std::move(nodes));
  r.index = std::make_shared<const SceneIndex>(r.elements, SceneIndex::Sizing::bounded);
  const auto shaped = [&] {
    int known = 0;
    for (const std::string& k : keywords) {
      known += textMeasurer().knownLineWidth(k, kMindDefaultFontSize, kDefaultFontFamily, false) ? 1 : 0;
    }
    return known;
  };
  {
    const GreekedText greeked(1000);
    const QImage image = paint(r, 1400, 400);
    EXPECT_GT(test::paintedPixels(image, 200, 0, 1400, 400), 200);
  }
  EXPECT_EQ(shaped(), 0);
  paint(r, 1400, 400);
  EXPECT_EQ(shaped(), static_cast<int>(keywords.size()));
}

TEST_F(ScenePainterTest, TheElementPassNeverHoldsOverlays) {
  const Element r = solidRect(20, 20, 100, 100);
  PaintRequest plain;
  plain.elements = ElementList({r});
  PaintRequest busy = plain;
  busy.selectedIds = {"r1"};
  busy.errorIds = {"r1"};
  busy.highlightId = "r1";
  busy.marquee = Bounds{0, 0, 200, 200};
  const auto elementsOnly = [](const PaintRequest& request) {
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    PaintScope scope;
    scope.overlays = false;
    paintScene(painter, request, scope);
    return image;
  };
  EXPECT_EQ(elementsOnly(plain), elementsOnly(busy));
  EXPECT_NE(paint(plain), paint(busy));
}

// Runs the event loop until `done` or a few seconds have passed.
template <typename Done>
void processEventsUntil(Done done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST_F(ScenePainterTest, ImagePlaceholderUntilDecodedThenThePicture) {
  const std::string src = test::solidPngDataUrl(QColor(0, 200, 0), 8, 8);
  const Element image = elementFromJson(R"({"id":"i","type":"image","x":20,"y":20,"width":100,"height":80,"src":")" +
                                        src + R"("})");
  int loads = 0;
  PaintRequest r;
  r.elements = ElementList({image});
  r.onImageLoad = std::make_shared<const std::function<void()>>([&] { ++loads; });
  ASSERT_FALSE(ImageCache::instance().stateOf(src));
  QImage first = paint(r);
  EXPECT_EQ(first.pixel(70, 60), QColor("#f1f1f5").rgb());
  // The 1-unit outline is centred on the box's edge: half of pixel column 19.
  const QRgb edge = qUnpremultiply(first.pixel(19, 60));
  EXPECT_NEAR(qRed(edge), 0xc9, 1);
  EXPECT_NEAR(qBlue(edge), 0xd6, 1);
  EXPECT_NEAR(qAlpha(first.pixel(19, 60)), 128, 2);
  paint(r);  // asking again does not make a second call
  processEventsUntil([&] { return loads > 0; });
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(paint(r).pixel(70, 60), qRgb(0, 200, 0));
  QCoreApplication::processEvents();
  EXPECT_EQ(loads, 1);  // once only
}

// Two views painting the same picture are both told when it arrives; a view
// gone before that is not called at all.
TEST_F(ScenePainterTest, EveryLiveRequesterIsToldWhenAPictureArrives) {
  const std::string src = test::solidPngDataUrl(QColor(200, 0, 0), 600, 600);
  const Element image = elementFromJson(R"({"id":"i","type":"image","x":20,"y":20,"width":100,"height":80,"src":")" +
                                        src + R"("})");
  int mainView = 0;
  int presentation = 0;
  auto gone = std::make_unique<int>(0);
  PaintRequest r;
  r.elements = ElementList({image});
  r.onImageLoad = std::make_shared<const std::function<void()>>([&] { ++mainView; });
  PaintRequest other = r;
  other.onImageLoad = std::make_shared<const std::function<void()>>([&] { ++presentation; });
  PaintRequest closing = r;
  int* goneCount = gone.get();
  closing.onImageLoad = std::make_shared<const std::function<void()>>([goneCount] { ++*goneCount; });
  {
    // Every worker is kept busy until all three have asked, so the picture
    // cannot arrive before the last of them (one that asks after it has
    // arrived simply gets it, and is never told).
    QThreadPool& pool = *QThreadPool::globalInstance();
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    for (int i = 0; i < pool.maxThreadCount(); ++i) {
      pool.start([&] {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return open; });
      });
    }
    paint(r);
    paint(other);
    paint(closing);
    // The closing view goes away (with what its listener points at) before decoding ends.
    closing.onImageLoad.reset();
    gone.reset();
    {
      std::lock_guard lock(mutex);
      open = true;
    }
    released.notify_all();
    pool.waitForDone();
  }
  processEventsUntil([&] { return mainView > 0 && presentation > 0; });
  QCoreApplication::processEvents();
  EXPECT_EQ(mainView, 1);
  EXPECT_EQ(presentation, 1);
}

TEST(ImageCacheTest, DecodedPicturesStayWithinTheBudget) {
  test::ensurePaintApp();
  // Room for two 100 x 100 pictures (40,000 bytes each), not three.
  ImageCache cache(100'000);
  std::vector<std::string> sources;
  for (int i = 0; i < 3; ++i) sources.push_back(test::solidPngDataUrl(QColor(i * 50, 0, 0), 100, 100));
  for (const std::string& src : sources) {
    cache.finishDecoding(std::span<const std::string>(&src, 1));
    EXPECT_LE(cache.bytes(), 100'000u);
  }
  // The least recently used went; the newest is there.
  EXPECT_FALSE(cache.stateOf(sources[0]));
  EXPECT_EQ(cache.stateOf(sources[2]), ImageCache::State::Usable);
  // A dropped picture decodes again when it is next asked for.
  EXPECT_FALSE(cache.imageFor(sources[0], nullptr));
  cache.finishDecoding(std::span<const std::string>(&sources[0], 1));
  EXPECT_TRUE(cache.imageFor(sources[0], nullptr));
}

TEST(ImageCacheTest, AStoreGoingAwayWaitsForTheDecodesItStarted) {
  test::ensurePaintApp();
  std::vector<std::string> sources;
  for (int i = 0; i < 12; ++i) sources.push_back(test::solidPngDataUrl(QColor(0, i * 20, 0), 300, 300));
  for (int round = 0; round < 4; ++round) {
    ImageCache cache(std::size_t{1} << 30);
    for (const std::string& src : sources) EXPECT_FALSE(cache.imageFor(src, nullptr));
    // Destroyed with decodes still queued and running on the pool.
  }
}

TEST_F(ScenePainterTest, UndecodablePictureStaysAPlaceholder) {
  const std::string src = "data:image/png;base64,bm90IGEgcGljdHVyZQ==";
  const Element image = elementFromJson(R"({"id":"i","type":"image","x":20,"y":20,"width":100,"height":80,"src":")" +
                                        src + R"("})");
  ImageCache::instance().finishDecoding(std::vector<std::string>{src});
  EXPECT_EQ(ImageCache::instance().stateOf(src), ImageCache::State::Unusable);
  EXPECT_EQ(paint({image}).pixel(70, 60), QColor("#f1f1f5").rgb());
  EXPECT_EQ(paint({image.without(Field::Src)}).pixel(70, 60), QColor("#f1f1f5").rgb());
}

// Freehand strokes.
Element stroke(std::string extra) {
  return elementFromJson(R"({"id":"d","type":"draw","x":50,"y":100,"width":0,"height":0,"strokeColor":"#000000",)"
                         R"("strokeWidth":2,"roughness":1,"seed":9)" + extra + "}");
}

TEST_F(ScenePainterTest, MouseStrokeHasAnEvenWidthOfFourAndAHalfStrokeWidths) {
  std::string points = "[";
  std::string pressures = "[";
  for (int i = 0; i <= 60; ++i) {
    points += (i ? "," : "") + std::string("[") + std::to_string(i * 5) + ",0]";
    pressures += (i ? "," : "") + std::string("0.5");
  }
  const Element e = stroke(R"(,"points":)" + points + R"(],"pressures":)" + pressures + "]");
  const QImage image = paint({e});
  // 9 units wide about y = 100.
  for (int x : {100, 200, 300}) {
    EXPECT_EQ(qAlpha(image.pixel(x, 100)), 255) << x;
    EXPECT_EQ(qAlpha(image.pixel(x, 97)), 255) << x;
    EXPECT_EQ(qAlpha(image.pixel(x, 103)), 255) << x;
    EXPECT_EQ(qAlpha(image.pixel(x, 94)), 0) << x;
    EXPECT_EQ(qAlpha(image.pixel(x, 106)), 0) << x;
  }
  EXPECT_EQ(freehandOutline(e).fillRule(), Qt::WindingFill);
  EXPECT_TRUE(freehandOutline(stroke("")).isEmpty());
}

std::string loopPoints(double gap) {
  // A circle of radius 100 about (100, 100) relative, from angle 0 round to
  // where the chord to the start is `gap` long.
  const double end = 2 * std::numbers::pi - 2 * std::asin(gap / 200);
  std::string pts = "[";
  const int n = 80;
  for (int i = 0; i <= n; ++i) {
    const double a = end * i / n;
    pts += (i ? "," : "") + std::string("[") + std::to_string(100 * std::cos(a) - 100) + "," +
           std::to_string(100 * std::sin(a)) + "]";
  }
  return pts + "]";
}

TEST_F(ScenePainterTest, ClosedFilledStrokeGetsASketchedInsideFill) {
  // Start at (50, 100): the circle's centre is at (-50 + 50, 100) = (0, 100)... shift it in view.
  const Element closed = stroke(R"(,"x":250,"backgroundColor":"#a5d8ff","fillStyle":"hachure","points":)" +
                                loopPoints(10));
  const QImage image = paint({closed});
  // Inside the loop (centre (150, 100)), away from the body: hatch lines.
  const int inside = paintedPixels(image, 110, 60, 190, 140);
  EXPECT_GT(inside, 200);
  // Ends 60 apart: over max(16, 50), no fill.
  const Element open = stroke(R"(,"x":250,"backgroundColor":"#a5d8ff","fillStyle":"hachure","points":)" +
                              loopPoints(60));
  EXPECT_EQ(paintedPixels(paint({open}), 110, 60, 190, 140), 0);
  // Closed but without a fill colour: no fill.
  EXPECT_EQ(paintedPixels(paint({closed.with(Field::BackgroundColor, Json("transparent"))}), 110, 60, 190, 140), 0);
  // The fill has no sketched outline: only the body's ink lies on the ring,
  // so the stroke's own colour is the only dark ink.
  EXPECT_EQ(paint({closed.with(Field::Roughness, Json(2))}), paint({closed.with(Field::Roughness, Json(1))}));
}

TEST_F(ScenePainterTest, ThinScribbleIsNotFilled) {
  const Element zigzag = stroke(
      R"(,"backgroundColor":"#ff0000","fillStyle":"solid","points":[[0,0],[200,150],[200,0],[0,150],[0,4]])");
  const QImage image = paint({zigzag});
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 50) ++red;
  EXPECT_EQ(red, 0);
}

}  // namespace
}  // namespace plenk
