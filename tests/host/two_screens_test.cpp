// Runs on an offscreen platform with two screens side by side (see the
// test's environment): the presentation window goes to the screen the main
// window is not on.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "AppEnvironment.h"
#include "host/Host.h"

namespace plenk {
namespace {

[[maybe_unused]] ::testing::Environment* const guiApp =
    ::testing::AddGlobalTestEnvironment(new test::AppEnvironment<QApplication>);

TEST(TwoScreens, ThePresentationWindowOpensOnTheOtherScreen) {
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  Host host(makeAppContext(), {}, [](const PageContext& c) { return new QLabel(c.windowLabel); });
  ASSERT_TRUE(host.start());
  for (QScreen* mainScreen : QGuiApplication::screens()) {
    QWidget* main = host.windows().find("main");
    main->move(mainScreen->geometry().topLeft() + QPoint(20, 20));
    ASSERT_TRUE(host.bridge().invokeNow("open_presentation_window", Json()));
    QWidget* presentation = host.windows().find("presentation");
    ASSERT_NE(presentation, nullptr);
    const QRect other = QGuiApplication::screens().at(mainScreen == QGuiApplication::screens().front() ? 1 : 0)->geometry();
    EXPECT_TRUE(other.contains(presentation->geometry().center())) << mainScreen->name().toStdString();
    // Centred there, give or take the window's frame.
    EXPECT_LE((presentation->geometry().center() - other.center()).manhattanLength(), 8);
    delete presentation;
  }
}

}  // namespace
}  // namespace plenk
