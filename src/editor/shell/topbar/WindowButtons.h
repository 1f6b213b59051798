#pragma once
// Minimise, maximise or restore, and close, for the frameless main window on
// systems that draw no buttons of their own for it: each 46 pixels wide and
// as high as the bar, flush with the window's right edge. The middle one
// follows the window's state, read again whenever the window is resized or
// changes state.

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

namespace plenk {

class ThemeStore;

class WindowButton : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Role { minimize, maximize, restore, close };
  static constexpr int kWidth = 46;

  WindowButton(const ThemeStore& theme, Role role, QWidget* parent = nullptr);
  Role role() const { return role_; }
  // Changes the symbol, tooltip and accessible name.
  void setRole(Role role);
  QSize sizeHint() const override { return {kWidth, kWidth}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ThemeStore& theme_;
  Role role_;
};

class WindowButtons : public QWidget {
  Q_OBJECT
 public:
  explicit WindowButtons(const ThemeStore& theme, QWidget* parent = nullptr);
  ~WindowButtons() override;

  WindowButton* minimizeButton() const { return minimize_; }
  WindowButton* maximizeButton() const { return maximize_; }
  WindowButton* closeButton() const { return close_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void watchWindow();
  void readWindowState();

  WindowButton* minimize_ = nullptr;
  WindowButton* maximize_ = nullptr;
  WindowButton* close_ = nullptr;
  QPointer<QWidget> watched_;
};

}  // namespace plenk
