// The minimap: how it lays the world into its surface, what it draws, and
// how pressing and dragging on it centres the camera.

#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../shell/WidgetsApp.h"
#include "../../theme/TestTheme.h"
#include "editor/canvas/Minimap.h"
#include "editor/model/SceneIndex.h"
#include "editor/model/SceneStore.h"
#include "editor/render/DarkFilter.h"
#include "platform/json/JsonReader.h"

namespace plenk {
namespace {

Element element(const std::string& json) {
  auto parsed = parseJson(json);
  EXPECT_TRUE(parsed.ok()) << json;
  return Element(parsed.ok() ? *parsed : Json());
}

Element rect(const std::string& id, double x, double y, double w, double h, const std::string& fill = "transparent") {
  return element(R"({"id":")" + id + R"(","type":"rectangle","x":)" + std::to_string(x) + R"(,"y":)" +
                 std::to_string(y) + R"(,"width":)" + std::to_string(w) + R"(,"height":)" + std::to_string(h) +
                 R"(,"backgroundColor":")" + fill + R"("})");
}

TEST(MinimapMapping, FitsTheVisibleAreaAndEveryElementGrownAndCentred) {
  struct Case {
    const char* name;
    std::vector<Element> elements;
    Camera camera;
    double minX, minY, maxX, maxY;
  };
  const Case cases[] = {
      {"empty scene: the visible area only", {}, {0, 0, 1}, -40, -40, 840, 640},
      {"zoomed in: a smaller area", {}, {100, 50, 2}, 60, 10, 540, 390},
      {"one element far away", {rect("far", 5000, 4000, 100, 100)}, {0, 0, 1}, -40, -40, 5140, 4140},
      {"broken numbers are left out",
       {element(R"({"id":"x","type":"rectangle","x":1e400,"y":0,"width":10,"height":10})")},
       {0, 0, 1}, -40, -40, 840, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MinimapMapping m = minimapMapping(ElementList(c.elements), c.camera, 800, 600);
    ASSERT_TRUE(m.usable());
    EXPECT_DOUBLE_EQ(m.minX, c.minX);
    EXPECT_DOUBLE_EQ(m.minY, c.minY);
    EXPECT_DOUBLE_EQ(m.maxX, c.maxX);
    EXPECT_DOUBLE_EQ(m.maxY, c.maxY);
    // The whole world rectangle fits, centred in the 200 x 140 surface.
    const Point topLeft = m.toSurface({c.minX, c.minY});
    const Point bottomRight = m.toSurface({c.maxX, c.maxY});
    EXPECT_NEAR(topLeft.x + bottomRight.x, 200, 1e-9);
    EXPECT_NEAR(topLeft.y + bottomRight.y, 140, 1e-9);
    EXPECT_TRUE(std::abs(bottomRight.x - topLeft.x - 200) < 1e-9 || std::abs(bottomRight.y - topLeft.y - 140) < 1e-9);
    const Point back = m.toWorld(m.toSurface({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-9);
    EXPECT_NEAR(back.y, 456, 1e-9);
  }
}

class MinimapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::widgetsApp();
    map = std::make_unique<Minimap>(store, theme.store);
    map->setAreaSize(800, 600);
  }
  QColor surfaceAt(Point world) const {
    const Point p = map->mapping().toSurface(world);
    const QImage& s = map->surface();
    return s.pixelColor(static_cast<int>(p.x * s.devicePixelRatio()), static_cast<int>(p.y * s.devicePixelRatio()));
  }
  void send(QEvent::Type type, Point surface, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF at(surface.x + kMinimapPadding, surface.y + kMinimapPadding);
    QMouseEvent event(type, at, map->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(map.get(), &event);
  }

  SceneStore store;
  testing::TestTheme theme;
  std::unique_ptr<Minimap> map;
};

TEST_F(MinimapTest, HasAFixedSizeAndDrawsElementsAsPlainRectangles) {
  EXPECT_EQ(map->size(), QSize(208, 148));
  store.setCamera(Camera{-2000, -2000, 1});  // the visible area apart from the elements
  store.setElements(ElementList({rect("a", 100, 100, 300, 200, "#a5d8ff"),
                                 element(R"({"id":"l","type":"line","x":500,"y":300,"points":[[0,0],[200,100]]})")}));
  EXPECT_EQ(surfaceAt({250, 200}).rgb(), QColor("#a5d8ff").rgb());
  // A line shows as a grey box over its bounds.
  EXPECT_EQ(surfaceAt({600, 350}).rgb(), QColor("#c9c9d6").rgb());
  // The rest is clear; the visible area is tinted and outlined.
  EXPECT_EQ(surfaceAt({-20, -20}).alpha(), 0);
  EXPECT_GT(surfaceAt({-1500, -1500}).alpha(), 0);
  EXPECT_LT(surfaceAt({-1500, -1500}).alpha(), 40);
  const QColor edge = surfaceAt({-2000, -1700});
  EXPECT_GT(edge.alpha(), 100);
  EXPECT_NEAR(edge.blue(), 219, 20);
}

TEST_F(MinimapTest, FollowsTheStoreAndTheAreaSize) {
  const MinimapMapping before = map->mapping();
  store.addElement(rect("far", 3000, 2000, 100, 100));
  EXPECT_DOUBLE_EQ(map->mapping().maxX, 3140);
  EXPECT_LT(map->mapping().k, before.k);
  store.setCamera(Camera{-500, 0, 1});
  EXPECT_DOUBLE_EQ(map->mapping().minX, -540);
  map->setAreaSize(5000, 600);
  EXPECT_DOUBLE_EQ(map->mapping().maxX, 4540);
  // Gone: the store can change without it.
  map.reset();
  store.addElement(rect("b", 0, 0, 10, 10));
}

// A large scene's boxes are carried over from the last list by record after
// an edit, and a document read elsewhere brings its measured boxes: either
// way the overview is the one a fresh measurement gives.
TEST_F(MinimapTest, KeepsTheBoxesOfUnchangedRecordsAcrossEdits) {
  std::vector<Element> many;
  for (int i = 0; i < 1500; ++i) many.push_back(rect("r" + std::to_string(i), (i % 50) * 40, (i / 50) * 40, 30, 30));
  store.setElements(ElementList(many));
  const auto expectFresh = [&](const char* step) {
    const MinimapMapping fresh = minimapMapping(store.state().elements, store.state().camera, 800, 600);
    EXPECT_DOUBLE_EQ(map->mapping().minX, fresh.minX) << step;
    EXPECT_DOUBLE_EQ(map->mapping().maxX, fresh.maxX) << step;
    EXPECT_DOUBLE_EQ(map->mapping().maxY, fresh.maxY) << step;
  };
  expectFresh("set");
  many[1499] = rect("r1499", 5000, 3000, 30, 30);
  store.setElements(ElementList(many));
  expectFresh("moved");
  many.pop_back();
  store.setElements(ElementList(many));
  expectFresh("removed");
  const ElementList read({rect("a", -900, -900, 10, 10), rect("b", 4000, 100, 10, 10)});
  SceneIndex::prepare(read);
  store.setElements(read);
  expectFresh("read");
}

TEST_F(MinimapTest, PressAndPrimaryDragCentreTheCameraWithoutAnUndoStep) {
  store.setElements(ElementList({rect("a", 2000, 1500, 100, 100)}));
  store.setCamera(Camera{0, 0, 2});
  const std::size_t steps = store.state().past.size();

  const MinimapMapping m = map->mapping();
  const Point target = m.toWorld({150, 100});
  send(QEvent::MouseButtonPress, {150, 100}, Qt::RightButton, Qt::RightButton);
  // Centred: the area is 800 x 600 pixels, 400 x 300 units at zoom 2.
  EXPECT_NEAR(store.state().camera.x, target.x - 200, 1e-9);
  EXPECT_NEAR(store.state().camera.y, target.y - 150, 1e-9);
  EXPECT_EQ(store.state().camera.zoom, 2);
  EXPECT_EQ(store.state().past.size(), steps);

  // Moving with another button than the primary alone does nothing.
  const Camera held = store.state().camera;
  send(QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::RightButton);
  EXPECT_EQ(store.state().camera, held);
  send(QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(store.state().camera, held);

  // Dragging with the primary button keeps centring, with the latest redraw's values.
  const Point next = map->mapping().toWorld({20, 20});
  send(QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::LeftButton);
  EXPECT_NEAR(store.state().camera.x, next.x - 200, 1e-9);
  EXPECT_NEAR(store.state().camera.y, next.y - 150, 1e-9);
}

TEST_F(MinimapTest, DarkThemeShowsTheSurfaceThroughTheFilterOnADarkPanel) {
  store.setElements(ElementList({rect("a", 0, 0, 800, 600, "#ffffff")}));
  theme.show(ThemeName::dark);
  const QImage shot = map->grab().toImage();
  const double dpr = shot.devicePixelRatio();
  const Point inside = map->mapping().toSurface({400, 300});
  const QColor shown = shot.pixelColor(static_cast<int>((inside.x + kMinimapPadding) * dpr),
                                       static_cast<int>((inside.y + kMinimapPadding) * dpr));
  // White under the faint visible-area tint, filtered: near-black.
  EXPECT_LT(shown.red(), 40);
  EXPECT_EQ(shown.rgb(), darkFiltered(map->surface().pixelColor(static_cast<int>(inside.x * dpr),
                                                                static_cast<int>(inside.y * dpr)))
                             .rgb());
  // The panel's padding in the dark panel colour.
  EXPECT_EQ(shot.pixelColor(static_cast<int>(100 * dpr), static_cast<int>(2 * dpr)).rgb(), QColor("#1e1e24").rgb());
}

}  // namespace
}  // namespace plenk
