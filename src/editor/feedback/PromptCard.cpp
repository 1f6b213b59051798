/*
 * Mirrors the PromptStore into a ModalCard: sync() runs on each store change and when the store is
 * destroyed, filling the card from the current question and opening it, or closing it when there
 * is none. Button clicks, Enter, Escape and a backdrop press all end in answer(), which passes the
 * answer to the store while it exists. The application-wide filter is installed only while the
 * card is open and turns Enter and Escape into the question's onEnter and onEscape answers.
 */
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

enum class KeyAnswer { none, enter, escape };

KeyAnswer keyAnswer(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return KeyAnswer::enter;
    case Qt::Key_Escape:
      return KeyAnswer::escape;
    default:
      return KeyAnswer::none;
  }
}

ModalCard::ButtonKind buttonKind(PromptChoice::Kind kind) {
  switch (kind) {
    case PromptChoice::Kind::primary:
      return ModalCard::ButtonKind::primary;
    case PromptChoice::Kind::danger:
      return ModalCard::ButtonKind::danger;
    case PromptChoice::Kind::plain:
      break;
  }
  return ModalCard::ButtonKind::plain;
}

}  // namespace

PromptCard::PromptCard(QWidget* window, PromptStore& prompts, const ThemeStore& theme)
    : QObject(window), prompts_(&prompts) {
  card_ = new ModalCard(window, theme, kPromptCardWidth);
  card_->setObjectName(QStringLiteral("promptCard"));
  title_ = card_->addTitle(QString());
  text_ = card_->addText(QString());
  buttons_ = card_->addButtonRow();

  connect(card_, &ModalCard::backdropPressed, this, [this] { answer(onEscape_); });
  connect(&prompts, &PromptStore::changed, this, &PromptCard::sync);
  // The store going away runs sync() as well, which closes the card.
  connect(&prompts, &QObject::destroyed, this, &PromptCard::sync);
  sync();
}

void PromptCard::answer(PromptAnswer answer) {
  if (prompts_) prompts_->answer(answer);
}

void PromptCard::showQuestion(const PromptQuestion& question) {
  title_->setText(QString::fromStdString(question.title));
  text_->setText(QString::fromStdString(question.text));
  onEnter_ = question.onEnter;
  onEscape_ = question.onEscape;
  // The old buttons go before the new ones are made; the stretch item has no widget and is only
  // deleted.
  while (QLayoutItem* item = buttons_->takeAt(0)) {
    if (QWidget* button = item->widget()) {
      // Out of the card at once (it may be the button being clicked).
      button->hide();
      button->setParent(nullptr);
      button->deleteLater();
    }
    delete item;
  }
  focused_ = nullptr;
  // Leading choices go left of the stretch, the rest to its right. The button whose answer is
  // onEnter becomes focused_; when several match, the last one wins, and when none does, focused_
  // stays null.
  const auto addChoices = [this, &question](bool leading) {
    for (const PromptChoice& choice : question.choices) {
      if (choice.leading != leading) continue;
      QPushButton* button = card_->makeButton(QString::fromStdString(choice.label), buttonKind(choice.kind));
      const PromptAnswer meant = choice.answer;
      connect(button, &QPushButton::clicked, this, [this, meant] { answer(meant); });
      buttons_->addWidget(button);
      if (meant == question.onEnter) focused_ = button;
    }
  };
  addChoices(true);
  buttons_->addStretch(1);
  addChoices(false);
  // Buttons added to a card already shown would only appear later: shown
  // and placed now, so the focus can go to one at once.
  for (int i = 0; i < buttons_->count(); ++i) {
    if (QWidget* button = buttons_->itemAt(i)->widget()) button->show();
  }
  // Activated at once, so the new buttons have their geometry before the focus is set.
  if (QLayout* layout = card_->card()->layout()) layout->activate();
}

void PromptCard::sync() {
  const bool asking = prompts_ && prompts_->question().has_value();
  if (!asking) {
    qApp->removeEventFilter(this);
    card_->close();
    return;
  }
  showQuestion(*prompts_->question());
  // The filter is installed only on the first opening; a question that replaces another while the
  // card is open keeps it.
  if (!card_->isOpen()) {
    card_->open();
    // Installed after the card's own filter, so it hears the keys first.
    qApp->installEventFilter(this);
  }
  // Set after open(), which itself focuses the card's first control.
  if (focused_) focused_->setFocus(Qt::OtherFocusReason);
}

bool PromptCard::isForThisWindow(QObject* target) const {
  if (auto* widget = qobject_cast<QWidget*>(target)) return widget->window() == card_->window();
  // Keys reach the native QWindow before its widgets, so both kinds of target are matched.
  if (auto* window = qobject_cast<QWindow*>(target)) return window == card_->window()->windowHandle();
  return false;
}

bool PromptCard::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Releases and all other events pass on untouched.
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
  answer(meant == KeyAnswer::enter ? onEnter_ : onEscape_);
  return true;
}

}  // namespace plenk
