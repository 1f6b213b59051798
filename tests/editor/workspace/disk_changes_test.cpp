// Another program changes the open document's file: a save asks before
// replacing it and writes nothing until answered; an unchanged document is
// reloaded, a changed one is told about.

#include <gtest/gtest.h>

#include <filesystem>

#include "WorkspaceFixture.h"
#include "editor/model/Document.h"
#include "editor/workspace/DiskWatch.h"

namespace plenk::test {
namespace {

class DiskChangesTest : public ::testing::Test, public WorkspaceFixture {
 protected:
  DiskWatch watch{DiskWatch::Services{scene, workspace, host, documents, prompts, notices}};

  // Another program writes the file, with a later time than ours.
  void rewriteElsewhere(const std::string& relative, const std::string& text) {
    folder.write(relative, text);
    std::filesystem::last_write_time(folder / relative,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
  }
  std::size_t elementsIn(const std::string& relative) const {
    const auto document = parseDocument(folder.read(relative));
    return document ? document->elements.size() : 999;
  }
  Result<bool> save() {
    Awaited<bool> saved;
    documents.saveDocument(saved.callback());
    return saved.wait();
  }
  void lookAtDisk() {
    watch.check();
    waitFor([this] { return !watch.busy(); });
  }
};

TEST_F(DiskChangesTest, ASaveOverAnotherProgramsChangesAsksFirst) {
  const std::string theirs = documentText("freestyle", oneRectangle("theirs000001"));
  struct Case {
    PromptAnswer answer;
    bool saved;
    std::size_t inOriginal;  // elements in plan.plenk afterwards
    const char* current;     // the current file afterwards
  } cases[] = {
      {PromptAnswer::cancel, false, 1, "plan.plenk"},
      {PromptAnswer::replace, true, 2, "plan.plenk"},
      {PromptAnswer::keepBoth, true, 1, "plan (2).plenk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(promptAnswerText(c.answer)));
    folder.write("plan.plenk", documentText("freestyle"));
    std::filesystem::remove(folder / "plan (2).plenk");
    open("plan.plenk");
    edit();
    edit();
    rewriteElsewhere("plan.plenk", theirs);
    questions.clear();
    promptAnswers = {c.answer};
    const Result<bool> saved = save();
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(*saved, c.saved);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "File changed on disk");
    EXPECT_EQ(questions[0].onEnter, PromptAnswer::keepBoth);  // Enter keeps both files
    EXPECT_EQ(elementsIn("plan.plenk"), c.inOriginal);
    EXPECT_EQ(currentFile(), folder.text(c.current));
    EXPECT_EQ(scene.state().dirty, !c.saved);
    if (c.answer == PromptAnswer::keepBoth) {
      EXPECT_EQ(elementsIn("plan (2).plenk"), 2u);
      EXPECT_EQ(folder.read("plan.plenk"), theirs);
    }
  }
}

TEST_F(DiskChangesTest, KeepBothTakesTheFirstFreeName) {
  folder.write("plan.plenk", documentText("freestyle"));
  folder.write("plan (2).plenk", "taken");
  open("plan.plenk");
  edit();
  rewriteElsewhere("plan.plenk", documentText("freestyle", oneRectangle("theirs000001")));
  promptAnswers = {PromptAnswer::keepBoth};
  ASSERT_TRUE(save().ok());
  EXPECT_EQ(currentFile(), folder.text("plan (3).plenk"));
  EXPECT_EQ(folder.read("plan (2).plenk"), "taken");
}

TEST_F(DiskChangesTest, SavesAskNothingWhenTheContentIsWhatWeHad) {
  folder.write("plan.plenk", documentText("freestyle"));
  open("plan.plenk");
  edit();
  ASSERT_TRUE(save().ok());  // our own write is no change by another program
  edit();
  // Touched (a new time, the same text): no question either.
  std::filesystem::last_write_time(folder / "plan.plenk",
                                   std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
  ASSERT_TRUE(save().ok());
  // Removed: saving writes it again.
  std::filesystem::remove(folder / "plan.plenk");
  edit();
  ASSERT_TRUE(save().ok());
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(elementsIn("plan.plenk"), 3u);
}

TEST_F(DiskChangesTest, AnUnchangedDocumentIsReloadedAChangedOneIsToldAbout) {
  folder.write("plan.plenk", documentText("freestyle"));
  open("plan.plenk");
  lookAtDisk();
  EXPECT_FALSE(notices.message());

  rewriteElsewhere("plan.plenk", documentText("freestyle", oneRectangle("theirs000001")));
  lookAtDisk();
  EXPECT_EQ(scene.state().elements.size(), 1u);
  EXPECT_FALSE(scene.state().dirty);
  EXPECT_EQ(notices.message(), "“plan” was changed on disk and has been reloaded.");

  // With unsaved changes: told once, nothing replaced.
  edit();
  notices.dismiss();
  rewriteElsewhere("plan.plenk", documentText("freestyle"));
  lookAtDisk();
  EXPECT_EQ(scene.state().elements.size(), 2u);
  EXPECT_EQ(notices.message(), "“plan” was changed on disk by another program. Saving asks before replacing it.");
  notices.dismiss();
  lookAtDisk();
  EXPECT_FALSE(notices.message());

  // A version that is not a document replaces nothing either.
  scene.markSaved();
  rewriteElsewhere("plan.plenk", "{ not json");
  std::filesystem::last_write_time(folder / "plan.plenk",
                                   std::filesystem::file_time_type::clock::now() + std::chrono::seconds(9));
  lookAtDisk();
  EXPECT_EQ(scene.state().elements.size(), 2u);
  ASSERT_TRUE(notices.message());
  EXPECT_EQ(notices.message()->rfind("“plan” was changed on disk and cannot be read now: ", 0), 0u);
}

}  // namespace
}  // namespace plenk::test
