#pragma once
// A colour swatch: a small rounded square in its colour (a grey
// checkerboard for "transparent" or any text that names no colour), with a
// ring when it is the chosen one. The owner decides which one is chosen
// (setChecked); a click only reports. Painted from the theme's palette, it
// follows every change of the theme.

#include <QAbstractButton>
#include <QString>

namespace plenk {

class ThemeStore;

class Swatch : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Size {
    // 22 pixels, no keyboard focus, its colour text as tooltip: the rows of
    // the style panel and the side panels.
    compact,
    // 26 pixels, reachable with Tab, a frame under the pointer, tooltip left
    // to the owner: the background choices of the export panel.
    large,
  };
  static constexpr int kCompactSide = 22;
  static constexpr int kLargeSide = 26;

  Swatch(const ThemeStore& theme, QString colour, Size size = Size::compact, QWidget* parent = nullptr);

  const QString& colour() const { return colour_; }
  // A swatch that stands for a free choice follows the shown colour.
  void setColour(QString colour);
  // Draws a plus over the colour: the custom colour of the export panel.
  void setPlusMark(bool shown);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override {}
  const ThemeStore& theme() const { return theme_; }

 private:
  const ThemeStore& theme_;
  Size size_;
  QString colour_;
  bool plusMark_ = false;
};

}  // namespace plenk
