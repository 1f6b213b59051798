/*
 * Paints a close button with no style involved: a thin 10-pixel X centred in the button, grey at
 * rest, and white on a red fill while hovered or a darker red while held. Hover is tracked by hand
 * through the enter and leave events, and each of them asks for a repaint.
 */
#include "editor/shell/WindowCloseButton.h"

#include <QPainter>

namespace plenk {

namespace {
constexpr int kWidth = 46;
constexpr int kGlyphSize = 10;
}  // namespace

WindowCloseButton::WindowCloseButton(QWidget* parent) : QAbstractButton(parent) {
  setToolTip(tr("Close"));
  setAccessibleName(tr("Close"));
  // With no focus, a click on it leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  setFixedWidth(kWidth);
  // The width is fixed but the height expands, so the layout stretches the button to the bar's
  // height; the 48 in sizeHint is only the preferred height.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize WindowCloseButton::sizeHint() const { return {kWidth, 48}; }

void WindowCloseButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void WindowCloseButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void WindowCloseButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor glyph("#3f3f46");
  // Pressed is tested first, so a held button shows the darker red even while the pointer is over
  // it.
  if (isDown()) {
    painter.fillRect(rect(), QColor("#b0271a"));
    glyph = Qt::white;
  } else if (hovered_) {
    painter.fillRect(rect(), QColor("#c42b1c"));
    glyph = Qt::white;
  }
  QPen pen(glyph, 1.2);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  const QRectF box(QPointF(0, 0), QSizeF(kGlyphSize, kGlyphSize));
  // In a 46 × 48 button, the box centre (5, 5) moves to (23, 24), so the X spans 18 to 28 across
  // and 19 to 29 down.
  const QRectF glyphRect = box.translated(QRectF(rect()).center() - box.center());
  painter.drawLine(glyphRect.topLeft(), glyphRect.bottomRight());
  painter.drawLine(glyphRect.topRight(), glyphRect.bottomLeft());
}

}  // namespace plenk
