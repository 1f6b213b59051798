#pragma once
// A strip of a frameless window that stands in for the system title bar: a
// press on its own background moves the window, a double click there
// maximises or restores it. Presses on controls inside it stay theirs.

#include <QWidget>

namespace plenk {

class WindowDragArea : public QWidget {
  Q_OBJECT
 public:
  explicit WindowDragArea(QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool isOwnBackground(const QMouseEvent* event) const;
};

}  // namespace plenk
