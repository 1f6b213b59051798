#include "editor/workspace/DocumentCommands.h"

#include "editor/feedback/PromptStore.h"
#include "editor/model/Document.h"
#include "editor/model/MindMap.h"
#include "editor/model/SceneStore.h"
#include "editor/workspace/NativeDialogs.h"
#include "editor/workspace/ReplyGuard.h"
#include "editor/workspace/WorkspaceStore.h"

namespace plenk {

namespace {

constexpr const char* kUntitled = "Untitled diagram";
constexpr const char* kLibrariesNotYet = "Error: asset libraries cannot be imported yet";

// A failure of our own reads "Error: " and its message; the JSON reader's
// syntax messages are shown in their own words.
std::string parseFailureText(const std::string& message) {
  if (message == kNotAPlenkDocument) return "Error: " + message;
  return message;
}

// What a save writes: the document values of the scene as they are now.
struct SavedScene {
  ElementList elements;
  Json diagramType, viewBackgroundColor, erNotation;

  explicit SavedScene(const SceneState& s)
      : elements(s.elements), diagramType(s.diagramType), viewBackgroundColor(s.viewBackgroundColor),
        erNotation(s.erNotation) {}
  std::string text() const { return serializeDocument(elements, diagramType, viewBackgroundColor, erNotation); }
  // Whether the scene still holds exactly what was written.
  bool matches(const SceneState& s) const {
    return s.elements.sameAs(elements) && s.diagramType == diagramType &&
           s.viewBackgroundColor == viewBackgroundColor && s.erNotation == erNotation;
  }
};

std::string withDiagramExtension(std::string path) {
  if (!isDiagramFileName(path)) path += ".plenk";
  return path;
}

}  // namespace

std::string documentDisplayName(const std::optional<std::string>& currentFile) {
  if (!currentFile) return kUntitled;
  std::string name = lastPathComponent(*currentFile);
  if (isDiagramFileName(name)) name.resize(name.size() - 6);
  return name;
}

DocumentCommands::DocumentCommands(SceneStore& scene, WorkspaceStore& workspace, WorkspaceHost& host,
                                   PromptStore& prompts, NativeDialogs& dialogs)
    : scene_(scene), workspace_(workspace), host_(host), prompts_(prompts), dialogs_(dialogs) {}

DocumentCommands::~DocumentCommands() { *alive_ = false; }

std::string DocumentCommands::documentDisplayName() const {
  return plenk::documentDisplayName(workspace_.state().currentFile);
}

void DocumentCommands::openDocumentFile(const std::string& path, Done<Nothing> done) {
  done = orIgnore(std::move(done));
  host_.readFile(path, guarded(alive_, [this, path, done](const Result<std::string>& text) {
    if (!text) return done(Result<Nothing>::fail(text.error()));
    const Result<Document> document = parseDocument(*text);
    if (!document) return done(Result<Nothing>::fail(parseFailureText(document.error())));
    scene_.loadDocument(*document);
    workspace_.setCurrentFile(path);
    done(Nothing{});
  }));
}

void DocumentCommands::confirmDiscard(Done<bool> done) {
  done = orIgnore(std::move(done));
  if (!scene_.state().dirty) return done(true);
  prompts_.ask(documentDisplayName(), guarded(alive_, [this, done](PromptAnswer answer) {
    switch (answer) {
      case PromptAnswer::cancel:
        return done(false);
      case PromptAnswer::discard:
        return done(true);
      case PromptAnswer::save:
        return saveDocument(done);
    }
  }));
}

void DocumentCommands::openAnyFile(const std::string& path, Done<OpenedFile> done) {
  done = orIgnore(std::move(done));
  if (isLibraryFileName(path)) {
    if (!importLibrary_) return done(Result<OpenedFile>::fail(kLibrariesNotYet));
    importLibrary_(path, [done](const Result<int>& added) {
      if (!added) return done(Result<OpenedFile>::fail(added.error()));
      done(OpenedFile{OpenedFile::Kind::library, *added});
    });
    return;
  }
  confirmDiscard(guarded(alive_, [this, path, done](const Result<bool>& mayReplace) {
    if (!mayReplace) return done(Result<OpenedFile>::fail(mayReplace.error()));
    if (!*mayReplace) return done(OpenedFile{OpenedFile::Kind::cancelled, 0});
    openDocumentFile(path, [done](const Result<Nothing>& opened) {
      if (!opened) return done(Result<OpenedFile>::fail(opened.error()));
      done(OpenedFile{OpenedFile::Kind::diagram, 0});
    });
  }));
}

void DocumentCommands::chooseDocumentFile(std::function<void(const std::optional<std::string>&)> done) {
  if (!done) done = [](const std::optional<std::string>&) {};
  if (!host_.hasHost()) return done(std::nullopt);
  dialogs_.openFile(workspace_.state().rootPath,
                    {{"Plenk documents", {"plenk", "plenklib"}}, {"Plenk diagram", {"plenk"}},
                     {"Plenk library", {"plenklib"}}},
                    guarded(alive_, [done](const std::optional<std::string>& path) { done(path); }));
}

void DocumentCommands::writeTo(const std::string& path, Done<Nothing> done) {
  // The write is asynchronous and the user may go on editing meanwhile:
  // only what was written counts as saved, so later edits keep the document
  // dirty instead of being marked saved unseen.
  auto saved = std::make_shared<SavedScene>(scene_.state());
  host_.writeFile(path, saved->text(), guarded(alive_, [this, saved, done](const Result<Nothing>& written) {
    if (written && saved->matches(scene_.state())) scene_.markSaved();
    done(written);
  }));
}

void DocumentCommands::saveDocument(Done<bool> done) {
  done = orIgnore(std::move(done));
  const auto& current = workspace_.state().currentFile;
  if (!current) return saveDocumentAs(std::move(done));
  writeTo(*current, [done](const Result<Nothing>& written) {
    if (!written) return done(Result<bool>::fail(written.error()));
    done(true);
  });
}

void DocumentCommands::saveDocumentAs(Done<bool> done) {
  done = orIgnore(std::move(done));
  const auto& root = workspace_.state().rootPath;
  const std::string suggested = root ? *root + "/untitled.plenk" : "untitled.plenk";
  dialogs_.saveFile(suggested, {{"Plenk diagram", {"plenk"}}},
                    guarded(alive_, [this, done](const std::optional<std::string>& chosen) {
                      if (!chosen) return done(false);
                      const std::string path = withDiagramExtension(*chosen);
                      writeTo(path, guarded(alive_, [this, path, done](const Result<Nothing>& written) {
                        if (!written) return done(Result<bool>::fail(written.error()));
                        workspace_.setCurrentFile(path);
                        // Answered once the tree shows the new file.
                        workspace_.refreshTree([done] { done(true); });
                      }));
                    }));
}

void DocumentCommands::newDocument(const std::string& folder, const std::string& name, const std::string& kind,
                                   const std::string& notation, Done<std::optional<std::string>> done) {
  done = orIgnore(std::move(done));
  using Answer = Result<std::optional<std::string>>;
  confirmDiscard(guarded(alive_, [this, folder, name, kind, notation, done](const Result<bool>& mayReplace) {
    if (!mayReplace) return done(Answer::fail(mayReplace.error()));
    if (!*mayReplace) return done(std::optional<std::string>());
    Document document = defaultDocument(kind, notation);
    if (kind == "mindmap") {
      document.elements = ElementList({createCentralIdea(0, 0, Style{})});
    }
    host_.createFile(folder, name, serializeDocument(document),
                     guarded(alive_, [this, document, done](const Result<std::string>& created) {
                       if (!created) return done(Answer::fail(created.error()));
                       scene_.loadDocument(document);
                       workspace_.setCurrentFile(*created);
                       workspace_.refreshTree([done, path = *created] { done(std::optional<std::string>(path)); });
                     }));
  }));
}

}  // namespace plenk
