#include "editor/widgets/Swatch.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {

constexpr int kCheckerCell = 5;
// The face's corners are this much tighter than the ring's around it.
constexpr double kFaceRadiusGap = 2;

struct SwatchMetrics {
  int side;
  double radius;         // of the ring around a chosen swatch
  double ringWidth;
  double faceInset;      // room for the ring around the colour
  bool checkerFromFace;  // the checkerboard starts at the face's corner, not the widget's
};

const SwatchMetrics& metricsOf(Swatch::Size size) {
  static constexpr SwatchMetrics kCompact{Swatch::kCompactSide, 5, 1.5, 2.5, false};
  static constexpr SwatchMetrics kLarge{Swatch::kLargeSide, 6, 2, 3, true};
  return size == Swatch::Size::compact ? kCompact : kLarge;
}

// Of two inks, the one that stands out more on `ground`.
const QColor& contrastingInk(const QColor& ground, const QColor& a, const QColor& b) {
  const auto lightness = [](const QColor& c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); };
  const double g = lightness(ground);
  return std::abs(lightness(a) - g) >= std::abs(lightness(b) - g) ? a : b;
}

}  // namespace

Swatch::Swatch(const ThemeStore& theme, QString colour, Size size, QWidget* parent)
    : QAbstractButton(parent), theme_(theme), size_(size) {
  setCheckable(true);
  const int side = metricsOf(size_).side;
  setFixedSize(side, side);
  if (size_ == Size::compact) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
  } else {
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
  }
  setColour(std::move(colour));
  connect(&theme_, &ThemeStore::changed, this, qOverload<>(&QWidget::update));
}

QSize Swatch::sizeHint() const {
  const int side = metricsOf(size_).side;
  return {side, side};
}

void Swatch::setColour(QString colour) {
  colour_ = std::move(colour);
  if (size_ == Size::compact) setToolTip(colour_);
  update();
}

void Swatch::setPlusMark(bool shown) {
  if (plusMark_ == shown) return;
  plusMark_ = shown;
  update();
}

void Swatch::paintEvent(QPaintEvent*) {
  const SwatchMetrics& m = metricsOf(size_);
  const Palette& pal = theme_.palette();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF face = QRectF(rect()).adjusted(m.faceInset, m.faceInset, -m.faceInset, -m.faceInset);
  QPainterPath shape;
  shape.addRoundedRect(face, m.radius - kFaceRadiusGap, m.radius - kFaceRadiusGap);
  const QColor fill(colour_);
  if (colour_ == QLatin1String("transparent") || !fill.isValid()) {
    p.save();
    p.setClipPath(shape);
    p.fillRect(face, pal.panel);
    const QRectF board = m.checkerFromFace ? face : QRectF(rect());
    for (int y = 0; y * kCheckerCell < board.height(); ++y) {
      for (int x = (y % 2); x * kCheckerCell < board.width(); x += 2) {
        p.fillRect(QRectF(board.left() + x * kCheckerCell, board.top() + y * kCheckerCell, kCheckerCell, kCheckerCell),
                   pal.border);
      }
    }
    p.restore();
  } else {
    p.fillPath(shape, fill);
  }
  p.setPen(QPen(pal.border, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);

  if (plusMark_) {
    p.setPen(QPen(contrastingInk(fill, pal.text, pal.panel), 1.5, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = face.center();
    p.drawLine(centre - QPointF(4, 0), centre + QPointF(4, 0));
    p.drawLine(centre - QPointF(0, 4), centre + QPointF(0, 4));
  }

  // The ring: the accent on the chosen swatch, the focus ring for the
  // keyboard, a plain frame under the pointer where the swatch takes hover.
  QColor ring;
  if (isChecked()) {
    ring = pal.accentStrong;
  } else if (hasFocus()) {
    ring = pal.ring;
  } else if (testAttribute(Qt::WA_Hover) && underMouse()) {
    ring = pal.border;
  }
  if (ring.isValid()) {
    const double half = m.ringWidth / 2;
    p.setPen(QPen(ring, m.ringWidth));
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m.radius, m.radius);
  }
}

}  // namespace plenk
