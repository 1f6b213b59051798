#pragma once
// A colour swatch of the style panel: a 22-pixel rounded square in its colour
// (a grey checkerboard for "transparent"), with an outline ring when its
// colour is the one shown. Its tooltip is its colour text.

#include <QAbstractButton>
#include <QString>

namespace plenk {

inline constexpr int kSwatchSize = 22;

class StyleSwatch : public QAbstractButton {
  Q_OBJECT
 public:
  StyleSwatch(QString colour, QWidget* parent = nullptr);

  const QString& colour() const { return colour_; }
  // The picker swatch follows the shown colour instead of keeping its own.
  void setColour(QString colour);
  bool isActive() const { return active_; }
  void setActive(bool active);
  void setDark(bool dark);

  QSize sizeHint() const override { return {kSwatchSize, kSwatchSize}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString colour_;
  bool active_ = false;
  bool dark_ = false;
};

}  // namespace plenk
