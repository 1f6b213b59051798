#pragma once
// The library's file commands: merging a .plenklib file into the library,
// by path or through the open dialog, and exporting the library through the
// save dialog. Every command answers later, once; failures answer with the
// text the user is shown: the host's text, the JSON reader's message, or
// "Error: " and the library's own message.

#include <memory>
#include <optional>
#include <string>

#include "editor/workspace/DocumentCommands.h"
#include "editor/workspace/WorkspaceHost.h"

namespace plenk {

class LibraryStore;
class NativeDialogs;
class WorkspaceStore;

inline constexpr const char* kLibraryIsEmpty = "The library is empty.";

class LibraryCommands {
 public:
  LibraryCommands(LibraryStore& library, WorkspaceStore& workspace, WorkspaceHost& host, NativeDialogs& dialogs);
  ~LibraryCommands();

  // Reads, parses and merges the file; answers the number of assets added.
  void importLibraryFile(const std::string& path, Done<int> done);
  // The same with a file chosen in the open dialog; nothing when cancelled.
  void importLibraryDialog(Done<std::optional<int>> done);
  // Writes the library to a file chosen in the save dialog and answers its
  // path; nothing when cancelled.
  void exportLibrary(Done<std::optional<std::string>> done);

  // importLibraryFile as the document commands take it, for opening a
  // .plenklib from the Explorer or the file hand-over. Once these commands
  // are gone it answers with a failure.
  LibraryImporter importer();

 private:
  LibraryStore& library_;
  WorkspaceStore& workspace_;
  WorkspaceHost& host_;
  NativeDialogs& dialogs_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The notices of the library panel's import and export.
std::string importedNotice(int added);
std::string exportedNotice(int count, const std::string& path);

}  // namespace plenk
