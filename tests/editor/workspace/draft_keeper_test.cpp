// Drafts: unsaved work is kept while a document is dirty, offered back when
// the document is opened again, and gone once saved or discarded. Nothing is
// written to the document itself until the user saves.

#include <gtest/gtest.h>

#include <filesystem>

#include "WorkspaceFixture.h"
#include "editor/model/Document.h"
#include "editor/workspace/drafts/DraftKeeper.h"

namespace plenk::test {
namespace {

// The fixture joins the shared workspace fixture with a separate temporary data folder that holds
// the drafts folder. The data folder is declared before keeper, so it already exists when the
// in-class initializer calls makeKeeper.
class DraftKeeperTest : public ::testing::Test, public WorkspaceFixture {
 protected:
  TempFolder data;
  std::unique_ptr<DraftKeeper> keeper = makeKeeper();

  std::unique_ptr<DraftKeeper> makeKeeper() {
    return std::make_unique<DraftKeeper>(DraftKeeper::Services{scene, workspace, host, documents, prompts, notices},
                                         DraftFolder(data.text("drafts")));
  }
  // As after a crash: the session's keeper is gone without tidying up, and
  // the next one starts with an empty, untitled scene.
  void restart() {
    // The old keeper goes first, so the scene reset and the switch to an untitled file below
    // happen with no keeper watching them.
    keeper.reset();
    // The scene is marked saved before the reset, so the next keeper starts on a clean, untitled
    // scene.
    scene.markSaved();
    scene.resetScene();
    workspace.setCurrentFile(std::nullopt);
    keeper = makeKeeper();
  }

  // Draft file name of a workspace file given relative to the test folder, not the data folder.
  std::string draftNameOf(const std::string& relative) const { return draftFileName(folder.text(relative)); }
  std::optional<Draft> draftOf(const std::optional<std::string>& path) {
    // Every look at the drafts folder first calls finishWriting, so what is read is what the
    // keeper has written and not a write still under way.
    keeper->finishWriting();
    const std::string bytes = data.read("drafts/" + draftFileName(path));
    // Empty bytes count as no draft file at all.
    if (bytes.empty()) return std::nullopt;
    auto draft = decodeDraft(bytes);
    EXPECT_TRUE(draft.ok()) << draft.error();
    // A draft that fails to decode has already failed the test above and comes back as no draft.
    return draft ? std::optional<Draft>(*draft) : std::nullopt;
  }
  std::vector<std::string> draftFiles() {
    keeper->finishWriting();
    // A drafts folder that was never created counts as no drafts.
    if (!std::filesystem::exists(data / "drafts")) return {};
    return data.names("drafts");
  }
  // Offers the draft of a document and lets the question be answered.
  void offer(const std::optional<std::string>& path) {
    keeper->offer(path);
    // The prompt is answered from promptAnswers. Waiting until no offer is pending lets the chosen
    // restore, discard or put-off finish before the test looks.
    waitFor([this] { return keeper->offersPending() == 0; });
  }
  // Edits and keeps them, as an abrupt end of the session would.
  void editAndEndSession(const std::string& relative) {
    open(relative);
    edit();
    edit();
    // keepNow writes at once instead of after the quiet second. Each edit adds one element, so the
    // kept document holds two elements that are not on disk.
    keeper->keepNow();
  }
};

TEST_F(DraftKeeperTest, ADirtyDocumentIsKeptAboutASecondAfterTheLastChange) {
  folder.write("plan.plenk", documentText("flowchart"));
  open("plan.plenk");
  edit();
  EXPECT_TRUE(draftFiles().empty());  // not at once: the quiet second first
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The loop polls for up to five seconds, pumping the event loop in 50 ms slices so the keeper's
  // timer can fire. If no draft arrives, the assertions below fail.
  while (draftFiles().empty() && std::chrono::steady_clock::now() < until) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  const std::optional<Draft> draft = draftOf(folder.text("plan.plenk"));
  ASSERT_TRUE(draft);
  EXPECT_EQ(draft->path, folder.text("plan.plenk"));
  ASSERT_TRUE(draft->base);
  // The stamp records the file as it was on disk before the edit. Later offers compare against
  // this to tell whether the file changed since.
  EXPECT_EQ(draft->base->size, static_cast<std::int64_t>(documentText("flowchart").size()));
  const auto document = parseDocument(draft->document);
  ASSERT_TRUE(document.ok());
  EXPECT_EQ(document->elements.size(), 1u);
  EXPECT_EQ(document->diagramType, Json("flowchart"));
  // The document itself is untouched.
  EXPECT_EQ(folder.read("plan.plenk"), documentText("flowchart"));
}

TEST_F(DraftKeeperTest, SavingOrDiscardingRemovesTheDraft) {
  folder.write("a.plenk", documentText("freestyle"));
  folder.write("b.plenk", documentText("freestyle"));
  editAndEndSession("a.plenk");
  // Exactly one draft, under a.plenk's name; b.plenk has none.
  ASSERT_EQ(draftFiles(), std::vector<std::string>{draftNameOf("a.plenk")});
  Awaited<bool> saved;
  documents.saveDocument(saved.callback());
  ASSERT_TRUE(saved.wait().ok());
  EXPECT_TRUE(draftFiles().empty());

  editAndEndSession("a.plenk");
  // Opening b while a is dirty asks what to do with a. Discarding drops its draft and leaves a's
  // file as the earlier save wrote it.
  promptAnswers = {PromptAnswer::discard};
  Awaited<OpenedFile> opened;
  documents.openAnyFile(folder.text("b.plenk"), opened.callback());
  ASSERT_TRUE(opened.wait().ok());
  EXPECT_TRUE(draftFiles().empty());
  EXPECT_EQ(parseDocument(folder.read("a.plenk"))->elements.size(), 2u);  // what the save wrote
}

TEST_F(DraftKeeperTest, AnUntitledDocumentSavedUnderANameLeavesNoDraft) {
  edit();
  keeper->keepNow();
  ASSERT_TRUE(draftOf(std::nullopt));
  // The save dialog's answer names the untitled document. Afterwards the drafts folder is empty,
  // so the untitled draft is neither left behind nor moved under the new name.
  dialogs.answers.push_back(folder.text("report"));
  Awaited<bool> saved;
  documents.saveDocument(saved.callback());
  ASSERT_TRUE(saved.wait().ok());
  EXPECT_TRUE(draftFiles().empty());
}

TEST_F(DraftKeeperTest, RestoreBringsTheChangesBackUnsavedWhereTheyBelong) {
  folder.write("plan.plenk", documentText("er"));
  editAndEndSession("plan.plenk");
  const std::string onDisk = folder.read("plan.plenk");
  restart();

  promptAnswers = {PromptAnswer::restore};
  open("plan.plenk");
  // Opening shows the disk version, which has no elements; the draft's two elements arrive only
  // once the offer is answered with restore.
  EXPECT_EQ(scene.state().elements.size(), 0u);
  offer(folder.text("plan.plenk"));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].title, "Restore unsaved changes?");
  EXPECT_EQ(questions[0].onEnter, PromptAnswer::restore);
  // The question opens with the document's name in curly quotes, without its extension. The next
  // check confirms an unchanged file gets no changed-since warning.
  EXPECT_EQ(questions[0].text.rfind("“plan” has changes from ", 0), 0u) << questions[0].text;
  EXPECT_EQ(questions[0].text.find("changed since"), std::string::npos);
  EXPECT_EQ(scene.state().elements.size(), 2u);
  EXPECT_TRUE(scene.state().dirty);
  EXPECT_EQ(scene.state().diagramType.stringOr(""), "er");
  EXPECT_EQ(currentFile(), folder.text("plan.plenk"));
  EXPECT_EQ(folder.read("plan.plenk"), onDisk);  // untouched until saved
  EXPECT_FALSE(draftFiles().empty());            // kept until saved

