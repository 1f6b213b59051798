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
//
// It paints its own frame in the theme's panel colours and follows every
// change of the theme; panels with colours of their own beyond that repaint
// them in themeChanged.

#include <QWidget>

#include "editor/theme/Palette.h"

namespace plenk {

class ThemeStore;

class FloatingPanel : public QWidget {
  Q_OBJECT
 public:
  // Where the panel stands: free over the canvas with rounded corners, or
  // docked flush against the area's right edge, square, with only its left
  // border line showing.
  enum class Frame { floating, docked };
  // The room between a panel's frame and its content, and the corner radius
  // of a floating panel.
  static constexpr int kPadding = 12;
  static constexpr double kRadius = 10;

  FloatingPanel(const ThemeStore& theme, Frame frame, QWidget* parent = nullptr);

  const ThemeStore& theme() const { return theme_; }
  // The colours of the theme shown now.
  const Palette& colours() const;

 protected:
  // Called once the theme changed, before the panel repaints.
  virtual void themeChanged() {}

  void paintEvent(QPaintEvent* event) override;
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

  const ThemeStore& theme_;
  Frame frame_;
};

// Whether the widget is a field the user types text into (a line or text
// edit, a spin box, an editable list).
bool isTypingField(const QWidget* widget);

}  // namespace plenk
