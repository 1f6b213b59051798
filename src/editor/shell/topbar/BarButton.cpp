/*
 * Paints the top bar's buttons from the theme palette in three looks: plain and entry get a soft
 * fill when checked, pressed or hovered, and primary sits on an accent fill. The join setting
 * squares the corners on one side, so neighbouring buttons read as one group. A focus ring appears
 * only when focus arrived by Tab or Backtab, which the focus events record. The size follows the
 * text and the optional glyph, and a change of theme repaints the button.
 */
#include "editor/shell/topbar/BarButton.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

#include "editor/theme/ThemeStore.h"

namespace plenk {
namespace {

constexpr double kRadius = 6;
constexpr int kTextPadding = 10;
constexpr int kIconTextGap = 4;
constexpr int kTextPixels = 13;

// A rectangle whose corners are rounded on the sides that stand alone.
QPainterPath facePath(const QRectF& r, double radius, BarButton::Join join) {
  // A join on one side sets that side's radius to zero, which turns both of its corners into
  // square corners and skips their arcs.
  const double left = join == BarButton::Join::left ? 0 : radius;
  const double right = join == BarButton::Join::right ? 0 : radius;
  QPainterPath path;
  path.moveTo(r.left() + left, r.top());
  path.lineTo(r.right() - right, r.top());
  // Each arc is a quarter circle inside a 2 × radius square. For a 100 × 32 face with radius 6,
  // the top edge runs from x 6 to 94, and this arc lies in the 12 × 12 square at (88, 0).
  if (right > 0) path.arcTo(QRectF(r.right() - 2 * right, r.top(), 2 * right, 2 * right), 90, -90);
  path.lineTo(r.right(), r.bottom() - right);
  if (right > 0) path.arcTo(QRectF(r.right() - 2 * right, r.bottom() - 2 * right, 2 * right, 2 * right), 0, -90);
  path.lineTo(r.left() + left, r.bottom());
  if (left > 0) path.arcTo(QRectF(r.left(), r.bottom() - 2 * left, 2 * left, 2 * left), 270, -90);
  path.lineTo(r.left(), r.top() + left);
  if (left > 0) path.arcTo(QRectF(r.left(), r.top(), 2 * left, 2 * left), 180, -90);
  path.closeSubpath();
  return path;
}

}  // namespace

BarButton::BarButton(const ThemeStore& theme, Look look, QWidget* parent)
    : QAbstractButton(parent), theme_(theme), look_(look) {
  // Reachable with Tab, but a click leaves the keyboard with the canvas.
  setFocusPolicy(Qt::TabFocus);
  // Hover events make the button repaint as the pointer enters and leaves; paintEvent reads
  // underMouse.
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::ArrowCursor);
  QFont f = font();
  f.setPixelSize(kTextPixels);
  if (look == Look::primary) f.setWeight(QFont::DemiBold);
  setFont(f);
  // An entry stretches to the width the layout gives it; the other looks keep their size hint.
  setSizePolicy(look == Look::entry ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
  // paintEvent reads the palette on every paint, so a repaint is all that a new theme needs.
  connect(&theme_, &ThemeStore::changed, this, qOverload<>(&QWidget::update));
}

void BarButton::setGlyph(TopBarIcon icon) {
  glyph_ = icon;
  // A glyph widens the size hint, so the layout has to ask for it again.
  updateGeometry();
  update();
}

void BarButton::setJoin(Join join) {
  join_ = join;
  update();
}

void BarButton::focusInEvent(QFocusEvent* event) {
  // Focus gained any other way, such as a call to setFocus, leaves the ring off.
  keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  QAbstractButton::focusInEvent(event);
}

void BarButton::focusOutEvent(QFocusEvent* event) {
  keyboardFocus_ = false;
  QAbstractButton::focusOutEvent(event);
}

QSize BarButton::sizeHint() const {
  // With no text, the button is a kHeight square holding only its glyph.
  if (text().isEmpty()) return {kHeight, kHeight};
  // For example, a 40-pixel label with a glyph is 20 + 40 + kIconSize + 4 wide.
  int width = 2 * kTextPadding + fontMetrics().horizontalAdvance(text());
  if (glyph_) width += kIconSize + kIconTextGap;
  return {width, kHeight};
}

void BarButton::paintEvent(QPaintEvent*) {
  const Palette& c = theme_.palette();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool enabled = isEnabled();
  const bool hovered = enabled && underMouse();
  const bool down = enabled && isDown();

  QColor fill = Qt::transparent;
  QColor ink = enabled ? c.text : c.muted;
  switch (look_) {
    case Look::plain:
    case Look::entry:
      if (isChecked()) {
        fill = c.accentSoft;
        ink = c.accentSoftInk;
      } else if (down) {
        fill = c.border;
      } else if (hovered) {
        fill = c.panel2;
      }
      break;
    case Look::primary:
      if (enabled) {
        // On hover and on press alike, the fill turns to the stronger accent.
        fill = down || hovered ? c.accentStrong : c.accent;
        ink = c.accentInk;
      } else {
        fill = c.panel2;
      }
      break;
  }
  const QRectF face = QRectF(rect());
  // A fill that stays transparent draws no face at all.
  if (fill.alpha() > 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(facePath(face, kRadius, join_));
  }
  if (keyboardFocus_ && hasFocus()) {
    p.setPen(QPen(c.ring, 1.5));
    p.setBrush(Qt::NoBrush);
    // The ring is inset by one pixel with a radius one smaller, so it follows the inside of the
    // face's curve.
    p.drawPath(facePath(face.adjusted(1, 1, -1, -1), kRadius - 1, join_));
  }

  // The content: centred, or at the left for a menu row.
  const QString label = text();
  const int textWidth = label.isEmpty() ? 0 : fontMetrics().horizontalAdvance(label);
  // The gap counts only when both a glyph and text are present.
  const int contentWidth = (glyph_ ? kIconSize : 0) + (glyph_ && textWidth ? kIconTextGap : 0) + textWidth;
  // Entry rows start at the text padding like menu rows; the other looks centre their content.
  double x = look_ == Look::entry ? kTextPadding : (width() - contentWidth) / 2.0;
  if (glyph_) {
    const QRectF box(x, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
    paintTopBarIcon(p, *glyph_, box, ink);
    x += kIconSize + kIconTextGap;
  }
  if (textWidth > 0) {
    p.setPen(ink);
    p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, label);
  }
}

}  // namespace plenk
