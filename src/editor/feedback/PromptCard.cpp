#include "editor/feedback/PromptCard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "editor/feedback/ModalCard.h"

namespace plenk {

namespace {

enum class KeyAnswer { none, save, cancel };

KeyAnswer keyAnswer(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return KeyAnswer::save;
    case Qt::Key_Escape:
      return KeyAnswer::cancel;
    default:
      return KeyAnswer::none;
  }
}

QString promptText(const std::string& name) {
  return QStringLiteral("“") + QString::fromStdString(name) +
         QStringLiteral("” has unsaved changes. They are lost if you don’t save them now.");
}

}  // namespace

PromptCard::PromptCard(QWidget* window, PromptStore& prompts, const ThemeStore& theme)
    : QObject(window), prompts_(&prompts) {
  card_ = new ModalCard(window, theme, kPromptCardWidth);
  card_->setObjectName(QStringLiteral("promptCard"));
  card_->addTitle(QStringLiteral("Save changes?"));
  text_ = card_->addText(QString());
  QHBoxLayout* row = card_->addButtonRow();
  QPushButton* discard = card_->makeButton(QStringLiteral("Don’t save"), ModalCard::ButtonKind::danger);
  QPushButton* cancel = card_->makeButton(QStringLiteral("Cancel"), ModalCard::ButtonKind::plain);
  save_ = card_->makeButton(QStringLiteral("Save"), ModalCard::ButtonKind::primary);
  row->addWidget(discard);
  row->addStretch(1);
  row->addWidget(cancel);
  row->addWidget(save_);

  connect(discard, &QPushButton::clicked, this, [this] { answer(PromptAnswer::discard); });
  connect(cancel, &QPushButton::clicked, this, [this] { answer(PromptAnswer::cancel); });
  connect(save_, &QPushButton::clicked, this, [this] { answer(PromptAnswer::save); });
  connect(card_, &ModalCard::backdropPressed, this, [this] { answer(PromptAnswer::cancel); });
  connect(&prompts, &PromptStore::changed, this, &PromptCard::sync);
  connect(&prompts, &QObject::destroyed, this, &PromptCard::sync);
  sync();
}

void PromptCard::answer(PromptAnswer answer) {
  if (prompts_) prompts_->answer(answer);
}

void PromptCard::sync() {
  const bool asking = prompts_ && prompts_->prompt().has_value();
  if (!asking) {
    qApp->removeEventFilter(this);
    card_->close();
    return;
  }
  text_->setText(promptText(*prompts_->prompt()));
  if (card_->isOpen()) return;
  card_->open();
  // Installed after the card's own filter, so it hears the keys first.
  qApp->installEventFilter(this);
  save_->setFocus(Qt::OtherFocusReason);
}

bool PromptCard::isForThisWindow(QObject* target) const {
  if (auto* widget = qobject_cast<QWidget*>(target)) return widget->window() == card_->window();
  if (auto* window = qobject_cast<QWindow*>(target)) return window == card_->window()->windowHandle();
  return false;
}

bool PromptCard::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  const KeyAnswer meant = keyAnswer(key);
  if (meant == KeyAnswer::none || !card_->isOpen() || !isForThisWindow(watched)) return false;
  // Claimed before any shortcut of the window can take the key; the press follows.
  if (type == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  // A key still held from before the question asks nothing.
  if (key.isAutoRepeat()) return true;
  answer(meant == KeyAnswer::save ? PromptAnswer::save : PromptAnswer::cancel);
  return true;
}

}  // namespace plenk
