#pragma once
// The folder where drafts live: in the user's application-data folder, never
// beside the documents. Every write puts a whole file in place in one step,
// so a draft is either the old one or the new one, never a part. The
// methods keep no state, so any thread may call them.

#include <QString>
#include <optional>
#include <string>

#include "platform/base/Result.h"

namespace plenk {

class DraftFolder {
 public:
  // An empty folder path makes every call fail quietly (no data folder).
  explicit DraftFolder(std::string folder) : folder_(std::move(folder)) {}
  // "drafts" in the application-data folder of this user.
  static DraftFolder forThisUser();

  const std::string& path() const { return folder_; }
  bool write(const std::string& fileName, const std::string& bytes) const;
  // The file's bytes; nothing when there is no such draft; an error text
  // when one is there but cannot be read.
  Result<std::optional<std::string>> read(const std::string& fileName) const;
  bool remove(const std::string& fileName) const;
  // Renames a draft that could not be read, or that the user put off, to
  // "<name>.kept" (or ".kept-2", ...) so a new draft does not replace it.
  bool keepAside(const std::string& fileName) const;

 private:
  QString filePath(const std::string& fileName) const;

  std::string folder_;
};

}  // namespace plenk
