// Opening, saving and creating documents through the real host commands,
// with the save-changes question answered by script.

#include <gtest/gtest.h>

#include "WorkspaceFixture.h"
#include "editor/model/Document.h"
#include "editor/model/Geometry.h"
#include "editor/render/ImageCache.h"

namespace plenk::test {
namespace {

// Drives DocumentCommands through WorkspaceFixture, whose host commands work on a temporary folder
// and reply later through the bridge, so each test waits on an Awaited result before checking. The
// fixture answers file dialogs and save-changes questions from queues. An empty dialog queue means
// a cancelled dialog, and an empty answer queue means cancel. The tests cover opening and failed
// opening, replacing a dirty scene, libraries, save and save-as, new documents, the chooser's
// start folder and filters, and the display name drawn from a path.
class DocumentCommandsTest : public ::testing::Test, public WorkspaceFixture {};

TEST_F(DocumentCommandsTest, OpeningADocumentLoadsItAndMakesItCurrent) {
  folder.write("plan.plenk", documentText("flowchart", oneRectangle("rect00000001")));
  // The scene gets an element and is marked saved, so opening asks no question yet must still
  // replace that element.
  edit();
  scene.markSaved();
  open("plan.plenk");
  EXPECT_EQ(scene.state().diagramType.stringOr(""), "flowchart");
  ASSERT_EQ(scene.state().elements.size(), 1u);
  EXPECT_FALSE(scene.state().dirty);
  // Loading clears the undo history, even though edit() committed a step before adding its
  // element.
  EXPECT_TRUE(scene.state().past.isEmpty());
  EXPECT_EQ(currentFile(), folder.text("plan.plenk"));
  // The display name is the file name without its folder and without the .plenk extension.
  EXPECT_EQ(documents.documentDisplayName(), "plan");
}

// A small picture is ready by the time the document is, so the first frame
// shows it rather than a placeholder painted over again; a large one is left
// to decode while the view shows its placeholder.
TEST_F(DocumentCommandsTest, SmallPicturesAreDecodedWhileTheDocumentIsRead) {
  const std::string small =
      "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGD4DwABBAEAX+XDSwAAAABJRU5ErkJggg==";
  // 3 << 20 is 3,145,728 'A' characters, so this data URL is far too large to be decoded while the
  // file is read.
  const std::string large = "data:image/png;base64," + std::string(std::size_t{3} << 20, 'A');
  const auto image = [](std::string_view id, const std::string& src) {
    return "{\"id\": \"" + std::string(id) + "\", \"type\": \"image\", \"x\": 0, \"y\": 0, \"width\": 10, "
           "\"height\": 10, \"src\": \"" + src + "\"}";
  };
  folder.write("pictures.plenk", documentText("freestyle", "[" + image("img00000001", small) + ", " +
                                                             image("img00000002", large) + "]"));
  open("pictures.plenk");
  ASSERT_EQ(scene.state().elements.size(), 2u);
  // The small picture is already Usable in the shared cache when open finishes, while the large
  // one has no cache state at all yet.
  EXPECT_EQ(ImageCache::instance().stateOf(small), ImageCache::State::Usable);
  EXPECT_EQ(ImageCache::instance().stateOf(large), std::nullopt);
}

TEST_F(DocumentCommandsTest, FilesThatCannotBeOpenedLeaveEverythingAsItWas) {
  folder.write("good.plenk", documentText("er"));
  folder.write("syntax.plenk", "{\"type\": ");
  folder.write("other.plenk", "{\"type\": \"plenklib\", \"version\": 1}");
  open("good.plenk");
  // good.plenk is opened and edited first, so each failure can be shown to leave the er scene, its
  // current file and its dirty flag untouched.
  edit();
  struct Case {
    const char* file;
    std::string expected;  // the whole text, or its start
    bool prefix;
  } cases[] = {
      {"missing.plenk", "Failed to read " + folder.text("missing.plenk"), true},
      {"syntax.plenk", "", true},  // the JSON reader's own words, no "Error: "
      {"other.plenk", "Error: Not a valid .plenk document", false},
  };
  // A missing file fails with the host's read message, malformed JSON with the reader's own text,
  // and well-formed JSON of another type with the fixed message.
  for (const Case& c : cases) {
    Awaited<Nothing> opened;
    documents.openDocumentFile(folder.text(c.file), opened.callback());
    const auto& result = opened.wait();
    ASSERT_FALSE(result.ok()) << c.file;
    // An empty expected prefix matches any text, so the syntax case really checks only that
    // "Error: " is absent, below.
    if (c.prefix) {
      EXPECT_EQ(result.error().rfind(c.expected, 0), 0u) << result.error();
    } else {
      EXPECT_EQ(result.error(), c.expected);
    }
    if (std::string(c.file) == "syntax.plenk") {
      EXPECT_EQ(result.error().rfind("Error: ", 0), std::string::npos);
    }
    EXPECT_EQ(currentFile(), folder.text("good.plenk")) << c.file;
    EXPECT_EQ(scene.state().diagramType.stringOr(""), "er");
    EXPECT_TRUE(scene.state().dirty);
  }
}

TEST_F(DocumentCommandsTest, ReplacingADirtyDocumentAsksFirst) {
  folder.write("first.plenk", documentText("flowchart"));
  folder.write("second.plenk", documentText("mindmap"));
  const std::string before = folder.read("first.plenk");

  // Cancel leaves everything; "Don't save" loses the edits; "Save" writes
  // them before the second document is loaded.
  const struct {
    // The answer given to the one question about first.plenk.
    PromptAnswer answer;
    // The diagram type the scene holds after the attempt.
    const char* kindAfter;
    // Whether first.plenk's text differs from its original afterwards.
    bool firstWritten;
  } cases[] = {
      {PromptAnswer::cancel, "flowchart", false},
      {PromptAnswer::discard, "mindmap", false},
      {PromptAnswer::save, "mindmap", true},
  };
  for (const auto& c : cases) {
    // Each case restores the original text, because the save case rewrote the file.
    folder.write("first.plenk", before);
    open("first.plenk");
    edit();
    promptAnswers = {c.answer};
    promptNames.clear();
    Awaited<OpenedFile> opened;
    documents.openAnyFile(folder.text("second.plenk"), opened.callback());
    // Even a cancelled replacement gives an ok result, marked with kind cancelled.
    ASSERT_TRUE(opened.wait().ok()) << opened.wait().error();
    // In every case exactly one question is asked, about "first", before anything is loaded.
    EXPECT_EQ(promptNames, std::vector<std::string>{"first"});
    EXPECT_EQ(opened.wait()->kind,
              c.answer == PromptAnswer::cancel ? OpenedFile::Kind::cancelled : OpenedFile::Kind::diagram);
    EXPECT_EQ(scene.state().diagramType.stringOr(""), c.kindAfter);
    // Only the save answer writes first.plenk, and it writes before the second document is loaded,
    // so the edit reaches the file.
    EXPECT_EQ(folder.read("first.plenk") != before, c.firstWritten) << promptAnswerText(c.answer);
    if (c.answer == PromptAnswer::cancel) EXPECT_TRUE(scene.state().dirty);
  }
}

TEST_F(DocumentCommandsTest, SavingAnUntitledDocumentFromThePromptAsksForAPath) {
  folder.write("next.plenk", documentText("er"));
  edit();
  // The save dialog is cancelled: nothing is replaced.
  promptAnswers = {PromptAnswer::save};
  // No dialog answer is queued, so the save dialog is cancelled and the whole open reports
  // cancelled with the scene still dirty.
  Awaited<OpenedFile> cancelled;
  documents.openAnyFile(folder.text("next.plenk"), cancelled.callback());
  ASSERT_TRUE(cancelled.wait().ok());
  EXPECT_EQ(cancelled.wait()->kind, OpenedFile::Kind::cancelled);
  EXPECT_EQ(promptNames, std::vector<std::string>{"Untitled diagram"});
  EXPECT_TRUE(scene.state().dirty);

  promptAnswers = {PromptAnswer::save};
  // The answer has no extension; the save adds .plenk and writes sketch.plenk.
  dialogs.answers.push_back(folder.text("sketch"));
  Awaited<OpenedFile> saved;
  documents.openAnyFile(folder.text("next.plenk"), saved.callback());
  ASSERT_TRUE(saved.wait().ok());
  EXPECT_EQ(saved.wait()->kind, OpenedFile::Kind::diagram);
  const auto written = parseDocument(folder.read("sketch.plenk"));
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(written->elements.size(), 1u);
  // The untitled scene went to sketch.plenk, and then next.plenk was opened and became the current
  // file.
  EXPECT_EQ(currentFile(), folder.text("next.plenk"));
}

TEST_F(DocumentCommandsTest, AFailedSaveInsideThePromptStopsTheOpening) {
  folder.mkdir("blocker.plenk");  // a folder where the file should go
  folder.write("next.plenk", documentText("er"));
  openWorkspace();
  edit();
  promptAnswers = {PromptAnswer::save};
  dialogs.answers.push_back(folder.text("blocker.plenk"));
  Awaited<OpenedFile> opened;
  documents.openAnyFile(folder.text("next.plenk"), opened.callback());
  // A folder sits where the chosen file should be written, so the write inside the prompt fails
  // and the whole open fails. The untitled freestyle scene stays dirty, with no current file.
  EXPECT_FALSE(opened.wait().ok());
  EXPECT_EQ(scene.state().diagramType.stringOr(""), "freestyle");
  EXPECT_TRUE(scene.state().dirty);
  EXPECT_FALSE(currentFile());
}

TEST_F(DocumentCommandsTest, LibrariesNeverAskAndTellWhatHappened) {
  folder.write("shapes.plenklib", "{}");
  edit();
  Awaited<OpenedFile> refused;
  // With no importer set, a file with the upper-case library extension is refused with a message
  // starting with "Error: ".
  documents.openAnyFile(folder.text("shapes.PLENKLIB"), refused.callback());
  ASSERT_FALSE(refused.wait().ok());
  EXPECT_EQ(refused.wait().error().rfind("Error: ", 0), 0u);

  // The importer reports three items through done, and that count reaches the result's imported
  // field.
  documents.setLibraryImporter([](const std::string&, Done<int> done) { done(3); });
  Awaited<OpenedFile> imported;
  documents.openAnyFile(folder.text("shapes.plenklib"), imported.callback());
  ASSERT_TRUE(imported.wait().ok());
  EXPECT_EQ(imported.wait()->kind, OpenedFile::Kind::library);
  EXPECT_EQ(imported.wait()->imported, 3);
  // A library import asks no save-changes question and leaves the dirty scene as it was.
  EXPECT_TRUE(promptNames.empty());
  EXPECT_TRUE(scene.state().dirty);
}

TEST_F(DocumentCommandsTest, SaveWritesTheCurrentFileOrAsksForOne) {
  openWorkspace();
  // Untitled: the dialog suggests a name in the workspace; the extension is
  // added unless the answer has one in any case.
  edit();
  dialogs.answers.push_back(folder.text("report"));
  Awaited<bool> first;
  documents.saveDocument(first.callback());
  ASSERT_TRUE(first.wait().ok());
  EXPECT_TRUE(*first.wait());
  // With a workspace open, the suggestion is the workspace path followed by /untitled.plenk, and
  // the single filter is the diagram one.
  EXPECT_EQ(dialogs.suggested.back(), folder.text() + "/untitled.plenk");
  ASSERT_EQ(dialogs.filters.back().size(), 1u);
  EXPECT_EQ(dialogs.filters.back()[0].name, "Plenk diagram");
  EXPECT_EQ(currentFile(), folder.text("report.plenk"));
  EXPECT_FALSE(scene.state().dirty);
  // The workspace tree is refreshed and now lists the saved file.
  ASSERT_EQ(workspace.state().tree->children.size(), 1u);  // the tree shows it

  // Saving again goes straight to the file.
  edit();
  const int asked = dialogs.asked;
  Awaited<bool> second;
  documents.saveDocument(second.callback());
  ASSERT_TRUE(second.wait().ok());
  // The ask count is unchanged, so a document with a current file is saved without any dialog, and
  // the file now holds both elements.
  EXPECT_EQ(dialogs.asked, asked);
  EXPECT_EQ(parseDocument(folder.read("report.plenk"))->elements.size(), 2u);

  // An upper-case extension counts as one, so the path is kept as given, with no second .plenk
  // added.
  dialogs.answers.push_back(folder.text("UPPER.PLENK"));
  Awaited<bool> upper;
  documents.saveDocumentAs(upper.callback());
  ASSERT_TRUE(upper.wait().ok());
  EXPECT_EQ(currentFile(), folder.text("UPPER.PLENK"));

  // No answer is queued, so the save-as dialog is cancelled, giving an ok result of false and
  // leaving the current file as it was.
  Awaited<bool> cancelled;
  documents.saveDocumentAs(cancelled.callback());
  ASSERT_TRUE(cancelled.wait().ok());
  EXPECT_FALSE(*cancelled.wait());
  EXPECT_EQ(currentFile(), folder.text("UPPER.PLENK"));
}

TEST_F(DocumentCommandsTest, UntitledSaveOutsideAWorkspaceSuggestsABareName) {
  edit();
  Awaited<bool> saved;
  documents.saveDocumentAs(saved.callback());
  ASSERT_TRUE(saved.wait().ok());
  // No answer is queued, so the save is cancelled; the suggestion has no folder because no
  // workspace is open.
  EXPECT_FALSE(*saved.wait());
  EXPECT_EQ(dialogs.suggested.back(), "untitled.plenk");
  EXPECT_TRUE(scene.state().dirty);
}

TEST_F(DocumentCommandsTest, AFailedSaveKeepsTheDocumentDirty) {
  folder.write("a.plenk", documentText("freestyle"));
  open("a.plenk");
  edit();
  std::filesystem::permissions(folder / "a.plenk", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  Awaited<bool> saved;
  documents.saveDocument(saved.callback());
  // The write fails on the read-only file, so the scene stays dirty and keeps its current file.
  EXPECT_FALSE(saved.wait().ok());
  EXPECT_TRUE(scene.state().dirty);
  EXPECT_EQ(currentFile(), folder.text("a.plenk"));
}

TEST_F(DocumentCommandsTest, EditsMadeWhileASaveIsWrittenStayUnsaved) {
  folder.write("a.plenk", documentText("freestyle"));
  open("a.plenk");
  edit();
  Awaited<bool> saved;
  documents.saveDocument(saved.callback());
  edit();  // before the host has answered
  ASSERT_TRUE(saved.wait().ok());
  // The file holds the state as it was when the save began, one element, and the later edit keeps
  // the scene dirty.
  EXPECT_TRUE(scene.state().dirty);
  EXPECT_EQ(parseDocument(folder.read("a.plenk"))->elements.size(), 1u);
}

TEST_F(DocumentCommandsTest, NewDocumentsAreCreatedLoadedAndCurrent) {
  openWorkspace();
  Awaited<std::optional<std::string>> made;
  // The arguments are the folder, the name, the diagram type and the ER notation, and the result
  // is the new file's path.
  documents.newDocument(folder.text(), "ideas", "mindmap", "crowsfoot", made.callback());
  ASSERT_TRUE(made.wait().ok());
  EXPECT_EQ(*made.wait(), folder.text("ideas.plenk"));
  EXPECT_TRUE(promptNames.empty());  // an untitled, unchanged scene needs no question
  const auto written = parseDocument(folder.read("ideas.plenk"));
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(written->diagramType.stringOr(""), "mindmap");
  // A new mind map starts with one mindNode whose bounds are centred on the origin, within 1e-9 to
  // allow for floating-point error.
  ASSERT_EQ(written->elements.size(), 1u);
  const Element& centre = written->elements[0];
  EXPECT_EQ(centre.type(), "mindNode");
  const Point middle = boundsCenter(elementBounds(centre));
  EXPECT_NEAR(middle.x, 0, 1e-9);
  EXPECT_NEAR(middle.y, 0, 1e-9);
  EXPECT_EQ(scene.state().elements.size(), 1u);
  EXPECT_FALSE(scene.state().dirty);
  EXPECT_EQ(currentFile(), folder.text("ideas.plenk"));
  // The new file is loaded clean, becomes current, and appears in the workspace tree.
  EXPECT_EQ(workspace.state().tree->children.size(), 1u);

  Awaited<std::optional<std::string>> er;
  // An er document starts empty and takes the notation it was given.
  documents.newDocument(folder.text(), "db", "er", "crowsfoot", er.callback());
  ASSERT_TRUE(er.wait().ok());
  EXPECT_EQ(scene.state().erNotation, Json("crowsfoot"));
  EXPECT_TRUE(scene.state().elements.empty());
}

TEST_F(DocumentCommandsTest, ARefusedNewNameKeepsTheOldSceneAndItsChanges) {
  folder.write("taken.plenk", documentText("freestyle"));
  openWorkspace();
  edit();
  // Even with discard as the answer, a taken name fails with "File already exists" and leaves the
  // edited freestyle scene dirty.
  promptAnswers = {PromptAnswer::discard};
  Awaited<std::optional<std::string>> made;
  documents.newDocument(folder.text(), "taken", "flowchart", "crowsfoot", made.callback());
  ASSERT_FALSE(made.wait().ok());
  EXPECT_EQ(made.wait().error(), "File already exists: " + folder.text("taken.plenk"));
  EXPECT_TRUE(scene.state().dirty);
  EXPECT_EQ(scene.state().diagramType.stringOr(""), "freestyle");

  // Cancelling the question gives an ok, empty result, and no file is written.
  promptAnswers = {PromptAnswer::cancel};
  Awaited<std::optional<std::string>> cancelled;
  documents.newDocument(folder.text(), "fresh", "flowchart", "crowsfoot", cancelled.callback());
  ASSERT_TRUE(cancelled.wait().ok());
  EXPECT_FALSE(*cancelled.wait());
  EXPECT_FALSE(std::filesystem::exists(folder / "fresh.plenk"));
}

TEST_F(DocumentCommandsTest, ChoosingAFileStartsInTheWorkspaceWithTheDocumentFilters) {
  openWorkspace();
  dialogs.answers.push_back(folder.text("x.plenk"));
  std::optional<std::string> chosen;
  documents.chooseDocumentFile([&](const std::optional<std::string>& path) { chosen = path; });
  EXPECT_EQ(chosen, folder.text("x.plenk"));
  EXPECT_EQ(dialogs.startDirs.back(), folder.text());
  // Three filters: the first covers both extensions, and the third is for libraries.
  ASSERT_EQ(dialogs.filters.back().size(), 3u);
  EXPECT_EQ(dialogs.filters.back()[0].name, "Plenk documents");
  EXPECT_EQ(dialogs.filters.back()[0].extensions, (std::vector<std::string>{"plenk", "plenklib"}));
  EXPECT_EQ(dialogs.filters.back()[2].name, "Plenk library");
}

TEST(DocumentDisplayNameTest, NamesFollowTheFile) {
  const struct {
    std::optional<std::string> file;
    const char* name;
  } cases[] = {
      {std::nullopt, "Untitled diagram"},
      {"/w/Plan.plenk", "Plan"},
      {"C:\\w\\Plan.PLENK", "Plan"},
      {"/w/notes.json", "notes.json"},
      {"/w/.plenk", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(documentDisplayName(c.file), c.name);
}

}  // namespace
}  // namespace plenk::test
