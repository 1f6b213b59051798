#pragma once
// One background choice of the export panel: a small rounded square showing
// a colour, the grey checkerboard of "transparent", or the custom colour
// with a plus mark. The chosen one carries a frame in the accent's border
// colour; the owner sets it.

#include <QAbstractButton>
#include <QColor>

namespace plenk {

class ThemeStore;

class SwatchButton : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Kind { transparent, colour, custom };
  static constexpr int kSide = 26;

  SwatchButton(const ThemeStore& theme, Kind kind, const QColor& colour, QWidget* parent = nullptr);

  Kind kind() const { return kind_; }
  const QColor& colour() const { return colour_; }
  void setColour(const QColor& colour);

  QSize sizeHint() const override { return {kSide, kSide}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override {}

 private:
  const ThemeStore& theme_;
  Kind kind_;
  QColor colour_;
};

}  // namespace plenk
