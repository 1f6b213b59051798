#pragma once
// A panel floating over the drawing surface: pointer input over it stays
// with it (clicks, drags, the wheel and right clicks on its background never
// reach the canvas or the area below).
//
// It never keeps the keyboard either: every control in it, however deep and
// whenever added, takes no focus, so the window's shortcuts see the keys and
// a tool letter cannot also pick an entry of a list the user clicked before.
// Only fields the user types into take the focus. The wheel over a list or
// a slider goes to whatever lies beneath the panel instead of changing the
// value under the pointer.

#include <QWidget>

namespace plenk {

class FloatingPanel : public QWidget {
  Q_OBJECT
 public:
  explicit FloatingPanel(QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void childEvent(QChildEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watchChild(QChildEvent* event);
  // Watches the widget and everything below it for children to come.
  void watch(QWidget* widget);
  // Takes the focus from every control of a finished widget and its children.
  void keepKeyboardOff(QWidget* widget);
  // Sends the wheel to the widget beneath the panel at its position.
  void passWheelBeneath(const QWheelEvent& event);
};

// Whether the widget is a field the user types text into (a line or text
// edit, a spin box, an editable list).
bool isTypingField(const QWidget* widget);

}  // namespace plenk
