/*
 * Creates, places and tracks the presentation window. The window registry, looked up by label each
 * time, is the only record of whether the window is open, so no pointer to it is kept here. open
 * raises an existing window or creates a new one that deletes itself on close and emits the closed
 * event when destroyed; the destructor cuts that connection first. presentationPlacement works
 * only from the rectangles it is given.
 */
#include "host/PresentationWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "host/Host.h"
#include "host/WindowRegistry.h"

namespace plenk {

WindowConfig presentationWindowConfig() {
  return WindowConfig{kPresentationWindowLabel, QStringLiteral("Plenk Presentation View"), QSize(1152, 720),
                      QSize(480, 320), /*frameless=*/false};
}

QRect presentationPlacement(const QRect& mainFrame, const QList<QRect>& screens, QSize size) {
  const QPoint mainCentre = mainFrame.center();
  const auto centredOn = [&](const QRect& area) {
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(area.center());
    return placed;
  };
  for (const QRect& screen : screens) {
    // The first screen that does not hold the main window's centre wins, in the order the screens
    // are listed.
    if (!screen.contains(mainCentre)) return centredOn(screen);
  }
  // Falls back to the first screen; when several screens hold the centre, the last of them wins.
  QRect home = screens.isEmpty() ? QRect() : screens.front();
  for (const QRect& screen : screens) {
    if (screen.contains(mainCentre)) home = screen;
  }
  // Same top edge, just right of the main frame: a frame spanning x 0 to 799 puts the new window's
  // left edge at 800.
  QRect placed(QPoint(mainFrame.right() + 1, mainFrame.top()), size);
  // With no screens, home is empty and the right-hand placement is returned unchecked.
  if (home.isEmpty() || home.contains(placed)) return placed;
  // Puts the window's right edge one pixel left of the main frame.
  placed.moveRight(mainFrame.left() - 1);
  if (home.contains(placed)) return placed;
  // Overlapping the main window, but whole on its screen where it can be.
  placed.moveRight(home.right());
  // std::max keeps clamp's upper bound no lower than its lower bound when the window is taller
  // than the screen.
  placed.moveTop(std::clamp(mainFrame.top(), home.top(), std::max(home.top(), home.bottom() - size.height() + 1)));
  // A window wider than the screen is aligned to the screen's left edge and extends past its right
  // edge.
  if (placed.left() < home.left()) placed.moveLeft(home.left());
  return placed;
}

PresentationWindow::PresentationWindow(Host& host) : host_(host) {}

PresentationWindow::~PresentationWindow() {
  // The program is ending: the window goes quietly, without telling pages
  // that are going too.
  if (QWidget* window = host_.windows().find(kPresentationWindowLabel)) {
    // Without this, deleting the window here would emit the presentation-closed event while the
    // program is ending.
    QObject::disconnect(window, &QObject::destroyed, nullptr, nullptr);
    delete window;
  }
}

bool PresentationWindow::isOpen() const { return host_.windows().find(kPresentationWindowLabel) != nullptr; }

Result<Json> PresentationWindow::open() {
  if (QWidget* window = host_.windows().find(kPresentationWindowLabel)) {
    bringToFront(*window);
    return Json();
  }
  HostWindow* window = host_.createWindow(presentationWindowConfig());
  if (!window) return Result<Json>::fail("Could not create the presentation window");
  window->setAttribute(Qt::WA_DeleteOnClose);
  // Runs when the window is destroyed, including the WA_DeleteOnClose deletion after close().
  // Tying the connection to events means it ends if events goes first.
  QObject::connect(window, &QObject::destroyed, &host_.events(),
                   [events = &host_.events()] { events->emitEvent(kEventPresentationClosed); });
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
  const QWidget* main = host_.windows().find(kMainWindowLabel);
  // With no main window, a null rectangle is passed as the main frame.
  const QRect mainFrame = main ? main->frameGeometry() : QRect();
  const QRect placed = presentationPlacement(mainFrame, screens, window->size());
  window->move(placed.topLeft());
  window->show();
  window->raise();
  window->activateWindow();
  return Json();
}

Result<Json> PresentationWindow::close() {
  if (QWidget* window = host_.windows().find(kPresentationWindowLabel)) window->close();
  return Json();
}

std::vector<HostCommand> PresentationWindow::commands() {
  constexpr CommandLane ui = CommandLane::UiThread;
  return {
      {"open_presentation_window", {}, [this](const Json&) { return open(); }, ui},
      {"close_presentation_window", {}, [this](const Json&) { return close(); }, ui},
      {"presentation_window_open", {}, [this](const Json&) { return Result<Json>(Json(isOpen())); }, ui},
  };
}

}  // namespace plenk
