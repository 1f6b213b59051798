#pragma once
// The questions the editor asks in its modal card: whether unsaved changes
// should be saved, whether kept changes should be restored, whether a file
// changed by another program should be replaced. At most one at a time:
// asking while a question is open answers the earlier one with cancel first.

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plenk {

enum class PromptAnswer { save, discard, cancel, restore, replace, keepBoth };

// "save", "discard", "cancel", "restore", "replace", "keep-both".
std::string_view promptAnswerText(PromptAnswer answer);

// One button of a question. Buttons marked `leading` stand on the left of
// the card, the others on the right, each group in list order.
struct PromptChoice {
  enum class Kind { plain, primary, danger };
  std::string label;
  PromptAnswer answer;
  Kind kind = Kind::plain;
  bool leading = false;
};

struct PromptQuestion {
  std::string name;  // the display name of the document it is about
  std::string title;
  std::string text;
  std::vector<PromptChoice> choices;
  // What Enter answers (its button takes the focus) and what Escape and a
  // press beside the card answer.
  PromptAnswer onEnter = PromptAnswer::save;
  PromptAnswer onEscape = PromptAnswer::cancel;
};

// A document's name as questions and notices quote it: “name”.
std::string quotedName(std::string_view name);

// "Save changes?" about the document `name`: "Don’t save", "Cancel", "Save".
PromptQuestion saveChangesQuestion(std::string name);

class PromptStore : public QObject {
  Q_OBJECT
 public:
  using Callback = std::function<void(PromptAnswer)>;
  using QObject::QObject;
  // An open question is answered with cancel when the store goes.
  ~PromptStore() override;

  // The display name of the document the open question is about.
  const std::optional<std::string>& prompt() const { return name_; }
  // The open question, whole.
  const std::optional<PromptQuestion>& question() const { return question_; }
  // Opens the save-changes question about the document `name`; onAnswer is
  // called once, with the user's decision.
  void ask(std::string name, Callback onAnswer);
  // Opens any question; onAnswer is called once.
  void ask(PromptQuestion question, Callback onAnswer);
  // Closes the open question with this answer; nothing without one.
  void answer(PromptAnswer answer);

 Q_SIGNALS:
  void changed();

 private:
  std::optional<std::string> name_;
  std::optional<PromptQuestion> question_;
  Callback waiting_;
};

}  // namespace plenk
