#pragma once
// A strip of a frameless window that stands in for the system title bar: a
// press on its own background moves the window, a double click there
// maximises or restores it. Presses on controls inside it stay theirs.
//
// The move starts once the pointer has moved a little with the button held,
// not on the press itself: the window system takes the pointer over for the
// move, and a plain click or double click would never come back to us.

#include <QWidget>

namespace plenk {

class WindowDragArea : public QWidget {
  Q_OBJECT
 public:
  explicit WindowDragArea(QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool isOwnBackground(const QMouseEvent* event) const;

  bool pressed_ = false;
  QPointF pressPosition_;
};

}  // namespace plenk
