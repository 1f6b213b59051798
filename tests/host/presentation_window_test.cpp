/*
 * Checks where the presentation window is placed and how it opens and closes through the host. The
 * placement table calls presentationPlacement directly. The fixture starts a whole Host, runs each
 * command through its bridge as the editor does, and counts close announcements with a listener on
 * kEventPresentationClosed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <memory>

#include "AppEnvironment.h"
#include "host/Host.h"
#include "host/HostWindow.h"
#include "host/PresentationWindow.h"

namespace plenk {
namespace {

[[maybe_unused]] ::testing::Environment* const guiApp =
    ::testing::AddGlobalTestEnvironment(new test::AppEnvironment<QApplication>);

// From the table: with the main window on the left screen, the right screen's centre (2040, 400)
// less half of 1152x720 gives (1464, 40). On a single screen the window goes right of the main
// window if it fits, else left of it (1300 - 1152 = 148), else flush with the screen's right edge
// (1400 - 1152 = 248).
TEST(PresentationPlacement, ASecondScreenElseBesideTheMainWindow) {
  const QSize size(1152, 720);
  const QRect left(0, 0, 1400, 900), right(1400, 0, 1280, 800);
  struct Case {
    const char* what;
    QRect main;
    QList<QRect> screens;
    QRect expected;
  };
  const Case cases[] = {
      {"main on the first: centred on the second", QRect(10, 10, 1280, 800), {left, right},
       QRect(QPoint(1464, 40), size)},
      {"main on the second: centred on the first", QRect(1420, 0, 1000, 700), {left, right},
       QRect(QPoint(124, 90), size)},
      {"one screen with room on the right", QRect(0, 0, 800, 600), {QRect(0, 0, 2560, 1440)},
       QRect(QPoint(800, 0), size)},
      {"one screen with room on the left", QRect(1300, 100, 800, 600), {QRect(0, 0, 2560, 1440)},
       QRect(QPoint(148, 100), size)},
      {"no room beside: at the screen's right edge", QRect(100, 50, 1280, 800), {left},
       QRect(QPoint(248, 50), size)},
      {"no screens known", QRect(0, 0, 100, 100), {}, QRect(QPoint(100, 0), size)},
  };
  for (const Case& c : cases) EXPECT_EQ(presentationPlacement(c.main, c.screens, size), c.expected) << c.what;
}

// A host whose pages are labels named after their window, counting the
// closed announcements.
class PresentationWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each page is a label showing its window's label, with "Page" added for its object name, so a
    // test can find the presentation page by name.
    host = std::make_unique<Host>(makeAppContext(), std::vector<std::filesystem::path>{}, [](const PageContext& c) {
      auto* page = new QLabel(c.windowLabel);
      page->setObjectName(c.windowLabel + "Page");
      return page;
    });
    closedEvents = host->events().listen(kEventPresentationClosed, [this](const Json&) { ++closed; });
    ASSERT_TRUE(host->start());
  }

  // Runs a command as the editor does, through the bridge, and waits for it.
  Result<Json> invoke(const std::string& name) {
    std::optional<Result<Json>> reply;
    // The reply callback may run later, so the loop below blocks on events until it has set reply.
    host->bridge().invoke(name, Json(), [&](const Result<Json>& r) { reply = r; });
    while (!reply) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return *reply;
  }
  // A reply that isn't a boolean counts as not open.
  bool reportsOpen() { return invoke("presentation_window_open")->asBool(false); }
  // Closed windows are deleted later, and plain processEvents does not deliver DeferredDelete
  // events, so they are sent explicitly. This runs several rounds because one round can post more
  // work.
  void settle() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
  }

  std::unique_ptr<Host> host;
  int closed = 0;
  Subscription closedEvents;
};

TEST_F(PresentationWindowTest, OpensOnceAndClosesWithAnAnnouncement) {
  EXPECT_FALSE(reportsOpen());
  ASSERT_TRUE(invoke("open_presentation_window"));
  QWidget* window = host->windows().find("presentation");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "Plenk Presentation View");
  EXPECT_EQ(window->size(), QSize(1152, 720));
  EXPECT_EQ(window->minimumSize(), QSize(480, 320));
  EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window->isVisible());
  EXPECT_NE(window->findChild<QLabel*>("presentationPage"), nullptr);
  EXPECT_TRUE(reportsOpen());

  // Minimised first, so the second open must restore this same window rather than make another.
  window->showMinimized();
  ASSERT_TRUE(invoke("open_presentation_window"));
  EXPECT_EQ(host->windows().find("presentation"), window) << "the open window comes forward";
  EXPECT_FALSE(window->isMinimized());

  ASSERT_TRUE(invoke("close_presentation_window"));
  settle();
  EXPECT_EQ(host->windows().find("presentation"), nullptr);
  EXPECT_FALSE(reportsOpen());
  EXPECT_EQ(closed, 1);
  // Closing when nothing is open still succeeds, and the announcement count stays at one.
  EXPECT_TRUE(invoke("close_presentation_window")) << "nothing to close is fine";
}

TEST_F(PresentationWindowTest, ClosingItFromItsOwnFrameAnnouncesItToo) {
  ASSERT_TRUE(invoke("open_presentation_window"));
  host->windows().find("presentation")->close();
  settle();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(reportsOpen());
}

// Closing the main window takes the presentation window with it and still sends exactly one
// announcement.
TEST_F(PresentationWindowTest, GoesWithTheMainWindow) {
  ASSERT_TRUE(invoke("open_presentation_window"));
  host->windows().find("main")->close();
  settle();
  EXPECT_EQ(host->windows().find("presentation"), nullptr);
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace plenk
