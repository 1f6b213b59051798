#pragma once
// The question card, shown while the PromptStore has a question: its title,
// its text and its buttons (the one Enter answers takes the focus). Escape
// and Enter answer before any other key handling sees them; a press on the
// backdrop answers as Escape does.

#include <QPointer>
#include <QWidget>

#include "editor/feedback/PromptStore.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace plenk {

class ModalCard;
class ThemeStore;

inline constexpr int kPromptCardWidth = 320;

class PromptCard : public QObject {
  Q_OBJECT
 public:
  // Lives as long as `window`; the store may go first, which closes the card.
  PromptCard(QWidget* window, PromptStore& prompts, const ThemeStore& theme);
  ModalCard* card() const { return card_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void sync();
  void answer(PromptAnswer answer);
  void showQuestion(const PromptQuestion& question);
  bool isForThisWindow(QObject* target) const;

  QPointer<PromptStore> prompts_;
  ModalCard* card_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* text_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
  QPushButton* focused_ = nullptr;
  PromptAnswer onEnter_ = PromptAnswer::save;
  PromptAnswer onEscape_ = PromptAnswer::cancel;
};

}  // namespace plenk
