/*
 * Drives the presenter's side of a presentation. PresentationLink is given the bus and the scene,
 * workspace, theme and presentation stores, and the fixture records every scene, cursor and hello
 * that reaches the bus. The link says hello when it is made and sends nothing until a view emits
 * ready, which brings a full snapshot; from then on, broadcasts, file and theme changes send
 * scenes until the view ends. Pictures travel in full once and then as a marker, and bursts are
 * thinned. Each step is followed by drain, because delivery on the bus only happens while events
 * are processed.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "support/ElementBuilders.h"
#include "../theme/FakeSystemScheme.h"
#include "../workspace/WorkspaceFixture.h"
#include "PresentationApp.h"
#include "editor/feedback/NoticeStore.h"
#include "editor/model/SceneStore.h"
#include "editor/presentation/PresentationLink.h"
#include "editor/presentation/PresentationStore.h"
#include "editor/render/PaintRequest.h"
#include "editor/theme/ThemeStore.h"
#include "editor/workspace/WorkspaceStore.h"
#include "platform/storage/LocalStorage.h"

namespace plenk {
namespace {

using testing::drain;
using test::record;

// Two data URLs that differ only in content, so a changed picture can be told apart from the one
// already sent.
const std::string kPicture = "data:image/png;base64,AAAA";
const std::string kOtherPicture = "data:image/png;base64,BBBB";

// The presenter's window: its stores, the link, and what reached the bus.
class PresentationLinkTest : public ::testing::Test {
 protected:
  // The listeners are set up before the link is made, so the hello it sends when created is
  // counted.
  PresentationLinkTest() {
    testing::widgetsApp();
    scenes_ = bus.listenAttached(kEventPresentationScene, [this](const Json& payload, const std::any& attachment) {
      scenes.push_back(sceneFromEvent(payload, attachment));
    });
    cursors_ = bus.listen(kEventPresentationCursor, [this](const Json& payload) {
      cursors.push_back(cursorFromPayload(payload));
    });
    hellos_ = bus.listen(kEventPresentationHello, [this](const Json&) { ++hellos; });
    link = std::make_unique<PresentationLink>(&bus, presentation, scene, workspace, theme);
  }

  // Plays the part of a view coming up; drain lets the answering snapshot arrive before the test
  // looks.
  void viewAnnounces() {
    bus.emitEvent(kEventPresentationReady);
    drain(bus);
  }

  // Builds the paint request the canvas would report, from the store's current state at a fixed
  // 1200 x 800.
  PaintRequest painted() const {
    PaintRequest r;
    r.elements = scene.state().elements;
    r.camera = scene.state().camera;
    r.width = 1200;
    r.height = 800;
    r.selectedIds = scene.state().selectedIds;
    return r;
  }

  // at() throws for a scene index that never arrived; the found element is dereferenced, so the id
  // must be present.
  const Element& sentElement(std::size_t scene, const char* id) const { return *scenes.at(scene).elements.find(id); }

  // Members are built in this order, so the host, dialogs and scene exist before the workspace
  // store that takes them, and the storage and system scheme exist before the theme.
  EventBus bus;
  test::TempFolder folder;
  PendingOpen pending;
  HostCommands commands{pending};
  CommandBridge bridge{commands};
  WorkspaceHost host{&bridge};
  test::ScriptedDialogs dialogs;
  SceneStore scene;
  WorkspaceStore workspace{host, dialogs, scene};
  MemoryStorage storage;
  testing::FakeSystemScheme system;
  ThemeStore theme{storage, system};
  NoticeStore notices;
  // Given no host, as in the store test at the end of this file; here opening is driven by the
  // link's ready and ended handling.
  PresentationStore presentation{nullptr, notices};
  std::unique_ptr<PresentationLink> link;

  std::vector<PresentationScene> scenes;
  std::vector<PresenterCursor> cursors;
  int hellos = 0;
  // Declared last, these subscriptions are destroyed first, before the vectors and counter their
  // callbacks write to.
  Subscription scenes_, cursors_, hellos_;
};

// Before any ready, broadcasts of both scene and cursor must leave nothing on the bus, and the
// link must not count as presenting.
TEST_F(PresentationLinkTest, SaysHelloAndSendsNothingUntilAViewIsReady) {
  drain(bus);
  EXPECT_EQ(hellos, 1);
  scene.addElement(record("a", "rectangle"));
  link->broadcastScene(painted());
  link->broadcastCursor({1, 2, true});
  drain(bus);
  EXPECT_TRUE(scenes.empty());
  EXPECT_TRUE(cursors.empty());
  EXPECT_FALSE(link->presenting());
}

// The snapshot carries the store's own element list rather than a copy, the selection and
// viewport, the default title, the light theme and the freestyle kind.
TEST_F(PresentationLinkTest, ReadyBringsAFullSnapshotOfTheStores) {
  scene.addElement(record("a", "rectangle"));
  scene.select({"a"});
  scene.setViewport(1200, 800);
  viewAnnounces();
  EXPECT_TRUE(link->presenting());
  EXPECT_TRUE(presentation.open());
  ASSERT_EQ(scenes.size(), 1u);
  const PresentationScene& sent = scenes[0];
  EXPECT_TRUE(sent.elements.sameAs(scene.state().elements)) << "the store's own list is handed over";
  EXPECT_EQ(sent.selectedIds, std::vector<std::string>{"a"});
  EXPECT_EQ(sent.viewportW, 1200);
  EXPECT_EQ(sent.title, "Untitled diagram");
  EXPECT_EQ(sent.theme, "light");
  EXPECT_EQ(sent.diagramType, "freestyle");
  EXPECT_FALSE(sent.preview);
}

// Scene 0 comes from ready and carries the picture in full. Scenes 1 and 2 carry the marker and
// reuse one record, while the rectangle is the store's own record.
TEST_F(PresentationLinkTest, PicturesGoOnceThenAsTheMarker) {
  scene.addElement(record("p", "image", {{"src", Json(kPicture)}}));
  scene.addElement(record("r", "rectangle"));
  viewAnnounces();
  const auto srcOf = [&](std::size_t i) { return sentElement(i, "p").get(Field::Src).asString(); };
  link->broadcastScene(painted());
  drain(bus);
  link->broadcastScene(painted());
  drain(bus);
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(srcOf(0), kPicture);
  EXPECT_EQ(srcOf(1), kCachedImageMarker);
  EXPECT_TRUE(sentElement(1, "p").sameAs(sentElement(2, "p"))) << "an unchanged picture stays one record";
  EXPECT_TRUE(sentElement(1, "r").sameAs(*scene.state().elements.find("r")));
  EXPECT_TRUE(scenes[1].presenterElements.sameAs(scene.state().elements)) << "the presenter's own list rides along";

  // A new src is sent in full once (scene 3) and then as the marker again (scene 4).
  scene.updateElement("p", Json::object({{"src", Json(kOtherPicture)}}));
  link->broadcastScene(painted());
  drain(bus);
  link->broadcastScene(painted());
  drain(bus);
  EXPECT_EQ(srcOf(3), kOtherPicture);
  EXPECT_EQ(srcOf(4), kCachedImageMarker);

  // A view that comes again starts without pictures.
  bus.emitEvent(kEventPresentationEnded);
  viewAnnounces();
  EXPECT_EQ(srcOf(scenes.size() - 1), kOtherPicture);
}

// Twenty scenes and cursors are broadcast without draining, and only the first (x = 1) and the
// last (x = 20) of each reach the bus.
TEST_F(PresentationLinkTest, BurstsSendTheFirstAndTheLast) {
  scene.addElement(record("a", "rectangle", {{"x", 0}}));
  viewAnnounces();
  scenes.clear();
  for (int x = 1; x <= 20; ++x) {
    scene.updateElement("a", Json::object({{"x", x}}));
    link->broadcastScene(painted());
    link->broadcastCursor({double(x), 0, true});
  }
  drain(bus);
  ASSERT_EQ(scenes.size(), 2u) << "one on its way, one waiting, the rest replaced";
  EXPECT_EQ(sentElement(0, "a").x(), 1);
  EXPECT_EQ(sentElement(1, "a").x(), 20);
  ASSERT_EQ(cursors.size(), 2u);
  EXPECT_EQ(cursors.back(), (PresenterCursor{20, 0, true}));
}

TEST_F(PresentationLinkTest, OpeningAFileSendsItsTitleAtOnce) {
  viewAnnounces();
  // The title keeps only the last path part after either kind of slash and drops the extension,
  // whatever its letter case; no broadcast call is needed for the scene to be sent.
  workspace.setCurrentFile(std::string("C:\\work\\flows/Flow.PLENK"));
  drain(bus);
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1].title, "Flow");
  theme.setPref(ThemePref::dark);
  drain(bus);
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(scenes[2].theme, "dark");
}

// Ended must clear both the link's presenting flag and the store's open flag, and later broadcasts
// must send nothing.
TEST_F(PresentationLinkTest, ClosedStopsTheSending) {
  viewAnnounces();
  presentation.setOpen(true);
  bus.emitEvent(kEventPresentationEnded);
  drain(bus);
  EXPECT_FALSE(link->presenting());
  EXPECT_FALSE(presentation.open());
  scenes.clear();
  link->broadcastScene(painted());
  drain(bus);
  EXPECT_TRUE(scenes.empty());
}

TEST_F(PresentationLinkTest, FollowsThePointerOverTheCanvas) {
  // A window with a bar above and a panel left of the canvas.
  QWidget window;
  window.resize(400, 300);
  auto* canvas = new QWidget(&window);
  canvas->setGeometry(100, 50, 300, 250);
  window.show();
  link->trackPointer(&window, canvas);
  viewAnnounces();
  const auto send = [&](QEvent::Type type, QPointF at) {
    if (type == QEvent::Leave) {
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(window.windowHandle(), &leave);
    } else {
      QMouseEvent event(type, at, window.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(window.windowHandle(), &event);
    }
    drain(bus);
    return cursors.empty() ? PresenterCursor{} : cursors.back();
  };
  // The point (150, 100) in the window is (50, 50) on the canvas.
  EXPECT_EQ(send(QEvent::MouseMove, {150, 100}), (PresenterCursor{50, 50, true}));
  EXPECT_EQ(send(QEvent::MouseButtonPress, {160, 90}), (PresenterCursor{60, 40, true}));
  // At window x 50 the pointer is over the panel, so it maps to canvas x -50 and is sent as not
  // visible.
  EXPECT_EQ(send(QEvent::MouseMove, {50, 100}), (PresenterCursor{-50, 50, false})) << "over the panel";
  EXPECT_EQ(send(QEvent::MouseMove, {390, 290}), (PresenterCursor{290, 240, true}));
  // A leave keeps the last position (290, 240) and only marks the pointer as hidden.
  EXPECT_EQ(send(QEvent::Leave, {}), (PresenterCursor{290, 240, false})) << "gone where it was last";
}

// Without a host, toggling only posts a notice and the store stays closed.
TEST(PresentationStoreTest, WithoutTheHostTheButtonOnlyExplains) {
  testing::widgetsApp();
  NoticeStore notices;
  PresentationStore store(nullptr, notices);
  store.toggle();
  EXPECT_EQ(notices.message(), "Presentation view needs the desktop app.");
  EXPECT_FALSE(store.open());
}

}  // namespace
}  // namespace plenk
