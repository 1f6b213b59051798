#pragma once
// The notice toast: a button-like card at the bottom centre of the window,
// 24 pixels above its lower edge, at most 520 pixels wide (and the window's
// width less 48), above everything else, tooltip "Dismiss"; a press
// dismisses it.

#include <QWidget>

namespace plenk {

class NoticeStore;
class ThemeStore;

class Toast : public QWidget {
  Q_OBJECT
 public:
  Toast(QWidget* window, NoticeStore& notices, const ThemeStore& theme);
  // The text shown, empty while hidden.
  QString text() const;
};

}  // namespace plenk
