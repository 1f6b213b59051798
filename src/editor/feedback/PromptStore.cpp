/*
 * Builds the save-changes question and holds the one open modal question with the callback waiting
 * for its answer. ask stores the question, its name and the callback, then emits changed. answer
 * clears all three, emits changed and then calls the callback. Asking while a question is open
 * first calls the earlier callback with cancel, and the destructor does the same for a callback
 * still waiting. name_ serves as the open-question flag, so name_ and question_ are always set and
 * cleared together.
 */
#include "editor/feedback/PromptStore.h"

#include <utility>

namespace plenk {

std::string_view promptAnswerText(PromptAnswer answer) {
  switch (answer) {
    case PromptAnswer::save:
      return "save";
    case PromptAnswer::discard:
      return "discard";
    case PromptAnswer::restore:
      return "restore";
    case PromptAnswer::replace:
      return "replace";
    case PromptAnswer::keepBoth:
      return "keep-both";
    case PromptAnswer::cancel:
      break;
  }
  // Reached for cancel and for any value outside the listed cases.
  return "cancel";
}

// Wraps the name in typographic quotes: "a.plenk" becomes “a.plenk”.
std::string quotedName(std::string_view name) { return "“" + std::string(name) + "”"; }

PromptQuestion saveChangesQuestion(std::string name) {
  PromptQuestion question;
  question.title = "Save changes?";
  // The text is built from name before name is moved on the next line; the other order would quote
  // a moved-from string.
  question.text = quotedName(name) + " has unsaved changes. They are lost if you don’t save them now.";
  question.name = std::move(name);
  // Only "Don’t save" is leading, so it stands alone on the left, with Cancel and Save on the
  // right.
  question.choices = {{"Don’t save", PromptAnswer::discard, PromptChoice::Kind::danger, true},
                      {"Cancel", PromptAnswer::cancel, PromptChoice::Kind::plain, false},
                      {"Save", PromptAnswer::save, PromptChoice::Kind::primary, false}};
  question.onEnter = PromptAnswer::save;
  question.onEscape = PromptAnswer::cancel;
  return question;
}

PromptStore::~PromptStore() {
  // Nobody is left to show the question; the caller still hears back once.
  if (Callback waiting = std::exchange(waiting_, nullptr)) waiting(PromptAnswer::cancel);
}

void PromptStore::ask(std::string name, Callback onAnswer) {
  ask(saveChangesQuestion(std::move(name)), std::move(onAnswer));
}

void PromptStore::ask(PromptQuestion question, Callback onAnswer) {
  // The earlier caller hears cancel first. Its handler may ask again; that
  // question is older than this one and is cancelled as well.
  while (name_) {
    // The state is cleared before the call, so a handler that asks again finds no open question. A
    // cancelled question emits no changed of its own; the one emit below covers it.
    Callback earlier = std::exchange(waiting_, nullptr);
    name_.reset();
    question_.reset();
    if (earlier) earlier(PromptAnswer::cancel);
  }
  name_ = question.name;
  question_ = std::move(question);
  waiting_ = std::move(onAnswer);
  Q_EMIT changed();
}

void PromptStore::answer(PromptAnswer answer) {
  // With no open question, for example on a second press, the answer is dropped.
  if (!name_) return;
  // changed goes out before the callback, so observers see the card closed before the callback can
  // open another one.
  Callback waiting = std::exchange(waiting_, nullptr);
  name_.reset();
  question_.reset();
  Q_EMIT changed();
  if (waiting) waiting(answer);
}

}  // namespace plenk
