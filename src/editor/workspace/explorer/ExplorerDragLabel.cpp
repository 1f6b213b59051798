/*
 * Paints the pill that follows the pointer during a drag. The constructor sizes it once from the
 * name's text width. follow moves it by kOffset and raises it, and paintEvent draws the border,
 * icon and elided name with the current palette.
 */
#include "editor/workspace/explorer/ExplorerDragLabel.h"

#include <QPainter>

#include "editor/theme/ThemeStore.h"

namespace plenk {
namespace {

constexpr int kIconSize = 14;
constexpr int kPadding = 7;
constexpr int kHeight = 24;
constexpr int kMaxWidth = 240;

}  // namespace

ExplorerDragLabel::ExplorerDragLabel(QWidget* window, ExplorerIcon icon, const QString& name, const ThemeStore& theme)
    : QWidget(window), theme_(theme), icon_(icon), name_(name) {
  setObjectName("explorerDragLabel");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont small = font();
  small.setPixelSize(12);
  setFont(small);
  const int textWidth = fontMetrics().horizontalAdvance(name_);
  // Width is padding, icon, 6-pixel gap, text and padding, plus 1, capped at 240. A 100-pixel name
  // gives 7+14+6+100+7+1 = 135; a 250-pixel name is capped at 240.
  resize(std::min(kMaxWidth, kPadding + kIconSize + 6 + textWidth + kPadding + 1), kHeight);
}

void ExplorerDragLabel::follow(QPoint pointerInWindow) {
  move(pointerInWindow + QPoint(kOffset, kOffset));
  // Raised on each call, so siblings raised since the last move do not cover it.
  raise();
  show();
}

void ExplorerDragLabel::paintEvent(QPaintEvent*) {
  const Palette& palette = theme_.palette();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.accentStrong, 1));
  painter.setBrush(palette.panel);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  // The icon is centred vertically: (24 - 14) / 2 = 5 pixels from the top.
  const QRectF iconBox(kPadding, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
  paintExplorerIcon(painter, icon_, iconBox, palette.text);
  // The text box runs from x=27 to 7 pixels short of the edge. At width 135 it is 101 wide, so a
  // 100-pixel name fits; at 240 it is 206, and longer names are elided.
  const QRect textBox(kPadding + kIconSize + 6, 0, width() - (kPadding + kIconSize + 6) - kPadding, height());
  painter.setPen(palette.text);
  painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(name_, Qt::ElideRight, textBox.width()));
}

}  // namespace plenk
