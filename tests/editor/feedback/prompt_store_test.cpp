// The save-changes question: one at a time, every caller hears back exactly
// once, and an answer without a question does nothing.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>
#include <vector>

#include "editor/feedback/PromptStore.h"

namespace plenk {
namespace {

// This collects (caller, answer) pairs in the order the store calls back.
struct Heard {
  std::vector<std::pair<std::string, PromptAnswer>> answers;
  // Each callback tags its answers with who asked, so tests can tell which caller was answered.
  PromptStore::Callback callerFor(std::string who) {
    return [this, who](PromptAnswer answer) { answers.emplace_back(who, answer); };
  }
};

// Each answer reaches its caller exactly once and clears the question.
TEST(PromptStore, TheCallerHearsTheAnswerOnce) {
  for (PromptAnswer answer : {PromptAnswer::save, PromptAnswer::discard, PromptAnswer::cancel}) {
    SCOPED_TRACE(std::string(promptAnswerText(answer)));
    Heard heard;
    PromptStore prompts;
    prompts.ask("plan.plenk", heard.callerFor("a"));
    EXPECT_EQ(prompts.prompt(), "plan.plenk");
    prompts.answer(answer);
    EXPECT_FALSE(prompts.prompt());
    // Once the question is cleared, a second answer() is ignored, so only one answer is recorded.
    prompts.answer(PromptAnswer::save);
    ASSERT_EQ(heard.answers.size(), 1u);
    EXPECT_EQ(heard.answers[0].second, answer);
  }
}

// answer() with no open question leaves the prompt empty and emits no changed signal.
TEST(PromptStore, AnsweringWithoutAQuestionDoesNothing) {
  PromptStore prompts;
  QSignalSpy changed(&prompts, &PromptStore::changed);
  prompts.answer(PromptAnswer::save);
  EXPECT_FALSE(prompts.prompt());
  EXPECT_EQ(changed.count(), 0);
}

// A second ask() answers the first caller with cancel before the new question becomes the shown
// one.
TEST(PromptStore, ASecondQuestionCancelsTheFirst) {
  Heard heard;  // outlives the store, which answers what is still open
  PromptStore prompts;
  prompts.ask("first", heard.callerFor("first"));
  prompts.ask("second", heard.callerFor("second"));
  ASSERT_EQ(heard.answers.size(), 1u);
  EXPECT_EQ(heard.answers[0], std::make_pair(std::string("first"), PromptAnswer::cancel));
  EXPECT_EQ(prompts.prompt(), "second");
  prompts.answer(PromptAnswer::save);
  EXPECT_EQ(heard.answers.back(), std::make_pair(std::string("second"), PromptAnswer::save));
}

// The first caller asks again from inside its cancel callback. That "retry" is cancelled too, and
// "second" stays the shown question with no answer yet, giving two recorded answers.
TEST(PromptStore, ACallerThatAsksAgainWhenCancelledIsCancelledToo) {
  Heard heard;  // outlives the store, which answers what is still open
  PromptStore prompts;
  prompts.ask("first", [&](PromptAnswer answer) {
    heard.answers.emplace_back("first", answer);
    prompts.ask("retry", heard.callerFor("retry"));
  });
  prompts.ask("second", heard.callerFor("second"));
  ASSERT_EQ(heard.answers.size(), 2u);
  EXPECT_EQ(heard.answers[1], std::make_pair(std::string("retry"), PromptAnswer::cancel));
  EXPECT_EQ(prompts.prompt(), "second");
}

// Destroying the store gives its open question a cancel answer.
TEST(PromptStore, AStoreThatGoesAnswersItsOpenQuestionWithCancel) {
  Heard heard;
  auto prompts = std::make_unique<PromptStore>();
  prompts->ask("plan", heard.callerFor("a"));
  prompts.reset();
  ASSERT_EQ(heard.answers.size(), 1u);
  EXPECT_EQ(heard.answers[0].second, PromptAnswer::cancel);
}

}  // namespace
}  // namespace plenk
