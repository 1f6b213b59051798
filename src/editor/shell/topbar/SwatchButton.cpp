/*
 * Paints a fixed 26 px checkable square for one background choice. The face is inset to leave room
 * for an outer frame. It is filled with the colour, or, for the transparent kind, with a
 * checkerboard of the panel and border colours. The custom kind adds a plus mark in whichever of
 * two inks stands out more. The outer frame shows the strong accent when checked, the ring colour
 * on focus, or the border on hover. A click never changes the checked state; the owner sets it.
 */
#include "editor/shell/topbar/SwatchButton.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "editor/theme/ThemeStore.h"

namespace plenk {
namespace {

constexpr double kRadius = 6;
constexpr int kChecker = 5;
constexpr double kFrame = 2;

// Of two inks, the one that stands out more on `ground`.
const QColor& contrastingInk(const QColor& ground, const QColor& a, const QColor& b) {
  // Weights green most and blue least; for example, white gives 1.0 and #1e1e1e gives about 0.118.
  const auto lightness = [](const QColor& c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); };
  const double g = lightness(ground);
  // On a tie the first ink, a, wins.
  return std::abs(lightness(a) - g) >= std::abs(lightness(b) - g) ? a : b;
}

}  // namespace

SwatchButton::SwatchButton(const ThemeStore& theme, Kind kind, const QColor& colour, QWidget* parent)
    : QAbstractButton(parent), theme_(theme), kind_(kind), colour_(colour) {
  setCheckable(true);
  // Focus comes only from Tab, so a mouse click doesn't bring up the focus frame.
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_Hover);
  setFixedSize(kSide, kSide);
  connect(&theme_, &ThemeStore::changed, this, qOverload<>(&QWidget::update));
}

void SwatchButton::setColour(const QColor& colour) {
  if (colour == colour_) return;
  colour_ = colour;
  update();
}

void SwatchButton::paintEvent(QPaintEvent*) {
  const Palette& c = theme_.palette();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Room for the frame of the chosen swatch around the colour.
  const QRectF face = QRectF(rect()).adjusted(kFrame + 1, kFrame + 1, -kFrame - 1, -kFrame - 1);
  QPainterPath shape;
  shape.addRoundedRect(face, kRadius - kFrame, kRadius - kFrame);

  if (kind_ == Kind::transparent) {
    p.save();
    p.setClipPath(shape);
    p.fillRect(face, c.panel);
    // Cells alternate by row parity; the clip path trims cells at the rounded corners.
    for (int y = 0; y * kChecker < face.height(); ++y) {
      for (int x = (y % 2); x * kChecker < face.width(); x += 2) {
        p.fillRect(QRectF(face.left() + x * kChecker, face.top() + y * kChecker, kChecker, kChecker), c.border);
      }
    }
    p.restore();
  } else {
    p.fillPath(shape, colour_);
  }
  p.setPen(QPen(c.border, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);

  if (kind_ == Kind::custom) {
    p.setPen(QPen(contrastingInk(colour_, c.text, c.panel), 1.5, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = face.center();
    p.drawLine(centre - QPointF(4, 0), centre + QPointF(4, 0));
    p.drawLine(centre - QPointF(0, 4), centre + QPointF(0, 4));
  }
  // A checked swatch shows the accent frame even when it has focus; the hover frame shows only
  // when the swatch is neither checked nor focused.
  if (isChecked() || hasFocus()) {
    p.setPen(QPen(isChecked() ? c.accentStrong : c.ring, kFrame));
    // Inset by half the 2 px pen width so the stroke stays inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(kFrame / 2, kFrame / 2, -kFrame / 2, -kFrame / 2), kRadius, kRadius);
  } else if (underMouse()) {
    p.setPen(QPen(c.border, kFrame));
    p.drawRoundedRect(QRectF(rect()).adjusted(kFrame / 2, kFrame / 2, -kFrame / 2, -kFrame / 2), kRadius, kRadius);
  }
}

}  // namespace plenk
