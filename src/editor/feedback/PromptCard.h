#pragma once
// The save-changes card, shown while the PromptStore has a question:
// "Save changes?", the document's name, and "Don’t save", "Cancel" and
// "Save" (which takes the focus). Escape answers cancel and Enter answers
// save before any other key handling sees them; a press on the backdrop
// answers cancel.

#include <QPointer>
#include <QWidget>

#include "editor/feedback/PromptStore.h"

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
  bool isForThisWindow(QObject* target) const;

  QPointer<PromptStore> prompts_;
  ModalCard* card_ = nullptr;
  QLabel* text_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace plenk
