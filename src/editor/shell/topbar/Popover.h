#pragma once
// A panel that floats over the window, hanging from a control of the top
// bar. It closes on a pointer press anywhere else in its window; a press on
// the control it hangs from is left to that control (which toggles it).
// Presses in other windows (a colour dialog opened from the panel, say) do
// not count.
//
// While open it is a child of the window, above the other children, so it
// can reach over the canvas; its owner deletes it.

#include <QPointer>
#include <QWidget>
#include <functional>

namespace plenk {

class ThemeStore;

class Popover : public QWidget {
  Q_OBJECT
 public:
  // Where the panel's top-right corner goes, in the anchor's coordinates.
  using Placement = std::function<QPoint(const QWidget& anchor)>;

  Popover(const ThemeStore& theme, QWidget* anchor, Placement placement);
  ~Popover() override;

  void open();
  void close();
  void toggle();
  bool isOpen() const { return isVisible(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void place();
  void restyle();
  bool isInside(const QWidget* widget) const;

  const ThemeStore& theme_;
  QPointer<QWidget> anchor_;
  Placement placement_;
  bool watching_ = false;
};

}  // namespace plenk
