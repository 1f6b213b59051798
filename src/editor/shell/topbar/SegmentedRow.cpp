/*
 * Lays out checkable BarButtons in one row inside a thin rounded frame, each kInset pixels from
 * the frame and from its neighbours. A click runs the segment's callback but never checks the
 * segment. setCurrent checks the segment at the given index and unchecks all the others.
 */
#include "editor/shell/topbar/SegmentedRow.h"

#include <QHBoxLayout>
#include <QPainter>

#include "editor/shell/topbar/BarButton.h"
#include "editor/theme/ThemeStore.h"

namespace plenk {
namespace {
constexpr int kInset = 2;
constexpr double kRadius = 7;
}  // namespace

SegmentedRow::SegmentedRow(const ThemeStore& theme, QWidget* parent) : QWidget(parent), theme_(theme) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(kInset, kInset, kInset, kInset);
  layout->setSpacing(kInset);
  // Segments are kHeight - 2 * kInset = 26 px tall, so they fill the 30 px row inside the insets.
  setFixedHeight(kHeight);
  connect(&theme_, &ThemeStore::changed, this, qOverload<>(&QWidget::update));
}

BarButton* SegmentedRow::addSegment(const QString& text, const QString& toolTip, std::function<void()> pressed) {
  auto* button = new BarButton(theme_, BarButton::Look::plain, this);
  button->setText(text);
  button->setCheckable(true);
  if (!toolTip.isEmpty()) button->setToolTip(toolTip);
  button->setFixedHeight(kHeight - 2 * kInset);
  // pressed must hold a callable: calling an empty std::function throws std::bad_function_call.
  connect(button, &BarButton::clicked, this, [pressed = std::move(pressed)] { pressed(); });
  layout()->addWidget(button);
  segments_.push_back(button);
  return button;
}

void SegmentedRow::setCurrent(int index) {
  // An index outside 0..size-1, such as -1, leaves every segment unchecked.
  for (int i = 0; i < static_cast<int>(segments_.size()); ++i) segments_[i]->setChecked(i == index);
}

void SegmentedRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(theme_.palette().border, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

}  // namespace plenk
