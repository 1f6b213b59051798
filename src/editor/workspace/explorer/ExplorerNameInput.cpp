/*
 * A row editor made of a QLineEdit that this widget filters, a hidden failure label, and an icon
 * painted into the left margin that the layout leaves free. Enter and loss of focus both lead into
 * submit, which drops calls while busy_ is set; Escape becomes cancelled. hideQuietly raises
 * quiet_ around hide, so the focus loss that hiding causes is not taken for a submit.
 */
#include "editor/workspace/explorer/ExplorerNameInput.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "editor/theme/ThemeStore.h"

namespace plenk {
namespace {

constexpr int kIconSize = 16;
constexpr int kIconGap = 6;

}  // namespace

ExplorerNameInput::ExplorerNameInput(ExplorerIcon icon, const QString& placeholder, const ThemeStore& theme,
                                     QWidget* parent)
    : QWidget(parent), theme_(theme), icon_(icon) {
  setObjectName("explorerNameInput");
  auto* layout = new QHBoxLayout(this);
  // The left margin of icon size plus gap (22 pixels) is the space paintEvent draws the icon into,
  // so the field begins just after it.
  layout->setContentsMargins(kIconSize + kIconGap, 2, 6, 2);
  layout->setSpacing(4);

  field_ = new QLineEdit(this);
  field_->setObjectName("explorerNameField");
  field_->setPlaceholderText(placeholder);
  field_->installEventFilter(this);
  layout->addWidget(field_, 1);

  failureMark_ = new QLabel("!", this);
  failureMark_->setObjectName("explorerInputError");
  failureMark_->setAlignment(Qt::AlignCenter);
  failureMark_->setFixedWidth(14);
  failureMark_->hide();
  layout->addWidget(failureMark_);

  // Focus given to the input passes on to the field, which is how the tree focuses it.
  setFocusProxy(field_);
  connect(field_, &QLineEdit::returnPressed, this, &ExplorerNameInput::submit);
}

// An empty string means no failure is showing; the text itself is kept in the label's tooltip.
QString ExplorerNameInput::failure() const { return failureMark_->isHidden() ? QString() : failureMark_->toolTip(); }

void ExplorerNameInput::showFailure(const QString& text) {
  failureMark_->setToolTip(text);
  // The same text as the accessible name lets assistive tools read the failure, not only a hover.
  failureMark_->setAccessibleName(text);
  failureMark_->show();
}

void ExplorerNameInput::hideQuietly() {
  // quiet_ is true only for the duration of the hide call, so the eventFilter skips the submit for
  // any focus loss it sees then.
  quiet_ = true;
  hide();
  quiet_ = false;
}

void ExplorerNameInput::submit() {
  if (busy_) return;
  Q_EMIT submitted(field_->text());
}

bool ExplorerNameInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched != field_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Escape belongs to the field while it is open, not to a shortcut.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) event->accept();
      break;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Returning true consumes the key, so the field never handles Escape itself.
        Q_EMIT cancelled();
        return true;
      }
      break;
    case QEvent::FocusOut: {
      // Switching to another program or opening the field's own text menu
      // leaves the name being typed alone; anything else inside the window
      // counts as leaving the field.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // The popup reason also covers the field's own context menu taking focus.
      if (quiet_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
      submit();
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void ExplorerNameInput::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The icon is centred vertically in the row and sits in the margin left of the field.
  const QRectF box(0, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
  paintExplorerIcon(painter, icon_, box, theme_.palette().muted);
}

}  // namespace plenk
