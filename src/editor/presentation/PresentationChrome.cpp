/*
 * Paints the presentation view's overlays. These are a mouse-transparent yellow arrow placed by
 * its tip, and a translucent rounded pill with a pulsing red dot, the elided title and an optional
 * kind badge. A full-screen button is restyled from the light or dark palette. The pill's width
 * comes from sizeHint, which measures with the same fonts paintEvent draws with, and the pill
 * resizes itself when its content or title limit changes.
 */
#include "editor/presentation/PresentationChrome.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "editor/theme/Palette.h"

namespace plenk {

namespace {

constexpr int kPillHeight = 34;
constexpr int kPillPadding = 14;
constexpr int kDotSize = 8;
constexpr int kGap = 10;
const QColor kLiveRed(0xe0, 0x31, 0x31);

// The arrow pointer "M4 2l7 17 2.6-6.8L20.5 9.6z" of a 24 x 24 box.
QPainterPath arrowPath() {
  // The points are in the 24 by 24 box; paintEvent scales them to kSize.
  QPainterPath path(QPointF(4, 2));
  path.lineTo(11, 19);
  path.lineTo(13.6, 12.2);
  path.lineTo(20.5, 9.6);
  path.closeSubpath();
  return path;
}

QFont pillFont(const QFont& base, bool bold) {
  QFont font = base;
  font.setPixelSize(14);
  font.setBold(bold);
  return font;
}

}  // namespace

PresenterArrow::PresenterArrow(QWidget* parent) : QWidget(parent) {
  setObjectName("presenterCursor");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(kSize, kSize);
}

void PresenterArrow::placeTip(QPointF tip) {
  tip_ = tip;
  // Rounds the tip to whole pixels, then offsets by kTipOffset: a tip at (100.6, 50.2) puts the
  // widget at (98, 47).
  move(static_cast<int>(std::lround(tip.x())) - kTipOffset, static_cast<int>(std::lround(tip.y())) - kTipOffset);
}

void PresenterArrow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(kSize / 24.0, kSize / 24.0);
  const QPainterPath arrow = arrowPath();
  // A soft shadow: the arrow a little down and right, in a few faint layers.
  painter.setPen(Qt::NoPen);
  for (int i = 1; i <= 3; ++i) {
    painter.setBrush(QColor(0, 0, 0, 28));
    // Each of the three layers lies further out, by 0.35 right and 0.5 down per step in box units,
    // so the overlaps darken toward the arrow.
    painter.drawPath(arrow.translated(0.35 * i, 0.5 * i));
  }
  painter.setBrush(QColor(0xe4, 0xe8, 0x4a));
  QPen outline(QColor(0x33, 0x33, 0x0a), 1.4);
  outline.setJoinStyle(Qt::RoundJoin);
  painter.setPen(outline);
  painter.drawPath(arrow);
}

TitlePill::TitlePill(QWidget* parent) : QWidget(parent) {
  setObjectName("presentationHeader");
  setAttribute(Qt::WA_TranslucentBackground);
  // The dot's opacity from 1 to 0.35 and back every 1.8 seconds.
  pulse_.setStartValue(1.0);
  pulse_.setKeyValueAt(0.5, 0.35);
  pulse_.setEndValue(1.0);
  pulse_.setDuration(1800);
  // A loop count of -1 repeats without end; the animation is a member, so it stops with the pill.
  pulse_.setLoopCount(-1);
  connect(&pulse_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    dotOpacity_ = value.toDouble();
    // Repaints only the dot's strip, one pixel wider on each side, rather than the whole pill on
    // every frame.
    update(QRect(kPillPadding - 1, 0, kDotSize + 2, height()));
  });
  pulse_.start();
}

void TitlePill::setContent(const QString& title, const QString& kind) {
  if (title == title_ && kind == kind_) return;
  title_ = title;
  kind_ = kind;
  updateGeometry();
  // updateGeometry informs any layout of the new hint, and resize applies it directly for a pill
  // placed by hand.
  resize(sizeHint());
  update();
}

