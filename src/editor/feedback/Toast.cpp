/*
 * Shows the NoticeStore's current message as a card laid over the window. sync follows the store's
 * changed signal: with no message it clears the text and hides the card; otherwise it copies the
 * text, places the card, shows it and raises it. place wraps the text at the card's largest inner
 * width and sizes and centres the card from the lines. The event filter on the window runs place
 * again on resizes and raise again when children are added. paintEvent lays the text out once more
 * at the card's current width, and a press calls dismiss on the store.
 */
#include "editor/feedback/Toast.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "editor/feedback/NoticeStore.h"
#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {

constexpr int kPaddingX = 16;
constexpr int kPaddingY = 10;
constexpr qreal kRadius = 10;

// Lays the text out in lines no wider than `width`; a word longer than a line
// is broken where it must be. Answers the size the lines take.
QSizeF layOut(QTextLayout& layout, qreal width) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setAlignment(Qt::AlignHCenter);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal y = 0;
  qreal widest = 0;
  // createLine gives an invalid line once the text is used up; each line is placed directly below
  // the previous one.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
    // naturalTextWidth is the width the words actually take, not the line width set above, so a
    // short notice gives a narrow card.
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  return {widest, y};
}

}  // namespace

Toast::Toast(QWidget* window, NoticeStore& notices, const ThemeStore& theme)
    : QWidget(window), notices_(notices), theme_(theme), window_(window) {
  setObjectName(QStringLiteral("toast"));
  setToolTip(QStringLiteral("Dismiss"));
  setCursor(Qt::PointingHandCursor);
  // Presses on the card stop here and do not reach the widgets beneath it in the window.
  setAttribute(Qt::WA_NoMousePropagation);
  hide();
  // The card watches its parent window for resizes and for new children; see eventFilter.
  window_->installEventFilter(this);
  connect(&notices_, &NoticeStore::changed, this, &Toast::sync);
  connect(&theme_, &ThemeStore::changed, this, qOverload<>(&QWidget::update));
  // A notice already in the store when the card is made is shown at once.
  sync();
}

QString Toast::text() const { return text_; }

void Toast::sync() {
  const std::optional<std::string>& message = notices_.message();
  if (!message) {
    text_.clear();
    hide();
    return;
  }
  // text_ keeps the newlines for text() and the accessible name; only the laid-out copy has them
  // converted.
  text_ = QString::fromStdString(*message);
  // The layout breaks lines at line separators only.
  shownText_ = QString(text_).replace(u'\n', QChar::LineSeparator);
  setAccessibleName(text_);
  place();
  show();
  raise();
  update();
}

void Toast::place() {
  const QSize area = window_->size();
  // Window 400 wide: min(520, 400 - 48) = 352. Window 40 wide: min(520, -8) = -8, raised to 33, so
  // the layout always gets at least 1 pixel of line width.
  const int maxWidth = std::max(2 * kPaddingX + 1, std::min(kToastMaxWidth, area.width() - 2 * kToastSideMargin));
  QTextLayout layout(shownText_, font());
  const QSizeF lines = layOut(layout, maxWidth - 2 * kPaddingX);
  const int width = std::min(maxWidth, static_cast<int>(std::ceil(lines.width())) + 2 * kPaddingX);
  const int height = static_cast<int>(std::ceil(lines.height())) + 2 * kPaddingY;
  // In an 800 by 600 window, a card 133 by 40 goes to x = 333, y = 600 - 24 - 40 = 536.
  setGeometry((area.width() - width) / 2, area.height() - kToastBottomMargin - height, width, height);
}

bool Toast::eventFilter(QObject* watched, QEvent* event) {
  // A hidden card skips this work; sync places and raises it when it is shown.
  if (watched == window_ && !isHidden()) {
    if (event->type() == QEvent::Resize) place();
    // A widget added to the window later would stack above the notice.
    if (event->type() == QEvent::ChildAdded) raise();
  }
  return QWidget::eventFilter(watched, event);
}

void Toast::mousePressEvent(QMouseEvent* event) {
  event->accept();
  notices_.dismiss();
}

void Toast::paintEvent(QPaintEvent*) {
  const Palette& palette = theme_.palette();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.border, 1));
  painter.setBrush(palette.panel);
  // The half-pixel inset keeps the 1-pixel antialiased border inside the widget rather than cut
  // off at its edge.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

  QTextLayout layout(shownText_, font());
  // The inner width here is at least the widest line found in place, so the lines break as they
  // did when the card was sized.
  layOut(layout, width() - 2 * kPaddingX);
  painter.setPen(palette.text);
  layout.draw(&painter, QPointF(kPaddingX, kPaddingY));
}

}  // namespace plenk
