#include "editor/shell/WindowDragArea.h"

#include <QMouseEvent>
#include <QWindow>

namespace plenk {

WindowDragArea::WindowDragArea(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_StyledBackground); }

bool WindowDragArea::isOwnBackground(const QMouseEvent* event) const {
  return event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr;
}

void WindowDragArea::mousePressEvent(QMouseEvent* event) {
  if (!isOwnBackground(event)) {
    QWidget::mousePressEvent(event);
    return;
  }
  if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
  event->accept();
}

void WindowDragArea::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!isOwnBackground(event)) {
    QWidget::mouseDoubleClickEvent(event);
    return;
  }
  QWidget* top = window();
  if (top->isMaximized())
    top->showNormal();
  else
    top->showMaximized();
  event->accept();
}

}  // namespace plenk