void TitlePill::setDark(bool dark) {
  dark_ = dark;
  update();
}

void TitlePill::setMaxTitleWidth(int width) {
  if (maxTitleWidth_ == width) return;
  // A negative limit is clamped to 0.
  maxTitleWidth_ = std::max(0, width);
  resize(sizeHint());
  update();
}

QString TitlePill::shownTitle() const {
  return QFontMetrics(pillFont(font(), true)).elidedText(title_, Qt::ElideRight, maxTitleWidth_);
}

QSize TitlePill::sizeHint() const {
  const QFontMetrics titleMetrics(pillFont(font(), true));
  int width = kPillPadding + kDotSize + kGap + titleMetrics.horizontalAdvance(shownTitle());
  // The 16 pixels are the badge's padding, 8 on each side of the centred kind text, matching
  // kindWidth in paintEvent.
  if (!kind_.isEmpty()) width += kGap + QFontMetrics(pillFont(font(), false)).horizontalAdvance(kind_) + 16;
  return QSize(width + kPillPadding, kPillHeight);
}

void TitlePill::paintEvent(QPaintEvent*) {
  const Palette& palette = paletteFor(dark_);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = palette.panel;
  fill.setAlphaF(0.92);
  painter.setPen(QPen(palette.border, 1));
  painter.setBrush(fill);
  // The half-pixel inset keeps the 1-pixel border inside the widget, and a radius of half the
  // height makes the ends fully round.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPillHeight / 2.0, kPillHeight / 2.0);

  int x = kPillPadding;
  QColor dot = kLiveRed;
  dot.setAlphaF(dotOpacity_);
  painter.setPen(Qt::NoPen);
  painter.setBrush(dot);
  painter.drawEllipse(QRectF(x, (height() - kDotSize) / 2.0, kDotSize, kDotSize));
  x += kDotSize + kGap;

  painter.setPen(palette.text);
  painter.setFont(pillFont(font(), true));
  const QString shown = shownTitle();
  const int titleWidth = QFontMetrics(painter.font()).horizontalAdvance(shown);
  painter.drawText(QRect(x, 0, titleWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
  x += titleWidth + kGap;

  if (kind_.isEmpty()) return;
  painter.setFont(pillFont(font(), false));
  const int kindWidth = QFontMetrics(painter.font()).horizontalAdvance(kind_) + 16;
  // The 22-pixel badge is centred in the 34-pixel pill, so its top sits at 6, and a radius of 11
  // rounds its ends.
  const QRectF badge(x, (height() - 22) / 2.0, kindWidth, 22);
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette.accentSoft);
  painter.drawRoundedRect(badge, 11, 11);
  painter.setPen(palette.accentSoftInk);
  painter.drawText(badge, Qt::AlignCenter, kind_);
}

FullScreenButton::FullScreenButton(QWidget* parent) : QPushButton(parent) {
  setObjectName("fullScreenButton");
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  showFullScreenState(false);
  // The light style is applied at construction, so the button is styled before any theme is passed
  // to it.
  setDark(false);
}

void FullScreenButton::showFullScreenState(bool fullScreen) {
  setText(fullScreen ? tr("Exit full screen") : tr("Full screen"));
  setToolTip(fullScreen ? tr("Leave full screen (Esc)") : tr("Full screen (F)"));
  // Refits the button to the new label's length.
  adjustSize();
}

void FullScreenButton::setDark(bool dark) {
  const Palette& palette = paletteFor(dark);
  setStyleSheet(QStringLiteral("#fullScreenButton { background: %1; color: %2; border: 1px solid %3;"
                               " border-radius: 8px; padding: 7px 14px; font-size: 13px; }"
                               "#fullScreenButton:hover { background: %4; }")
                    .arg(palette.panel.name(), palette.text.name(), palette.border.name(), palette.panel2.name()));
  adjustSize();
}

}  // namespace plenk
