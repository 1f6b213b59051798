#pragma once
// A draft: the unsaved text of a document, kept in the user's data folder so
// that a crash, a kill or a logout loses nothing. One file per document: a
// header line in JSON (which document, the file it was based on, when it was
// written), then the document's text exactly as a save would write it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/workspace/DiskStamp.h"
#include "platform/base/Result.h"

namespace plenk {

struct Draft {
  // The document's absolute path; nothing for an untitled document.
  std::optional<std::string> path;
  // The file as it was loaded or last saved; nothing when unknown.
  std::optional<DiskStamp> base;
  std::int64_t writtenAt = 0;  // milliseconds since 1970
  std::string document;        // the document text
};

std::string encodeDraft(const Draft& draft);
// The draft in bytes, or why they are not one of ours (damaged, cut short,
// written by something else). The document text is only checked to be
// there; whether it is a document is for the one who opens it to say.
Result<Draft> decodeDraft(std::string_view bytes);

// The name of the draft file that belongs to a document: one per absolute
// path, and one for the untitled document. Two paths never share a name
// unless their 64-bit hashes collide, and a draft names its path inside,
// so even then no document is offered another's changes.
std::string draftFileName(const std::optional<std::string>& path);

}  // namespace plenk
