#pragma once
// The notice toast: a button-like card at the bottom centre of the window,
// 24 pixels above its lower edge, at most 520 pixels wide (and the window's
// width less 48), above everything else, tooltip "Dismiss"; a press
// dismisses it. Long texts wrap, at word boundaries where there are any.

#include <QWidget>

namespace plenk {

class NoticeStore;
class ThemeStore;

inline constexpr int kToastMaxWidth = 520;
inline constexpr int kToastSideMargin = 24;
inline constexpr int kToastBottomMargin = 24;

class Toast : public QWidget {
  Q_OBJECT
 public:
  Toast(QWidget* window, NoticeStore& notices, const ThemeStore& theme);
  // The text shown, empty while hidden.
  QString text() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void sync();
  void place();

  NoticeStore& notices_;
  const ThemeStore& theme_;
  QWidget* window_ = nullptr;
  QString text_;
  QString shownText_;
};

}  // namespace plenk
