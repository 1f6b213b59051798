/*
 * Builds rows for a member list on demand. Each row's callbacks capture the row's index, so a row
 * always reports the same index and is reused when the list grows again. setCount hides rows
 * beyond the count instead of deleting them. The owner assigns the on-callbacks, and an unset
 * callback makes its event do nothing.
 */
#include "editor/panels/MemberRows.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/panels/SidePanel.h"

namespace plenk {

namespace {
constexpr int kButtonSize = 24;
}  // namespace

MemberRows::MemberRows(MemberRowLook look, QWidget* parent) : QWidget(parent), look_(std::move(look)) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(4);
}

MemberRow MemberRows::makeRow(int i) {
  MemberRow row;
  row.box = new QWidget(this);
  auto* line = new QHBoxLayout(row.box);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(4);
  // The buttons take no focus, so clicking one leaves the focus in the field being typed.
  const auto smallButton = [&row](const QString& label, const QString& tooltip, const char* name) {
    auto* button = new QPushButton(label, row.box);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tooltip);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kButtonSize + 6, kButtonSize);
    return button;
  };
  if (look_.keyButton) {
    row.key = smallButton(QStringLiteral("-"), look_.keyTooltip, "panelKey");
    // The store decides whether the key shows as set; the click only asks.
    connect(row.key, &QPushButton::clicked, this, [this, i] {
      // A checkable button flips its own state before clicked is emitted. Flipping it back here
      // leaves the state unchanged until the owner sets it.
      rows_[static_cast<std::size_t>(i)].key->setChecked(!rows_[static_cast<std::size_t>(i)].key->isChecked());
      if (onKey) onKey(i);
    });
    line->addWidget(row.key);
  }
  row.field = new QLineEdit(row.box);
  row.field->setPlaceholderText(look_.placeholder);
  connect(row.field, &QLineEdit::textEdited, this, [this, i](const QString& text) {
    if (onEdit) onEdit(i, text);
  });
  connect(row.field, &QLineEdit::editingFinished, this, [this, i] {
    if (onFinish) onFinish(i);
  });
  line->addWidget(row.field, 1);
  if (!look_.toggleLabel.isEmpty()) {
    row.toggle = smallButton(look_.toggleLabel, look_.toggleTooltip, "panelToggle");
    row.toggle->setFixedSize(kButtonSize, kButtonSize);
    // Same flip-back as the key button: the owner sets the toggle's shown state.
    connect(row.toggle, &QPushButton::clicked, this, [this, i] {
      rows_[static_cast<std::size_t>(i)].toggle->setChecked(
          !rows_[static_cast<std::size_t>(i)].toggle->isChecked());
      if (onToggle) onToggle(i);
    });
    line->addWidget(row.toggle);
  }
  row.remove = makeIconButton(QStringLiteral("✕"), QStringLiteral("Remove"), row.box);
  connect(row.remove, &QToolButton::clicked, this, [this, i] {
    if (onRemove) onRemove(i);
  });
  line->addWidget(row.remove);
  column_->addWidget(row.box);
  return row;
}

// A negative count is taken as 0. Rows are made at their own position, so the index each one
// captures matches. For example, shrinking from 5 to 3 hides rows 3 and 4 and keeps them for
// reuse.
void MemberRows::setCount(int count) {
  count = std::max(count, 0);
  while (static_cast<int>(rows_.size()) < count) rows_.push_back(makeRow(static_cast<int>(rows_.size())));
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    rows_[static_cast<std::size_t>(i)].box->setVisible(i < count);
  }
  count_ = count;
}

// i must be below the number of rows made so far. The index is not checked.
void MemberRows::showText(int i, const QString& text) {
  showFieldText(rows_[static_cast<std::size_t>(i)].field, text);
}

}  // namespace plenk
