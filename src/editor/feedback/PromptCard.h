#pragma once
// The save-changes card, shown while the PromptStore has a question:
// "Save changes?", the document's name, and "Don’t save", "Cancel" and
// "Save" (which takes the focus). Escape answers cancel and Enter answers
// save before any other key handling sees them; a press on the backdrop
// answers cancel.

#include <QWidget>

namespace plenk {

class ModalCard;
class PromptStore;
class ThemeStore;

class PromptCard : public QObject {
  Q_OBJECT
 public:
  PromptCard(QWidget* window, PromptStore& prompts, const ThemeStore& theme);
  ModalCard* card() const { return card_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PromptStore& prompts_;
  ModalCard* card_ = nullptr;
};

}  // namespace plenk