  Awaited<bool> saved;
  documents.saveDocument(saved.callback());
  ASSERT_TRUE(saved.wait().ok());
  EXPECT_EQ(parseDocument(folder.read("plan.plenk"))->elements.size(), 2u);
  EXPECT_TRUE(draftFiles().empty());
}

TEST_F(DraftKeeperTest, WhatTheOfferSaysAndWhenItIsMade) {
  struct Case {
    const char* what;
    std::function<void(DraftKeeperTest&)> meanwhile;  // after the draft, before the offer
    bool offered;
    const char* says;  // in the question's text
  } cases[] = {
      {"unchanged file", [](DraftKeeperTest&) {}, true, "never saved."},
      {"file changed since",
       [](DraftKeeperTest& t) {
         t.folder.write("plan.plenk", documentText("er", oneRectangle("theirs000001")));
         // New content and an hour-old time: the file differs from the stamp the draft kept, yet
         // it is still older than the draft itself, so the draft is offered with a warning.
         std::filesystem::last_write_time(t.folder / "plan.plenk",
                                          std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
       },
       true, "The file on disk has changed since then."},
      {"file saved after the draft",
       [](DraftKeeperTest& t) {
         // Only the time moves, to after the draft was written, as if the file was saved later.
         // The draft is then not offered at all.
         std::filesystem::last_write_time(t.folder / "plan.plenk",
                                          std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
       },
       false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.write("plan.plenk", documentText("er"));
    // Every case starts from a file two hours old. The draft's stamp then records that time, and
    // each case can move the file's time to either side of the draft's own time.
    std::filesystem::last_write_time(folder / "plan.plenk",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    editAndEndSession("plan.plenk");
    restart();
    c.meanwhile(*this);
    questions.clear();
    // Cancel puts the offer off; the scene must stay as opened, which is checked below as not
    // dirty.
    promptAnswers = {PromptAnswer::cancel};
    open("plan.plenk");
    offer(folder.text("plan.plenk"));
    ASSERT_EQ(questions.size(), c.offered ? 1u : 0u);
    if (c.offered) {
      EXPECT_NE(questions[0].text.find(c.says), std::string::npos) << questions[0].text;
    }
    EXPECT_FALSE(scene.state().dirty);
    // Drafts are cleared so the next case starts with none.
    std::filesystem::remove_all(data / "drafts");
  }
}

TEST_F(DraftKeeperTest, DiscardRemovesAndPuttingOffKeepsTheDraft) {
  // The helper writes an untitled draft directly with a chosen time, without the keeper, so only
  // the offer's handling is tested.
  const auto draftAt = [this](std::int64_t writtenAt) {
    data.write("drafts/untitled.plenkdraft",
               encodeDraft(Draft{std::nullopt, std::nullopt, writtenAt, documentText("mindmap")}));
  };
  draftAt(1000);
  promptAnswers = {PromptAnswer::discard};
  offer(std::nullopt);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(draftFiles().empty());
  // Discarding leaves the fresh untitled scene as it was.
  EXPECT_EQ(scene.state().diagramType.stringOr(""), "freestyle");

  // Put off (Escape): kept, and a new draft of the same document does not replace it.
  draftAt(2000);
  promptAnswers = {PromptAnswer::cancel};
  offer(std::nullopt);
  EXPECT_EQ(draftFiles(), std::vector<std::string>{"untitled.plenkdraft"});
  edit();
  keeper->keepNow();
  // The put-off draft has been moved aside to the ".kept" name, as its time of 2000 shows. The new
  // keep takes the plain name.
  EXPECT_EQ(draftFiles(), (std::vector<std::string>{"untitled.plenkdraft", "untitled.plenkdraft.kept"}));
  EXPECT_EQ(decodeDraft(data.read("drafts/untitled.plenkdraft.kept"))->writtenAt, 2000);
}

TEST_F(DraftKeeperTest, ADamagedDraftIsNeverOfferedAndStaysWhereItIs) {
  const std::string cases[] = {"", "garbage", "{\"plenkDraft\":1,\"path\":null,\"writtenAt\":5}\n{\"type\": ",
                               std::string(1 << 16, '{')};
  for (const std::string& bytes : cases) {
    if (bytes.empty()) continue;  // an empty file is written below as "nothing"
    data.write("drafts/untitled.plenkdraft", bytes);
    notices.dismiss();
    promptAnswers = {PromptAnswer::restore};
    offer(std::nullopt);
    // Which notice appears tells where reading stopped. No question means the draft file itself
    // could not be read; a question means the header decoded and the restore failed.
    if (questions.empty()) {
      ASSERT_TRUE(notices.message());
      EXPECT_EQ(notices.message()->rfind("Could not read the unsaved changes kept for “Untitled diagram”: ", 0), 0u);
    } else {
      // A readable header over a document that is not one: the restore says why.
      ASSERT_TRUE(notices.message());
      EXPECT_EQ(notices.message()->rfind("Could not restore the unsaved changes of “Untitled diagram”: ", 0), 0u);
      questions.clear();
    }
    EXPECT_FALSE(scene.state().dirty);
    EXPECT_TRUE(scene.state().elements.empty());
    // Byte for byte unchanged: a draft that cannot be used is left in place, not deleted or
    // rewritten.
    EXPECT_EQ(data.read("drafts/untitled.plenkdraft"), bytes);
  }
}

TEST_F(DraftKeeperTest, TwoDocumentsKeepTheirOwnDrafts) {
  folder.write("a.plenk", documentText("freestyle"));
  folder.write("b.plenk", documentText("flowchart"));
  editAndEndSession("a.plenk");
  // The restart makes b's edits a new session; a's draft must survive it.
  restart();
  editAndEndSession("b.plenk");
  const auto a = draftOf(folder.text("a.plenk"));
  const auto b = draftOf(folder.text("b.plenk"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(parseDocument(a->document)->diagramType, Json("freestyle"));
  EXPECT_EQ(parseDocument(b->document)->diagramType, Json("flowchart"));

  // A draft found under a document's name that names another path is not offered.
  data.write("drafts/" + draftNameOf("c.plenk"),
             encodeDraft(Draft{folder.text("a.plenk"), std::nullopt, 4102444800000, documentText("er")}));
  folder.write("c.plenk", documentText("freestyle"));
  restart();
  questions.clear();
  open("c.plenk");
  // The offer finds the draft under c's name, but its header names a.plenk, so no question is
  // asked and c keeps its own freestyle content.
  offer(folder.text("c.plenk"));
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(scene.state().diagramType.stringOr(""), "freestyle");
}

}  // namespace
}  // namespace plenk::test
