#include "editor/feedback/PromptStore.h"

#include <utility>

namespace plenk {

std::string_view promptAnswerText(PromptAnswer answer) {
  switch (answer) {
    case PromptAnswer::save:
      return "save";
    case PromptAnswer::discard:
      return "discard";
    case PromptAnswer::cancel:
      break;
  }
  return "cancel";
}

PromptStore::~PromptStore() {
  // Nobody is left to show the question; the caller still hears back once.
  if (Callback waiting = std::exchange(waiting_, nullptr)) waiting(PromptAnswer::cancel);
}

void PromptStore::ask(std::string name, Callback onAnswer) {
  // The earlier caller hears cancel first. Its handler may ask again; that
  // question is older than this one and is cancelled as well.
  while (name_) {
    Callback earlier = std::exchange(waiting_, nullptr);
    name_.reset();
    if (earlier) earlier(PromptAnswer::cancel);
  }
  name_ = std::move(name);
  waiting_ = std::move(onAnswer);
  Q_EMIT changed();
}

void PromptStore::answer(PromptAnswer answer) {
  if (!name_) return;
  Callback waiting = std::exchange(waiting_, nullptr);
  name_.reset();
  Q_EMIT changed();
  if (waiting) waiting(answer);
}

}  // namespace plenk
