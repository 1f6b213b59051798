#include "editor/canvas/style/SegmentedControl.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace plenk {

namespace {
// Room beside a segment's label for the button's padding.
constexpr int kLabelRoom = 16;
}  // namespace

SegmentedControl::SegmentedControl(std::vector<SegmentOption> options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (std::size_t i = 0; i < options_.size(); ++i) {
    auto* button = new QPushButton(options_[i].label, this);
    button->setObjectName(QStringLiteral("styleSegment"));
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumWidth(0);
    // Narrow panels squeeze the buttons alike rather than growing past their width.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The store decides which button is active; the click only reports.
    connect(button, &QPushButton::clicked, this, [this, i, button] {
      button->setChecked(!button->isChecked());
      if (onPick) onPick(options_[i].value);
    });
    // Each button's share of the row follows its label, so a long label
    // ("Hachure") is not cut while a short one has room to spare.
    row->addWidget(button, button->fontMetrics().horizontalAdvance(options_[i].label) + kLabelRoom);
    buttons_.push_back(button);
  }
}

void SegmentedControl::setShownValue(const Json& value) {
  for (std::size_t i = 0; i < options_.size(); ++i) buttons_[i]->setChecked(options_[i].value == value);
}

QString SegmentedControl::activeLabel() const {
  for (std::size_t i = 0; i < options_.size(); ++i) {
    if (buttons_[i]->isChecked()) return options_[i].label;
  }
  return {};
}

}  // namespace plenk
