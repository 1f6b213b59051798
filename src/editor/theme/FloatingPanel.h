#pragma once
// A panel floating over the drawing surface: pointer input over it stays
// with it (clicks, drags, the wheel and right clicks on its background never
// reach the canvas or the area below).

#include <QWidget>

namespace plenk {

class FloatingPanel : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace plenk
