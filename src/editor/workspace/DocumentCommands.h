#pragma once
// Moving the open document between disk and the scene: open, open whatever
// was handed over, choose a file, save, save as, create a new document of a
// kind, and the rule that unsaved changes are offered for saving before the
// scene is replaced. Every command answers later through its callback, with
// a result or the failure text to show.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/workspace/WorkspaceHost.h"

namespace plenk {

struct Document;
class NativeDialogs;
class PromptStore;
class SceneStore;
class WorkspaceStore;

// Readies what the window needs first for a document just read, on the
// thread that read it: the scene's index, the findings and the first
// pictures, so that taking the document on the UI thread only looks them up.
void prepareReadDocument(const Document& read);

struct OpenedFile {
  enum class Kind { diagram, library, cancelled };
  Kind kind = Kind::diagram;
  int imported = 0;  // assets added, for a library
};

// Imports a library file into the asset library and answers the number of
// assets it added. Until the library exists nobody provides one, and
// opening a library fails with a clear text.
using LibraryImporter = std::function<void(const std::string& path, Done<int> done)>;

class DocumentCommands {
 public:
  DocumentCommands(SceneStore& scene, WorkspaceStore& workspace, WorkspaceHost& host, PromptStore& prompts,
                   NativeDialogs& dialogs);
  ~DocumentCommands();

  void setLibraryImporter(LibraryImporter importer) { importLibrary_ = std::move(importer); }
  // Told after a document file has been opened and made current.
  void setOpenedListener(std::function<void(const std::string& path)> listener) {
    opened_ = std::move(listener);
  }

  void openDocumentFile(const std::string& path, Done<Nothing> done);
  // True when the scene may be replaced, false when the user cancelled.
  void confirmDiscard(Done<bool> done);
  void openAnyFile(const std::string& path, Done<OpenedFile> done);
  // The chosen path, or nothing when the user cancelled.
  void chooseDocumentFile(std::function<void(const std::optional<std::string>&)> done);
  // True when written, false when the user cancelled the save dialog.
  void saveDocument(Done<bool> done);
  void saveDocumentAs(Done<bool> done);
  // The new file's path, or nothing when the user cancelled the prompt.
  void newDocument(const std::string& folder, const std::string& name, const std::string& kind,
                   const std::string& notation, Done<std::optional<std::string>> done);

  // The open document's name: its file's last component without ".plenk",
  // or "Untitled diagram".
  std::string documentDisplayName() const;
  // Told when the user chose to lose the unsaved changes.
  void setDiscardListener(std::function<void()> listener) { discarded_ = std::move(listener); }
  // True while a save is on its way to the disk.
  bool isSaving() const { return saving_ > 0; }

 private:
  // The document values a save writes, taken when the user asked.
  struct SavedScene;
  // Writes what was saved to path and, once written, records the file as it
  // now is (making it the current file when `makeCurrent`).
  void writeTo(const std::string& path, bool makeCurrent, std::shared_ptr<const SavedScene> saved,
               Done<Nothing> done);
  // Whether the file at path holds something else than `stamp` says; a
  // file that is gone or cannot be looked at counts as unchanged.
  void changedOnDisk(const std::string& path, const DiskStamp& stamp, Done<bool> done);
  // Saves the scene to the current file once it is clear that nothing of
  // another program's is replaced unasked.
  void saveOverCurrent(const std::string& path, Done<bool> done);
  // Saves beside path under the first free name "name (2)", "name (3)", ...
  // and makes that the current file.
  void saveBeside(const std::string& path, int attempt, std::shared_ptr<const SavedScene> saved, Done<bool> done);
  // Learns how the file at path looks now that it holds the content stamped
  // (size and hash of its text), then runs then.
  void recordStamp(const std::string& path, const DiskStamp& content, std::function<void()> then);

  SceneStore& scene_;
  WorkspaceStore& workspace_;
  WorkspaceHost& host_;
  PromptStore& prompts_;
  NativeDialogs& dialogs_;
  LibraryImporter importLibrary_;
  std::function<void(const std::string&)> opened_;
  std::function<void()> discarded_;
  int saving_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// documentDisplayName of a path (nothing: "Untitled diagram").
std::string documentDisplayName(const std::optional<std::string>& currentFile);

}  // namespace plenk
