#pragma once
// The save-changes question: at most one at a time. Asking while a question
// is open answers the earlier one with cancel first.

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plenk {

enum class PromptAnswer { save, discard, cancel };

// "save", "discard", "cancel".
std::string_view promptAnswerText(PromptAnswer answer);

class PromptStore : public QObject {
  Q_OBJECT
 public:
  using Callback = std::function<void(PromptAnswer)>;
  using QObject::QObject;
  // An open question is answered with cancel when the store goes.
  ~PromptStore() override;

  // The display name of the document the open question is about.
  const std::optional<std::string>& prompt() const { return name_; }
  // Opens the question about the document `name`; onAnswer is called once,
  // with the user's decision.
  void ask(std::string name, Callback onAnswer);
  // Closes the open question with this answer; nothing without one.
  void answer(PromptAnswer answer);

 Q_SIGNALS:
  void changed();

 private:
  std::optional<std::string> name_;
  Callback waiting_;
};

}  // namespace plenk
