/*
 * A press on the strip's own background records where it happened and arms a move. A later move of
 * at least four pixels while the left button is held hands the drag to the window system and
 * disarms. A release disarms as well. A double click on the background toggles between maximised
 * and normal. Presses on child widgets go to the base handlers untouched.
 */
#include "editor/shell/WindowDragArea.h"

#include <QMouseEvent>
#include <QWindow>

namespace plenk {

namespace {
// Small enough that the window follows the pointer at once, large enough to
// let the jitter of a double click pass.
constexpr qreal kMoveThreshold = 4;
}  // namespace

WindowDragArea::WindowDragArea(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_StyledBackground); }

bool WindowDragArea::isOwnBackground(const QMouseEvent* event) const {
  // childAt is null only when no child widget lies under the pointer, so presses on buttons inside
  // the strip never count.
  return event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr;
}

void WindowDragArea::mousePressEvent(QMouseEvent* event) {
  if (!isOwnBackground(event)) {
    QWidget::mousePressEvent(event);
    return;
  }
  pressed_ = true;
  pressPosition_ = event->position();
  // Accepting the press stops it from passing on to the parent widget.
  event->accept();
}

void WindowDragArea::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_ || !(event->buttons() & Qt::LeftButton)) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  const QPointF moved = event->position() - pressPosition_;
  // The distance is a Manhattan length: a move of (3, 0) gives 3 and is ignored, while (2, 2)
  // gives 4 and starts the move.
  if (moved.manhattanLength() < kMoveThreshold) return;
  // The flag is cleared before the window system takes the pointer, since no release may come back
  // afterwards.
  pressed_ = false;
  if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent* event) {
  pressed_ = false;
  QWidget::mouseReleaseEvent(event);
}

void WindowDragArea::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!isOwnBackground(event)) {
    QWidget::mouseDoubleClickEvent(event);
    return;
  }
  // The press that came before the double click armed a move; clearing it keeps jitter in the
  // second click from starting one.
  pressed_ = false;
  QWidget* top = window();
  if (top->isMaximized())
    top->showNormal();
  else
    top->showMaximized();
  event->accept();
}

}  // namespace plenk
