// The canvas widget only translates Qt's events for the controller and shows
// the surface's frames: these tests drive it with real Qt events.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWheelEvent>
#include <functional>

#include "../../shell/WidgetsApp.h"
#include "../../theme/TestTheme.h"
#include "editor/canvas/CanvasArea.h"
#include "editor/canvas/CanvasWidget.h"
#include "editor/model/SceneStore.h"

namespace plenk {
namespace {

// Holds a store, a theme and a CanvasArea shown at 800 × 600; events go to the area's canvas
// widget through sendEvent, so each one is handled before the call returns.
class CanvasWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::widgetsApp();
    area_ = std::make_unique<CanvasArea>(store_, theme_.store);
    area_->resize(800, 600);
    area_->show();
    QApplication::processEvents();
  }

  CanvasWidget& canvas() { return *area_->canvas(); }

  // The global position is mapped from the canvas so the local and global points agree.
  void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, canvas().mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(&canvas(), &event);
  }

  // A press, four evenly spaced moves ending on the target with the left button held, then a
  // release.
  void drag(QPointF from, QPointF to) {
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 4; ++i) mouse(QEvent::MouseMove, from + (to - from) * (i / 4.0), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }

  void tablet(QEvent::Type type, QPointF at, double pressure, Qt::MouseButtons held) {
    // Tablet moves carry no button of their own; press and release carry the left button, and the
    // held buttons are passed separately.
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent event(type, QPointingDevice::primaryPointingDevice(), at, canvas().mapToGlobal(at), pressure, 0, 0,
                       0, 0, 0, Qt::NoModifier, button, held);
    QApplication::sendEvent(&canvas(), &event);
  }

  SceneStore store_;
  testing::TestTheme theme_;
  // Declared after the store and the theme, so the area, built from them, is destroyed before
  // either.
  std::unique_ptr<CanvasArea> area_;
};

TEST_F(CanvasWidgetTest, MouseDragsDrawAShapeAndMoveIt) {
  store_.setTool(Tool::Rectangle);
  drag({100, 100}, {300, 220});
  ASSERT_EQ(store_.state().elements.size(), 1u);
  const Element rect = store_.state().elements[0];
  EXPECT_EQ(rect.type(), "rectangle");
  const Camera c = store_.state().camera;
  // 200 screen pixels become 200 / zoom scene units.
  EXPECT_NEAR(rect.width(), 200 / c.zoom, 1e-6);
  // After one shape is drawn the tool drops back to Select.
  EXPECT_EQ(store_.state().tool, Tool::Select);
  // Dragging its top edge, away from the handles, moves it.
  drag({150, 100}, {200, 140});
  // The second drag moves the shape by (50, 40) screen pixels, that is (50, 40) / zoom in scene
  // units.
  EXPECT_NEAR(store_.state().elements[0].x(), rect.x() + 50 / c.zoom, 1e-6);
  EXPECT_NEAR(store_.state().elements[0].y(), rect.y() + 40 / c.zoom, 1e-6);
}

TEST_F(CanvasWidgetTest, ADoubleClickOnAShapeOpensItsEditorAfterOneUndoStep) {
  store_.setTool(Tool::Rectangle);
  drag({100, 100}, {300, 220});
  store_.clearSelection();
  const std::size_t steps = store_.state().past.size();
  const QPointF edge(150, 100);
  // A press and release first, then the double-click, as Qt delivers them for a real double-click.
  mouse(QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, edge, Qt::LeftButton, Qt::NoButton);
  mouse(QEvent::MouseButtonDblClick, edge, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, edge, Qt::LeftButton, Qt::NoButton);
  // Opening the editor adds exactly one undo step.
  EXPECT_EQ(store_.state().past.size(), steps + 1);
  ASSERT_TRUE(store_.state().editingId);
  EXPECT_EQ(*store_.state().editingId, store_.state().elements[0].id());
}

TEST_F(CanvasWidgetTest, APenStrokeKeepsItsPressures) {
  store_.setTool(Tool::Draw);
  tablet(QEvent::TabletPress, {100, 100}, 0.2, Qt::LeftButton);
  tablet(QEvent::TabletMove, {120, 110}, 0.6, Qt::LeftButton);
  tablet(QEvent::TabletMove, {140, 130}, 0.9, Qt::LeftButton);
  // The release has pressure 0; only the first three samples are checked.
  tablet(QEvent::TabletRelease, {140, 130}, 0, Qt::NoButton);
  ASSERT_EQ(store_.state().elements.size(), 1u);
  const std::vector<double> pressures = store_.state().elements[0].pressures();
  ASSERT_GE(pressures.size(), 3u);
  EXPECT_NEAR(pressures[0], 0.2, 1e-6);
  EXPECT_NEAR(pressures[1], 0.6, 1e-6);
  EXPECT_NEAR(pressures[2], 0.9, 1e-6);
  // Unlike shapes, a pen stroke leaves the Draw tool active.
  EXPECT_EQ(store_.state().tool, Tool::Draw);
}

