#pragma once
// A button of the top bar and of its menus, painted from the theme's palette:
// an optional line icon, then an optional text. Checkable buttons show the
// state their owner sets; a click alone never checks them.

#include <QAbstractButton>
#include <optional>

#include "editor/shell/topbar/TopBarIcons.h"

namespace plenk {

class ThemeStore;

class BarButton : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Look {
    plain,    // transparent until hovered; checked shows the accent soft fill
    primary,  // the accent fill of a main action
    entry,    // a menu row: its text at the left
  };
  // The side on which the button touches its neighbour in a joined control;
  // the corners on that side stay square.
  enum class Join { none, left, right };

  static constexpr int kHeight = 32;
  static constexpr int kIconSize = 18;

  BarButton(const ThemeStore& theme, Look look, QWidget* parent = nullptr);

  void setGlyph(TopBarIcon icon);
  void setJoin(Join join);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override {}
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  const ThemeStore& theme_;
  Look look_;
  Join join_ = Join::none;
  std::optional<TopBarIcon> glyph_;
  // The focus ring shows only for focus that came from the keyboard, not
  // for the focus a window hands its first control when it opens.
  bool keyboardFocus_ = false;
};

}  // namespace plenk
