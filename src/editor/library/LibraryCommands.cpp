/*
 * Runs the library's import and export through the host's file access, the native dialogs and the
 * library store, answering each command through its done callback. alive_ is shared with the
 * callbacks: guarded wraps them with it, the import path checks a weak pointer to it, and the
 * destructor sets it false. Importing reads text through the host and parses it on a global thread
 * pool worker. The merge is then queued back to the application object's thread, where the store
 * is touched. Export builds the whole file text before the save dialog opens.
 */
#include "editor/library/LibraryCommands.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include "editor/library/LibraryFormat.h"
#include "editor/library/LibraryStore.h"
#include "editor/workspace/NativeDialogs.h"
#include "editor/workspace/ReplyGuard.h"
#include "editor/workspace/WorkspaceNode.h"
#include "editor/workspace/WorkspaceStore.h"

namespace plenk {

namespace {

// The answer of an importer whose commands no longer exist.
constexpr const char* kLibraryGone = "Error: the asset library is not available";
const FileFilter kLibraryFilter{"Plenk library", {"plenklib"}};

// Our own refusals read "Error: " and the message; the JSON reader's syntax
// messages are shown in their own words, as for documents.
std::string parseFailureText(const std::string& message) {
  // For example, a file whose type is not plenklib reads "Error: " followed by kNotALibrary, while
  // a JSON syntax message passes unchanged.
  if (message == kNotALibrary || message == kLibraryWithoutAssets) return "Error: " + message;
  return message;
}

// Gives "1 asset" for one and "3 assets" for three.
std::string countOfAssets(int n) { return std::to_string(n) + " asset" + (n == 1 ? "" : "s"); }

}  // namespace

LibraryCommands::LibraryCommands(LibraryStore& library, WorkspaceStore& workspace, WorkspaceHost& host,
                                 NativeDialogs& dialogs)
    : library_(library), workspace_(workspace), host_(host), dialogs_(dialogs) {}

// Marks the shared flag for every callback still pending. The flag itself stays allocated as long
// as those callbacks hold it.
LibraryCommands::~LibraryCommands() { *alive_ = false; }

void LibraryCommands::importLibraryFile(const std::string& path, Done<int> done) {
  done = orIgnore(std::move(done));
  host_.readFile(path, guarded(alive_, [this, done](const Result<std::string>& text) {
                   if (!text) return done(Result<int>::fail(text.error()));
                   // A large library takes a while to read (and its missing
                   // thumbnails to paint): that happens on a worker, and only
                   // the merge comes back to this thread.
                   QThreadPool::globalInstance()->start([this, done, text = *text, thumbnails = library_.thumbnails(),
                                                         alive = std::weak_ptr<bool>(alive_)] {
                     // The worker parses a copy of the text and builds missing thumbnails with a
                     // copied thumbnail maker. The result sits behind a shared pointer, which the
                     // queued lambda copies.
                     auto assets = std::make_shared<Result<std::vector<Asset>>>(parseLibrary(text, thumbnails));
                     // Queued to the application object, so the merge runs on that object's thread
                     // rather than the worker's.
                     QMetaObject::invokeMethod(
                         QCoreApplication::instance(),
                         [this, done, assets, alive] {
                           // The weak pointer tells whether these commands still exist; this
                           // lambda may run at any time after the worker finishes.
                           if (!alive.lock()) return;
                           if (!*assets) return done(Result<int>::fail(parseFailureText(assets->error())));
                           // The store's count of added assets is the answer.
                           done(library_.importAssets(std::move((*assets).value())));
                         },
                         Qt::QueuedConnection);
                   });
                 }));
}

void LibraryCommands::importLibraryDialog(Done<std::optional<int>> done) {
  done = orIgnore(std::move(done));
  using Answer = Result<std::optional<int>>;
  dialogs_.openFile(workspace_.state().rootPath, {kLibraryFilter},
                    guarded(alive_, [this, done](const std::optional<std::string>& chosen) {
                      // Cancelling is a success with no value, not a failure.
                      if (!chosen) return done(std::optional<int>());
                      importLibraryFile(*chosen, [done](const Result<int>& added) {
                        if (!added) return done(Answer::fail(added.error()));
                        done(std::optional<int>(*added));
                      });
                    }));
}

void LibraryCommands::exportLibrary(Done<std::optional<std::string>> done) {
  done = orIgnore(std::move(done));
  using Answer = Result<std::optional<std::string>>;
  // An empty library fails before any dialog opens.
  if (library_.assets().empty()) return done(Answer::fail(std::string("Error: ") + kLibraryIsEmpty));
  const auto& root = workspace_.state().rootPath;
  const std::string fileName = libraryExportFileName(root);
  // With a workspace open, suggests the file inside its root; without one, the bare name, which is
  // then plenk-library.plenklib.
  const std::string suggested = root ? *root + "/" + fileName : fileName;
  // The name inside the file stays the suggested one, whatever the user types.
  const std::string text = serializeLibrary(library_.assets(), withoutLastExtension(fileName));
  dialogs_.saveFile(suggested, {kLibraryFilter},
                    guarded(alive_, [this, text, done](const std::optional<std::string>& chosen) {
                      if (!chosen) return done(std::optional<std::string>());
                      // Adds the .plenklib extension to the chosen name.
                      const std::string path = withExtension(*chosen, kLibraryFilter.extensions.front());
                      host_.writeFile(path, text, guarded(alive_, [this, path, done](const Result<Nothing>& written) {
                                        if (!written) return done(Answer::fail(written.error()));
                                        // Without a workspace there is no tree to refresh. With
                                        // one, the answer waits for the refresh so the new file
                                        // appears in it.
                                        if (!workspace_.state().rootPath) return done(std::optional<std::string>(path));
                                        workspace_.refreshTree([done, path] { done(std::optional<std::string>(path)); });
                                      }));
                    }));
}

LibraryImporter LibraryCommands::importer() {
  // Captures only a weak pointer, so the importer may outlive these commands and then answers the
  // failure below.
  return [this, alive = std::weak_ptr<bool>(alive_)](const std::string& path, Done<int> done) {
    // Always answered, so an opening chain waiting for it goes on.
    if (alive.expired()) return orIgnore(std::move(done))(Result<int>::fail(kLibraryGone));
    importLibraryFile(path, std::move(done));
  };
}

std::string importedNotice(int added) {
  // Zero added means every incoming asset matched one already in the library.
  if (added <= 0) return "No new assets - everything in that library is already here.";
  return "Imported " + countOfAssets(added) + ".";
}

std::string exportedNotice(int count, const std::string& path) {
  // Shows only the path's last component after the count.
  return "Exported " + countOfAssets(count) + " to " + lastPathComponent(path) + ".";
}

}  // namespace plenk