TEST_F(CanvasWidgetTest, CtrlWheelZoomsAboutThePointerAndTheWheelPans) {
  const Camera before = store_.state().camera;
  const QPointF at(200, 150);
  QWheelEvent zoom(at, canvas().mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(&canvas(), &zoom);
  const Camera zoomed = store_.state().camera;
  // A wheel delta of 120 multiplies zoom by exp(0.0015 × 100), about 1.16.
  EXPECT_NEAR(zoomed.zoom, before.zoom * std::exp(0.0015 * 100), 1e-9);
  // The scene point under the pointer is the same before and after the zoom.
  const Point under = screenToScene(before, at.x(), at.y());
  const Point still = screenToScene(zoomed, at.x(), at.y());
  EXPECT_NEAR(under.x, still.x, 1e-9);
  EXPECT_NEAR(under.y, still.y, 1e-9);
  QWheelEvent pan(at, canvas().mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
  QApplication::sendEvent(&canvas(), &pan);
  // A plain wheel step of −120 pans y by 100 / zoom, and neither zooming nor panning records an
  // undo step.
  EXPECT_NEAR(store_.state().camera.y, zoomed.y + 100 / zoomed.zoom, 1e-9);
  EXPECT_EQ(store_.state().past.size(), 0u);
}

// Whatever takes the pointer or the keyboard mid-drag, the shape being drawn
// is finished as it was last dragged, and the release that comes late (or a
// move with the button still down) starts nothing new. A move with no button
// held does not drag on: the button went up somewhere before it.
TEST_F(CanvasWidgetTest, AnInterruptedDragEndsCleanly) {
  // A named way of breaking off a drag, run while the rectangle is half drawn.
  struct Interruption {
    const char* name;
    std::function<void()> interrupt;
  };
  const std::vector<Interruption> interruptions = {
      {"the focus leaves",
       [this] {
         QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
         QApplication::sendEvent(&canvas(), &out);
       }},
      {"the window is deactivated",
       [this] {
         QEvent deactivate(QEvent::WindowDeactivate);
         QApplication::sendEvent(area_.get(), &deactivate);
       }},
      {"the grab is lost",
       [this] {
         QEvent ungrab(QEvent::UngrabMouse);
         QApplication::sendEvent(&canvas(), &ungrab);
       }},
      {"a popup opens",
       [this] {
         auto* menu = new QMenu(&canvas());
         // WA_DeleteOnClose makes close delete the menu; the loop turn lets it show and take the
         // pointer first.
         menu->setAttribute(Qt::WA_DeleteOnClose);
         menu->addAction(QStringLiteral("Entry"));
         menu->popup(canvas().mapToGlobal(QPoint(400, 400)));
         QApplication::processEvents();
         menu->close();
       }},
      {"a move arrives with no button held",
       [this] { mouse(QEvent::MouseMove, {260, 200}, Qt::NoButton, Qt::NoButton); }},
  };
  for (const Interruption& c : interruptions) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty scene, the rectangle tool and an active window.
    store_.setElements(ElementList());
    store_.setTool(Tool::Rectangle);
    area_->activateWindow();
    QApplication::processEvents();
    mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, {200, 160}, Qt::NoButton, Qt::LeftButton);
    // The press at (100,100) and move to (200,160) put the controller in Create mode.
    ASSERT_EQ(canvas().controller().mode(), PointerMode::Create);
    c.interrupt();
    EXPECT_EQ(canvas().controller().mode(), PointerMode::Idle);
    ASSERT_EQ(store_.state().elements.size(), 1u);
    const Element shape = store_.state().elements[0];
    const double zoom = store_.state().camera.zoom;
    // The rectangle is kept at its last dragged width of 100 screen pixels.
    EXPECT_NEAR(shape.width(), 100 / zoom, 1e-6);
    // The rest of the lost gesture changes nothing.
    mouse(QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {300, 300}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(store_.state().elements.size(), 1u);
    EXPECT_EQ(store_.state().elements[0].x(), shape.x());
    EXPECT_EQ(store_.state().elements[0].width(), shape.width());
  }
}

TEST_F(CanvasWidgetTest, APenLiftedWithoutItsReleaseEndsTheStroke) {
  store_.setTool(Tool::Draw);
  tablet(QEvent::TabletPress, {100, 100}, 0.5, Qt::LeftButton);
  tablet(QEvent::TabletMove, {120, 110}, 0.5, Qt::LeftButton);
  // A move with zero pressure and no button ends the stroke and keeps it.
  tablet(QEvent::TabletMove, {140, 130}, 0, Qt::NoButton);
  EXPECT_EQ(canvas().controller().mode(), PointerMode::Idle);
  EXPECT_EQ(store_.state().elements.size(), 1u);
}

TEST_F(CanvasWidgetTest, TheDarkThemeShowsTheSurfaceThroughItsFilter) {
  const QImage light = canvas().grab().toImage();
  theme_.show(ThemeName::dark);
  const QImage dark = canvas().grab().toImage();
  // A spot of bare canvas (no dot there): white by day, near-black by night.
  const QPoint spot(5, 5);
  EXPECT_EQ(QColor(light.pixel(spot)), QColor("#ffffff"));
  EXPECT_LT(QColor(dark.pixel(spot)).lightness(), 40);
}

}  // namespace
}  // namespace plenk
