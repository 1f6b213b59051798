/*
 * Paints a colour swatch button: a rounded face in its colour, or a checkerboard for "transparent"
 * and for text QColor cannot parse, then a border outline and, when active, an accent ring. Each
 * setter stores its value and calls update, so the next paint shows it.
 */
#include "editor/canvas/style/StyleSwatch.h"

#include <QPainter>
#include <QPainterPath>

#include "editor/theme/Palette.h"

namespace plenk {

namespace {
constexpr double kRadius = 5;
constexpr int kCheckerCell = 5;
}  // namespace

StyleSwatch::StyleSwatch(QString colour, QWidget* parent) : QAbstractButton(parent) {
  setFixedSize(kSwatchSize, kSwatchSize);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  setColour(std::move(colour));
}

void StyleSwatch::setColour(QString colour) {
  colour_ = std::move(colour);
  setToolTip(colour_);
  update();
}

void StyleSwatch::setActive(bool active) {
  // Skips the repaint when the state is unchanged.
  if (active_ == active) return;
  active_ = active;
  update();
}

void StyleSwatch::setDark(bool dark) {
  dark_ = dark;
  update();
}

void StyleSwatch::paintEvent(QPaintEvent*) {
  const Palette& pal = paletteFor(dark_);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The ring sits inside the square, so the face shrinks to make room for it.
  const QRectF face = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
  QPainterPath shape;
  // The face's corners are 2 smaller than the ring's, matching its 2.5-pixel inset.
  shape.addRoundedRect(face, kRadius - 2, kRadius - 2);
  const QColor fill(colour_);
  if (colour_ == QLatin1String("transparent") || !fill.isValid()) {
    p.save();
    p.setClipPath(shape);
    p.fillRect(face, pal.panel);
    // Rows alternate their starting column: row 0 fills columns 0, 2, 4, and row 1 fills 1, 3. At
    // 22 pixels with 5-pixel cells, rows and columns 0 to 4 are visited, and the clip path trims
    // the last ones to the face.
    for (int y = 0; y * kCheckerCell < height(); ++y) {
      for (int x = (y % 2); x * kCheckerCell < width(); x += 2) {
        p.fillRect(QRectF(x * kCheckerCell, y * kCheckerCell, kCheckerCell, kCheckerCell), pal.border);
      }
    }
    p.restore();
  } else {
    p.fillPath(shape, fill);
  }
  p.setPen(QPen(pal.border, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  if (active_) {
    p.setPen(QPen(pal.accentStrong, 1.5));
    // Inset by half the 1.5-pixel pen so the ring's stroke stays inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), kRadius, kRadius);
  }
}

}  // namespace plenk
