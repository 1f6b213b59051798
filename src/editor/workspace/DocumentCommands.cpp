#include "editor/workspace/DocumentCommands.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include "editor/feedback/PromptStore.h"
#include "editor/kinds/Findings.h"
#include "editor/model/Document.h"
#include "editor/model/MindMap.h"
#include "editor/model/SceneIndex.h"
#include "editor/model/SceneStore.h"
#include "editor/render/ImageCache.h"
#include "editor/render/PngExport.h"
#include "editor/workspace/NativeDialogs.h"
#include "editor/workspace/DiskStamp.h"
#include "host/PathText.h"
#include "platform/base/OnCores.h"
#include "editor/workspace/ReplyGuard.h"
#include "editor/workspace/WorkspaceStore.h"

namespace plenk {

namespace {

constexpr const char* kUntitled = "Untitled diagram";
constexpr const char* kLibrariesNotYet = "Error: asset libraries cannot be imported yet";
constexpr const char* kNoHostText = "Error: the host is not available";

// A failure of our own reads "Error: " and its message; the JSON reader's
// syntax messages are shown in their own words.
std::string parseFailureText(const std::string& message) {
  if (message == kNotAPlenkDocument) return "Error: " + message;
  return message;
}

// Pictures whose sources add up to this many bytes of data URL are decoded
// while the document is read, before its first frame: a picture decoded only
// once the view has drawn its placeholder has the whole view painted again.
// Beyond it (a few large photographs) the rest decode while the view shows
// their placeholders, so that the first frame never waits long for them.
constexpr std::size_t kPictureBytesDecodedWhileReading = std::size_t{2} << 20;

void decodeFirstPictures(const ElementList& elements) {
  std::vector<std::string> first;
  std::size_t bytes = 0;
  for (std::string& src : pictureSources(elements)) {
    if (bytes + src.size() > kPictureBytesDecodedWhileReading) continue;
    bytes += src.size();
    first.push_back(std::move(src));
  }
  ImageCache::instance().finishDecoding(first);
}

}  // namespace

void prepareReadDocument(const Document& read) {
  // The findings are worked out beside the index, most of which is built on
  // one core.
  onCores(2, [&read](std::size_t part) {
    if (part == 1) {
      prepareFindings(read.diagramKind(), read.notation(), read.elements);
      return;
    }
    SceneIndex::prepare(read.elements);
    decodeFirstPictures(read.elements);
  });
}

namespace {

// Reading a large document takes longer than a frame: it is parsed on a
// thread of its own, one document at a time, and the answer comes back on
// the UI thread. The thread is never waited for at exit.
void parseElsewhere(std::shared_ptr<const std::string> text, std::function<void(const Result<Document>&)> done) {
  static QThreadPool* const pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(1);
    p->setExpiryTimeout(-1);
    return p;
  }();
  pool->start([text = std::move(text), done = std::move(done)] {
    auto document = std::make_shared<const Result<Document>>(parseDocument(*text));
    if (*document) prepareReadDocument(**document);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app, [done, document] { done(*document); }, Qt::QueuedConnection);
  });
}

// A file name without its ".plenk".
std::string fileStem(std::string name) {
  if (isDiagramFileName(name)) name.resize(name.size() - 6);
  return name;
}

std::string withDiagramExtension(std::string path) {
  if (!isDiagramFileName(path)) path += ".plenk";
  return path;
}

PromptQuestion changedOnDiskQuestion(const std::string& name) {
  PromptQuestion question;
  question.name = name;
  question.title = "File changed on disk";
  question.text = quotedName(name) +
                  " was changed by another program after Plenk read it. Replace it with your version, or keep "
                  "both by saving yours under a new name beside it?";
  question.choices = {{"Replace", PromptAnswer::replace, PromptChoice::Kind::danger, true},
                      {"Cancel", PromptAnswer::cancel, PromptChoice::Kind::plain, false},
                      {"Keep both", PromptAnswer::keepBoth, PromptChoice::Kind::primary, false}};
  question.onEnter = PromptAnswer::keepBoth;
  question.onEscape = PromptAnswer::cancel;
  return question;
}

}  // namespace

std::string documentDisplayName(const std::optional<std::string>& currentFile) {
  if (!currentFile) return kUntitled;
  // A name that is not valid text shows its odd bytes as \xNN.
  return readablePathText(fileStem(lastPathComponent(*currentFile)));
}

// What a save writes: the document values of the scene as they are now,
// and their text, made once however many files it goes to.
struct DocumentCommands::SavedScene {
  ElementList elements;
  Json diagramType, viewBackgroundColor, erNotation;
  std::string text;
  DiskStamp content;  // the text's size and hash: what the file holds once written

