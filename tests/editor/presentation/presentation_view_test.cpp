/*
 * Drives the viewing window as the bus sees it. PresentationView announces ready when made and
 * when it hears hello, and announces ended when destroyed. Until a scene arrives it shows a
 * waiting header. It resolves picture markers from what earlier scenes carried, fits the
 * presenter's 1200 x 800 area into its own 1920 x 1080, takes the presenter's theme, and glides
 * the presenter's pointer towards where it points. The test plays the presenter by emitting scene
 * and cursor events and draining the bus after each one.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <memory>

#include "support/ElementBuilders.h"
#include "PresentationApp.h"
#include "editor/canvas/CanvasPicture.h"
#include "editor/presentation/PresentationView.h"

namespace plenk {
namespace {

using testing::drain;
using test::record;

const std::string kPicture = "data:image/png;base64,AAAA";

// A presentation view of 1920 x 1080 on the bus, and the presenter's side
// played by the test.
class PresentationViewTest : public ::testing::Test {
 protected:
  // The listeners exist before the view is made, so its first ready is counted; the size matches
  // the fit numbers used in the tests below.
  PresentationViewTest() {
    testing::widgetsApp();
    readies_ = bus.listen(kEventPresentationReady, [this](const Json&) { ++readies; });
    closes_ = bus.listen(kEventPresentationEnded, [this](const Json&) { ++closes; });
    view = std::make_unique<PresentationView>(&bus, ThemeName::light);
    view->resize(1920, 1080);
    view->show();
    drain(bus);
  }

  // The presenter's canvas is 1200 x 800 at the default camera, which fits this window at 1.35
  // with 150 pixel margins.
  PresentationScene presenter(ElementList elements = {}) const {
    PresentationScene s;
    s.elements = std::move(elements);
    s.viewportW = 1200;
    s.viewportH = 800;
    s.title = "Flow";
    s.diagramType = "flowchart";
    s.theme = "light";
    return s;
  }
  // Sends a scene the way the link does, as a payload plus an attachment.
  void send(const PresentationScene& s) {
    bus.emitEvent(kEventPresentationScene, scenePayload(s), sceneAttachment(s));
    drain(bus);
  }
  void point(double x, double y, bool visible) {
    bus.emitEvent(kEventPresentationCursor, cursorPayload({x, y, visible}));
    drain(bus);
  }
  // Sends only a key press straight to the view, with no release.
  void key(int k, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(view.get(), &press);
  }

  EventBus bus;
  int readies = 0;
  int closes = 0;
  Subscription readies_, closes_;
  std::unique_ptr<PresentationView> view;
};

TEST_F(PresentationViewTest, AnnouncesItselfAndAnswersHello) {
  EXPECT_EQ(readies, 1);
  bus.emitEvent(kEventPresentationHello);
  drain(bus);
  EXPECT_EQ(readies, 2);
  // Destroying the view must emit ended, which the drain then delivers.
  view.reset();
  drain(bus);
  EXPECT_EQ(closes, 1) << "the view says when it goes";
}

TEST_F(PresentationViewTest, WaitsThenShowsTitleAndKind) {
  EXPECT_EQ(view->scene(), nullptr);
  EXPECT_EQ(view->headerTitle(), "Waiting for the presenter…");
  EXPECT_EQ(view->headerKind(), "");
  send(presenter());
  ASSERT_NE(view->scene(), nullptr);
  EXPECT_EQ(view->headerTitle(), "Flow");
  EXPECT_EQ(view->headerKind(), "Flow Chart");
}

// The marker on p resolves to the picture sent before under that id. q never had a picture, so its
// src is removed.
TEST_F(PresentationViewTest, MarkedPicturesShowWhatCameBefore) {
  const Element picture = record("p", "image", {{"src", Json(kPicture)}});
  send(presenter(ElementList({picture})));
  const Element marked = picture.with(Field::Src, Json(kCachedImageMarker));
  send(presenter(ElementList({marked, record("q", "image", {{"src", Json(kCachedImageMarker)}})})));
  const ElementList& shown = view->scene()->elements;
  EXPECT_EQ(shown.find("p")->get(Field::Src).asString(), kPicture);
  EXPECT_FALSE(shown.find("q")->has(Field::Src)) << "nothing remembered: the placeholder";
  const Element first = *shown.find("p");
  // Sending the same marked record again must give back the very record resolved the first time.
  send(presenter(ElementList({marked})));
  EXPECT_TRUE(view->scene()->elements.find("p")->sameAs(first)) << "the same marked record resolves to one record";
}

// When the resolved pictures match the presenter's own list, the view shows that list itself.
TEST_F(PresentationViewTest, ThePresentersOwnListIsShownWhenThePicturesAgree) {
  const ElementList own({record("p", "image", {{"src", Json(kPicture)}}), record("r", "rectangle")});
  PresentationScene first = presenter(own);
  first.presenterElements = own;
  send(first);
  PresentationScene second = presenter(ElementList({own[0].with(Field::Src, Json(kCachedImageMarker)), own[1]}));
  second.presenterElements = own;
  send(second);
  EXPECT_TRUE(view->scene()->elements.sameAs(own));
  // Another picture than the one remembered under that id: resolved apart.
  const ElementList changed({own[0].with(Field::Src, Json("data:image/png;base64,CCCC")), own[1]});
  // The presenter's p now holds another picture than the one the view remembers under p, so the
  // view keeps its own resolution and does not take the list.
  PresentationScene third = presenter(ElementList({changed[0].with(Field::Src, Json(kCachedImageMarker)), own[1]}));
  third.presenterElements = changed;
  send(third);
  EXPECT_FALSE(view->scene()->elements.sameAs(changed));
  EXPECT_EQ(view->scene()->elements.find("p")->get(Field::Src).asString(), kPicture);
}

// The square is 550 to 650 by 350 to 450, centred on the presenter's (600, 400). It should land on
// (960, 540) at 135 pixels wide, so it reaches 67.5 pixels from the centre: 60 is inside and 75 is
// beyond.
TEST_F(PresentationViewTest, PaintsThePresentersAreaFittedToTheWindow) {
  // A black square in the middle of the presenter's canvas lands in the
  // middle of this window, 1.35 times as large.
  const Element square = record("s", "rectangle",
                                {{"x", 550}, {"y", 350}, {"width", 100}, {"height", 100}, {"strokeColor", "#000000"},
                                 {"backgroundColor", "#000000"}, {"fillStyle", "solid"}, {"roughness", 0}});
  send(presenter(ElementList({square})));
  view->renderFrameNow();
  view->surface().settle();
  const QImage& picture = view->surface().picture();
  EXPECT_EQ(picture.size(), QSize(1920, 1080));
  EXPECT_EQ(picture.pixelColor(960, 540), QColor(0, 0, 0));
  EXPECT_EQ(picture.pixelColor(960 + 60, 540).alpha(), 255) << "inside the scaled square";
  EXPECT_EQ(picture.pixelColor(960 + 75, 540).alpha(), 0) << "beyond it";
}

// After a dark scene, the view's own theme setting does not override the presenter's.
TEST_F(PresentationViewTest, TheDarkSceneTurnsTheWindowDark) {
  PresentationScene dark = presenter();
  dark.theme = "dark";
  send(dark);
  EXPECT_EQ(view->theme(), ThemeName::dark);
  view->setOwnTheme(ThemeName::light);
  EXPECT_EQ(view->theme(), ThemeName::dark) << "the presenter's theme wins";
}

TEST_F(PresentationViewTest, PresenterPointerAppearsGlidesAndHides) {
  point(600, 400, true);
  // A pointer that arrives before any scene is not shown until a scene lets it be mapped.
  EXPECT_FALSE(view->arrowShownAt()) << "no scene yet";
  send(presenter());
  ASSERT_TRUE(view->arrowShownAt());
  EXPECT_EQ(*view->arrowShownAt(), QPointF(960, 540));
  // The target moves 100 canvas units, which is 135 pixels, to 1095. One glide step covers 0.4 of
  // the gap, giving 960 + 54.
  point(700, 400, true);
  view->glideStep();
  EXPECT_NEAR(view->arrowShownAt()->x(), 960 + 0.4 * 135, 1e-9);
  // After 40 more steps the arrow sits exactly on the target.
  for (int i = 0; i < 40; ++i) view->glideStep();
  EXPECT_EQ(*view->arrowShownAt(), QPointF(1095, 540));
  point(700, 400, false);
  EXPECT_FALSE(view->arrowShownAt());
  // After being hidden, the arrow reappears at once at the mapped (150, 0) instead of gliding
  // there.
  point(0, 0, true);
  ASSERT_TRUE(view->arrowShownAt());
  EXPECT_EQ(*view->arrowShownAt(), QPointF(150, 0)) << "back at once where it now is";
}

// Escape only leaves full screen, F enters it, and F11 toggles both ways; the button text follows
// each change.
TEST_F(PresentationViewTest, FullScreenKeysAndButton) {
  EXPECT_EQ(view->fullScreenButtonText(), "Full screen");
  key(Qt::Key_Escape);
  EXPECT_FALSE(view->isFullScreen()) << "Escape outside full screen does nothing";
  key(Qt::Key_F, "f");
  EXPECT_TRUE(view->isFullScreen());
  EXPECT_EQ(view->fullScreenButtonText(), "Exit full screen");
  key(Qt::Key_Escape);
  EXPECT_FALSE(view->isFullScreen());
  EXPECT_EQ(view->fullScreenButtonText(), "Full screen");
  key(Qt::Key_F11);
  EXPECT_TRUE(view->isFullScreen());
  key(Qt::Key_F11);
  EXPECT_FALSE(view->isFullScreen());
}

}  // namespace
}  // namespace plenk
