/*
 * Checks the host from start to shutdown: which arguments become files to open, how the main
 * window and its page are set up, how queued files reach the page, and how closing the main window
 * or a termination signal ends the program. The fixture starts a Host whose page factory records
 * the PageContext it gets and counts open-file events. It then waits for a flush marker, so
 * everything start() queued has been delivered before any check. A few tests call filesToOpen,
 * resizeEdgesAt and buildAppContextOnOwnThread directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <csignal>
#include <memory>

#include "AppEnvironment.h"
#include "TempFolder.h"
#include "host/Host.h"
#include "host/HostWindow.h"
#include "host/OpenFiles.h"

namespace plenk {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

[[maybe_unused]] ::testing::Environment* const guiApp =
    ::testing::AddGlobalTestEnvironment(new test::AppEnvironment<QApplication>);

// Pumps the event loop until a callback sets done. It has no timeout.
void waitUntil(const bool& done) {
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Kept: existing files ending in .plenk or .plenklib in any letter case, in argument order.
// Dropped: other extensions, a folder named like a document, a missing file, the option and the
// workspace folder itself.
TEST(StartupHook, KeepsOnlyExistingDocumentsAndLibraries) {
  TempFolder ws;
  ws.write("a.plenk", "{}");
  ws.write("DIAGRAM.PLENK", "{}");
  ws.write("shapes.PlenkLib", "{}");
  ws.write("notes.txt", "");
  ws.mkdir("folder.plenk");
  const std::vector<fs::path> arguments = {
      ws / "notes.txt", ws / "DIAGRAM.PLENK", ws / "folder.plenk", ws / "gone.plenk",
      "--view=presentation", ws / "shapes.PlenkLib", ws / "a.plenk", ws.root()};
  EXPECT_EQ(filesToOpen(arguments),
            (std::vector<std::string>{ws.text("DIAGRAM.PLENK"), ws.text("shapes.PlenkLib"),
                                      ws.text("a.plenk")}));
}

TEST(StartupHook, RelativePathsStayRelative) {
  TempFolder ws;
  ws.write("rel.plenk", "{}");
  // The working directory is put back before checking, so later tests don't run inside the
  // temporary folder.
  const fs::path previous = fs::current_path();
  fs::current_path(ws.root());
  const auto files = filesToOpen({"rel.plenk"});
  fs::current_path(previous);
  EXPECT_EQ(files, std::vector<std::string>{"rel.plenk"});
}

class Startup : public ::testing::Test {
 protected:
  // Starts a host whose page is a plain label and counts open-file events.
  void start(std::vector<fs::path> arguments) {
    // Called during start(). It records the context and listens for open-file events on the
    // channel the page is given.
    host = std::make_unique<Host>(makeAppContext(), std::move(arguments), [this](const PageContext& c) {
      pageContext = c;
      auto* page = new QLabel("page");
      page->setObjectName("page");
      openFileListening = c.events->listen(kEventOpenFile, [this](const Json&) { ++openFileEvents; });
      return page;
    });
    ASSERT_TRUE(host->start());
    // Everything queued so far (the hook's event included) is delivered
    // before this marker comes back.
    bool flushed = false;
    const Subscription flushing = host->events().listen("flush", [&](const Json&) { flushed = true; });
    host->events().emitEvent("flush");
    waitUntil(flushed);
  }

  std::unique_ptr<Host> host;
  PageContext pageContext;
  int openFileEvents = 0;
  Subscription openFileListening;
};

TEST_F(Startup, MainWindowIsConfigured) {
  start({});
  QWidget* main = host->windows().find("main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->windowTitle(), "Plenk");
  EXPECT_TRUE(main->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(main->size(), QSize(1280, 800));
  EXPECT_EQ(main->minimumSize(), QSize(800, 560));
  EXPECT_EQ(main->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  EXPECT_NE(main->findChild<QLabel*>("page"), nullptr);
  // The page learns it sits in the main window and gets the host's own bridge and event channel.
  EXPECT_EQ(pageContext.windowLabel, "main");
  EXPECT_EQ(pageContext.bridge, &host->bridge());
  EXPECT_EQ(pageContext.events, &host->events());
  EXPECT_EQ(host->windows().find("presentation"), nullptr);
}

// Two files make one event, and the page sees the raw arguments with the option still in them.
// take_pending_files hands the files over once, so a second call finds the queue empty.
TEST_F(Startup, HandsOverFilesOnceAndAnnouncesThem) {
  TempFolder ws;
  ws.write("one.plenk", "{}");
  ws.write("two.plenklib", "{}");
  start({ws / "one.plenk", "--view=presentation", ws / "two.plenklib"});
  EXPECT_EQ(openFileEvents, 1);
  EXPECT_EQ(pageContext.arguments,
            QStringList({QString::fromStdString(ws.text("one.plenk")), "--view=presentation",
                         QString::fromStdString(ws.text("two.plenklib"))}));
  const auto first = host->bridge().invokeNow("take_pending_files", Json());
  EXPECT_EQ(*first, Json::array({ws.text("one.plenk"), ws.text("two.plenklib")}));
  EXPECT_EQ(*host->bridge().invokeNow("take_pending_files", Json()), Json::array({}));
}

TEST_F(Startup, ThePageFindsTheFilesQueuedWhileItIsBuilt) {
  TempFolder ws;
  ws.write("one.plenk", "{}");
  Json taken;
  // Built without the fixture's start() so the factory itself can drain the queue; the files are
  // already queued when the page is made.
  host = std::make_unique<Host>(makeAppContext(), std::vector<fs::path>{ws / "one.plenk"}, [&](const PageContext& c) {
    // The page may start reading them before the window shows.
    taken = *c.bridge->invokeNow("take_pending_files", Json());
    return new QLabel("page");
  });
  ASSERT_TRUE(host->start());
  EXPECT_EQ(taken, Json::array({ws.text("one.plenk")}));
}

TEST_F(Startup, NothingToOpenMeansNoEventAndAnEmptyQueue) {
  TempFolder ws;
  ws.write("notes.txt", "");
  start({ws.root(), ws / "notes.txt"});
  EXPECT_EQ(openFileEvents, 0);
  EXPECT_EQ(*host->bridge().invokeNow("take_pending_files", Json()), Json::array({}));
}

TEST_F(Startup, ClosingTheMainWindowEndsTheProgram) {
  start({});
  bool quit = false;
  // Connected for this test only: later tests run the event loop again.
  QObject listening;
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, &listening, [&] { quit = true; });
  // Posted so the close happens only once exec() is running.
  QTimer::singleShot(0, host->windows().find("main"), &QWidget::close);
  // exec() returns only because the close quits the application.
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(quit);
}

#ifndef _WIN32
// A page with unsaved work, counting how often it was asked to keep it.
class GuardedPage : public QLabel, public CloseGuard {
 public:
  explicit GuardedPage(int& kept) : QLabel("page"), kept_(kept) {}
  // Always refuses to close, so only the session-end path can end the program.
  bool mayClose(std::function<void()>) override { return false; }
  void keepUnsavedWork() override { ++kept_; }

 private:
  int& kept_;
};

TEST(SessionEnd, ATerminationRequestKeepsUnsavedWorkThenEndsTheProgram) {
  // Each signal gets a fresh host and a fresh count.
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    int kept = 0;
    Host host(makeAppContext(), {}, [&kept](const PageContext&) { return new GuardedPage(kept); });
    ASSERT_TRUE(host.start());
    // Raised from a timer so the signal arrives while exec() is running.
    QTimer::singleShot(0, [signal] { std::raise(signal); });
    // exec() returns only because the request quits the application,
    // though the page would never agree to close.
    EXPECT_EQ(QApplication::exec(), 0);
    // The page was asked exactly once to keep its unsaved work.
    EXPECT_EQ(kept, 1);
  }
}
#endif

// From the table: a point less than 6 pixels from a side counts as that side (5.5 does, 6 does
// not). Near a corner it gives both edges, and the middle gives none.
TEST(FramelessWindow, EdgesResizeTheWindow) {
  const QSize size(1280, 800);
  const std::pair<QPointF, Qt::Edges> cases[] = {
      {{640, 400}, {}},
      {{0, 400}, Qt::LeftEdge},
      {{5.5, 400}, Qt::LeftEdge},
      {{6, 400}, {}},
      {{1279, 400}, Qt::RightEdge},
      {{640, 0}, Qt::TopEdge},
      {{640, 799}, Qt::BottomEdge},
      {{2, 2}, Qt::LeftEdge | Qt::TopEdge},
      {{1277, 797}, Qt::RightEdge | Qt::BottomEdge},
  };
  for (const auto& [position, edges] : cases) {
    EXPECT_EQ(resizeEdgesAt(size, position), edges) << position.x() << "," << position.y();
  }
}

TEST(StartupContext, ContextThreadDeliversTheContext) {
  // The context is built on its own thread; a failure prints its error text.
  const auto context = buildAppContextOnOwnThread();
  ASSERT_TRUE(context.ok()) << context.error();
  EXPECT_EQ(context->mainWindow.label, "main");
  EXPECT_TRUE(context->mainWindow.frameless);
}

TEST(StartupContext, APageThatCannotBeBuiltFailsTheStart) {
  // A factory that returns no page makes start() report failure.
  Host host(makeAppContext(), {}, [](const PageContext&) -> QWidget* { return nullptr; });
  EXPECT_FALSE(host.start());
}

}  // namespace
}  // namespace plenk