  explicit SavedScene(const SceneState& s)
      : elements(s.elements), diagramType(s.diagramType), viewBackgroundColor(s.viewBackgroundColor),
        erNotation(s.erNotation), text(serializeDocument(elements, diagramType, viewBackgroundColor, erNotation)),
        content(stampOf(FileStat{}, text)) {}
  // Whether the scene still holds exactly what was written.
  bool matches(const SceneState& s) const {
    return s.elements.sameAs(elements) && s.diagramType == diagramType &&
           s.viewBackgroundColor == viewBackgroundColor && s.erNotation == erNotation;
  }
};

DocumentCommands::DocumentCommands(SceneStore& scene, WorkspaceStore& workspace, WorkspaceHost& host,
                                   PromptStore& prompts, NativeDialogs& dialogs)
    : scene_(scene), workspace_(workspace), host_(host), prompts_(prompts), dialogs_(dialogs) {}

DocumentCommands::~DocumentCommands() { *alive_ = false; }

std::string DocumentCommands::documentDisplayName() const {
  return plenk::documentDisplayName(workspace_.state().currentFile);
}

void DocumentCommands::openDocumentFile(const std::string& path, Done<Nothing> done) {
  done = orIgnore(std::move(done));
  // Made here, on the UI thread, and only called there.
  auto loaded = guarded(alive_, [this, path, done](const Result<Document>& document, std::optional<DiskStamp> stamp) {
    if (!document) return done(Result<Nothing>::fail(parseFailureText(document.error())));
    scene_.loadDocument(*document);
    workspace_.setCurrentFile(path, stamp);
    done(Nothing{});
    if (opened_) opened_(path);
  });
  auto failed = guarded(alive_, [done](const std::string& error) { done(Result<Nothing>::fail(error)); });
  if (!host_.hasHost()) return failed(kNoHostText);
  // The file is looked at before it is read: should another program write
  // it in between, the next look sees a newer time and compares contents,
  // instead of taking the new time for the old content. Looking, reading
  // and parsing go on off the UI thread, one after the other, so that a
  // document opened while the window is busy (at start-up, its first
  // frames) never waits for it between the steps.
  host_.statAndReadElsewhere(path, [loaded, failed](Result<FileStat> stat, Result<std::string> text) {
    if (!text) {
      QCoreApplication* app = QCoreApplication::instance();
      if (app) QMetaObject::invokeMethod(app, [failed, error = text.error()]() mutable { failed(error); }, Qt::QueuedConnection);
      return;
    }
    std::optional<DiskStamp> stamp;
    if (stat && stat->exists) stamp = stampOf(*stat, *text);
    auto shared = std::make_shared<const std::string>(std::move(*text));
    parseElsewhere(std::move(shared), [loaded, stamp](const Result<Document>& document) mutable { loaded(document, stamp); });
  });
}

