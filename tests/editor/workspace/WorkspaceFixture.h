#pragma once
// The workspace's collaborators for tests: the real host commands over a
// temporary folder (through the real bridge, so replies arrive later, as in
// the program), scripted native dialogs, and the editor's stores.

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "../../host/TempFolder.h"
#include "editor/feedback/NoticeStore.h"
#include "editor/feedback/PromptStore.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/SceneStore.h"
#include "editor/workspace/DocumentCommands.h"
#include "editor/workspace/NativeDialogs.h"
#include "editor/workspace/WorkspaceHost.h"
#include "editor/workspace/WorkspaceStore.h"
#include "host/CommandBridge.h"
#include "host/HostCommands.h"
#include "host/PendingOpen.h"

namespace plenk::test {

// Answers each dialog with the next scripted path (nothing = cancelled) and
// records what was asked.
class ScriptedDialogs : public NativeDialogs {
 public:
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> messages;
  std::vector<std::string> suggested;  // suggested paths of save dialogs
  std::vector<std::vector<FileFilter>> filters;
  std::vector<std::optional<std::string>> startDirs;
  int asked = 0;

  void chooseFolder(PathChosen done) override { done(next()); }
  void openFile(const std::optional<std::string>& startDir, const std::vector<FileFilter>& f,
                PathChosen done) override {
    startDirs.push_back(startDir);
    filters.push_back(f);
    done(next());
  }
  void saveFile(const std::string& suggestedPath, const std::vector<FileFilter>& f, PathChosen done) override {
    suggested.push_back(suggestedPath);
    filters.push_back(f);
    done(next());
  }
  void message(const std::string& text) override { messages.push_back(text); }

 private:
  std::optional<std::string> next() {
    ++asked;
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

inline void waitUntil(const bool& done) {
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
}

// Lets queued replies arrive until nothing is left to do.
inline void settle() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Lets events arrive until `done` holds (at most ten seconds), then settles.
template <typename F>
void waitFor(F done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < until) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 10);
  }
  settle();
}

// Waits for a command's answer.
template <typename T>
struct Awaited {
  std::optional<Result<T>> result;
  Done<T> callback() {
    return [this](const Result<T>& r) { result = r; };
  }
  const Result<T>& wait() {
    while (!result) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    return *result;
  }
};

// One application for the whole run, made before anything that needs it.
struct WithApplication {
  WithApplication() {
    static int argc = 1;
    static char name[] = "workspace_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
};

class WorkspaceFixture : private WithApplication {
 public:
  TempFolder folder;
  PendingOpen pending;
  HostCommands commands{pending};
  CommandBridge bridge{commands};
  WorkspaceHost host{&bridge};
  ScriptedDialogs dialogs;
  SceneStore scene;
  PromptStore prompts;
  NoticeStore notices;
  WorkspaceStore workspace{host, dialogs, scene};
  DocumentCommands documents{scene, workspace, host, prompts, dialogs};
  // Answers every save-changes question with these, in turn; records the names asked about.
  std::deque<PromptAnswer> promptAnswers;
  std::vector<std::string> promptNames;
  std::vector<PromptQuestion> questions;

  WorkspaceFixture() {
    QObject::connect(&prompts, &PromptStore::changed, &prompts, [this] {
      if (!prompts.prompt()) return;
      promptNames.push_back(*prompts.prompt());
      questions.push_back(*prompts.question());
      const PromptAnswer answer = promptAnswers.empty() ? PromptAnswer::cancel : promptAnswers.front();
      if (!promptAnswers.empty()) promptAnswers.pop_front();
      QTimer::singleShot(0, &prompts, [this, answer] { prompts.answer(answer); });
    });
  }

  static std::string documentText(std::string_view kind, std::string_view elements = "[]") {
    return std::string("{\n  \"type\": \"plenk\",\n  \"version\": 1,\n  \"diagramType\": \"") + std::string(kind) +
           "\",\n  \"elements\": " + std::string(elements) +
           ",\n  \"appState\": {\n    \"viewBackgroundColor\": \"#ffffff\",\n    \"erNotation\": \"crowsfoot\"\n  }\n}\n";
  }
  static std::string oneRectangle(std::string_view id) {
    return "[{\"id\": \"" + std::string(id) +
           "\", \"type\": \"rectangle\", \"x\": 0, \"y\": 0, \"width\": 100, \"height\": 50}]";
  }

  void openWorkspace() {
    dialogs.answers.push_back(folder.text());
    bool done = false;
    workspace.openFolder([&] { done = true; });
    waitUntil(done);
  }
  // Opens a document and waits; fails the test when it does not open.
  void open(const std::string& relative) {
    Awaited<Nothing> opened;
    documents.openDocumentFile(folder.text(relative), opened.callback());
    ASSERT_TRUE(opened.wait().ok()) << opened.wait().error();
  }
  // Makes the scene dirty with one more element.
  void edit() {
    scene.commit();
    scene.addElement(createElement("rectangle", 10.0 * ++edits_, 10, Style{}));
  }
  const std::optional<std::string>& currentFile() const { return workspace.state().currentFile; }

 private:
  int edits_ = 0;
};

}  // namespace plenk::test