void DocumentCommands::confirmDiscard(Done<bool> done) {
  done = orIgnore(std::move(done));
  if (!scene_.state().dirty) return done(true);
  prompts_.ask(documentDisplayName(), guarded(alive_, [this, done](PromptAnswer answer) {
    switch (answer) {
      case PromptAnswer::discard:
        if (discarded_) discarded_();
        return done(true);
      case PromptAnswer::save:
        return saveDocument(done);
      default:
        return done(false);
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

void DocumentCommands::recordStamp(const std::string& path, const DiskStamp& content, std::function<void()> then) {
  host_.statFile(path, guarded(alive_, [this, path, content, then](const Result<FileStat>& stat) {
    if (workspace_.state().currentFile == path) {
      std::optional<DiskStamp> stamp;
      if (stat && stat->exists) stamp = DiskStamp{content.size, stat->modified, content.hash};
      workspace_.setCurrentFile(path, stamp);
    }
    then();
  }));
}

void DocumentCommands::writeTo(const std::string& path, bool makeCurrent, std::shared_ptr<const SavedScene> saved,
                               Done<Nothing> done) {
  // The write is asynchronous and the user may go on editing meanwhile:
  // only what was written counts as saved, so later edits keep the document
  // dirty instead of being marked saved unseen.
  ++saving_;
  host_.writeFile(path, saved->text, guarded(alive_, [this, path, makeCurrent, saved,
                                                done](const Result<Nothing>& written) {
    if (!written) {
      --saving_;
      return done(written);
    }
    if (saved->matches(scene_.state())) scene_.markSaved();
    if (makeCurrent) workspace_.setCurrentFile(path);
    // Answered once the file as written is known, so the next save or look
    // at the disk compares with it.
    recordStamp(path, saved->content, [this, done] {
      --saving_;
      done(Nothing{});
    });
  }));
}

void DocumentCommands::changedOnDisk(const std::string& path, const DiskStamp& stamp, Done<bool> done) {
  host_.statFile(path, guarded(alive_, [this, path, stamp, done](const Result<FileStat>& stat) {
    if (!stat || !stat->exists || !statDiffers(stamp, *stat)) return done(false);
    host_.readFile(path, guarded(alive_, [done, stamp](const Result<std::string>& text) {
      if (!text) return done(false);
      done(!sameText(stamp, *text));
    }));
  }));
}

void DocumentCommands::saveOverCurrent(const std::string& path, Done<bool> done) {
  // What is saved is the document as it was when the user asked.
  auto saved = std::make_shared<const SavedScene>(scene_.state());
  const auto write = [this, path, saved, done] {
    writeTo(path, false, saved, [done](const Result<Nothing>& written) {
      if (!written) return done(Result<bool>::fail(written.error()));
      done(true);
    });
  };
  const std::optional<DiskStamp> stamp = workspace_.state().currentStamp;
  if (!stamp) return write();
  ++saving_;
  changedOnDisk(path, *stamp, guarded(alive_, [this, path, saved, done, write](const Result<bool>& changed) {
    --saving_;
    if (!changed || !*changed) return write();
    prompts_.ask(changedOnDiskQuestion(documentDisplayName()),
                 guarded(alive_, [this, path, saved, done, write](PromptAnswer answer) {
                   switch (answer) {
                     case PromptAnswer::replace:
                       return write();
                     case PromptAnswer::keepBoth:
                       return saveBeside(path, 2, saved, done);
                     default:
                       return done(false);
                   }
                 }));
  }));
}

void DocumentCommands::saveBeside(const std::string& path, int attempt, std::shared_ptr<const SavedScene> saved,
                                  Done<bool> done) {
  constexpr int kMostAttempts = 100;
  const std::string name = lastPathComponent(path);
  const std::string folder = path.substr(0, path.size() - name.size());
  ++saving_;
  // The host refuses a name that is taken without touching that file.
  host_.createFile(folder.empty() ? std::string(".") : folder,
                   fileStem(name) + " (" + std::to_string(attempt) + ")", saved->text,
                   guarded(alive_, [this, path, attempt, saved, done](const Result<std::string>& created) {
                     if (!created) {
                       --saving_;
                       const bool taken = created.error().rfind("File already exists: ", 0) == 0;
                       if (taken && attempt < kMostAttempts) return saveBeside(path, attempt + 1, saved, done);
                       return done(Result<bool>::fail(created.error()));
                     }
                     if (saved->matches(scene_.state())) scene_.markSaved();
                     workspace_.setCurrentFile(*created);
                     recordStamp(*created, saved->content, [this, done] {
                       --saving_;
                       workspace_.refreshTree([done] { done(true); });
                     });
                   }));
}

void DocumentCommands::saveDocument(Done<bool> done) {
  done = orIgnore(std::move(done));
  const auto& current = workspace_.state().currentFile;
  if (!current) return saveDocumentAs(std::move(done));
  saveOverCurrent(*current, std::move(done));
}

void DocumentCommands::saveDocumentAs(Done<bool> done) {
  done = orIgnore(std::move(done));
  const auto& root = workspace_.state().rootPath;
  const std::string suggested = root ? *root + "/untitled.plenk" : "untitled.plenk";
  dialogs_.saveFile(suggested, {{"Plenk diagram", {"plenk"}}},
                    guarded(alive_, [this, done](const std::optional<std::string>& chosen) {
                      if (!chosen) return done(false);
                      const std::string path = withDiagramExtension(*chosen);
                      auto saved = std::make_shared<const SavedScene>(scene_.state());
                      writeTo(path, true, saved, guarded(alive_, [this, done](const Result<Nothing>& written) {
                        if (!written) return done(Result<bool>::fail(written.error()));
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
    if (kindRow(diagramKindOf(kind)).seedsCentralIdea) {
      document.elements = ElementList({createCentralIdea(0, 0, Style{})});
    }
    const std::string text = serializeDocument(document);
    const DiskStamp content = stampOf(FileStat{}, text);
    host_.createFile(folder, name, text,
                     guarded(alive_, [this, document, content, done](const Result<std::string>& created) {
                       if (!created) return done(Answer::fail(created.error()));
                       scene_.loadDocument(document);
                       workspace_.setCurrentFile(*created);
                       recordStamp(*created, content, [] {});
                       workspace_.refreshTree([done, path = *created] { done(std::optional<std::string>(path)); });
                     }));
  }));
}

}  // namespace plenk
