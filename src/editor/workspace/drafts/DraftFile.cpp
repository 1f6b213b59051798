/*
 * Writes a draft as one JSON header line followed by the raw document text, and reads it back.
 * Reading rejects input whose header is missing, too long, damaged or of an unknown format. The
 * base file's hash travels as 16 hex digits. Size and times are JSON numbers that must come back
 * as whole numbers in the range a double holds exactly. Draft file names come from a 64-bit hash
 * of the path.
 */
#include "editor/workspace/drafts/DraftFile.h"

#include <charconv>
#include <cstdio>

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace plenk {

namespace {

constexpr std::string_view kMagic = "plenkDraft";
constexpr int kFormat = 1;
// The header is a few hundred bytes; anything longer is not ours.
constexpr std::size_t kLongestHeader = 64 * 1024;

// "%016llx" pads with zeros to 16 digits, for example 255 gives "00000000000000ff"; 17 bytes hold
// those digits and the terminator.
std::string hex(std::uint64_t value) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
  return buffer;
}

// Exactly 16 digits, all consumed: "ff" or trailing text fails, and from_chars accepts no "0x"
// prefix.
std::optional<std::uint64_t> fromHex(std::string_view text) {
  std::uint64_t value = 0;
  if (text.size() != 16) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Whole numbers a double holds exactly.
std::optional<std::int64_t> wholeNumber(const Json& value) {
  if (!value.isNumber()) return std::nullopt;
  const double n = value.asNumber();
  // 9e15 is below 2^53, so every whole number in range is exact. The negated range test also
  // rejects NaN before any cast, and the round trip rejects fractions such as 1.5.
  if (!(n >= -9.0e15 && n <= 9.0e15) || n != static_cast<double>(static_cast<std::int64_t>(n))) return std::nullopt;
  return static_cast<std::int64_t>(n);
}

Result<Draft> notADraft(const std::string& why) { return Result<Draft>::fail("not a Plenk draft: " + why); }

}  // namespace

std::string encodeDraft(const Draft& draft) {
  std::string out;
  out.reserve(draft.document.size() + 256);
  out += "{\"";
  out += kMagic;
  out += "\":";
  appendJsonNumber(kFormat, out);
  out += ",\"path\":";
  if (draft.path) {
    appendJsonString(*draft.path, out);
  } else {
    out += "null";
  }
  // The three file fields are written together or not at all; decoding takes fileHash as the sign
  // that the other two must be there.
  if (draft.base) {
    out += ",\"fileSize\":";
    appendJsonNumber(static_cast<double>(draft.base->size), out);
    out += ",\"fileModified\":";
    appendJsonNumber(static_cast<double>(draft.base->modified), out);
    out += ",\"fileHash\":";
    appendJsonString(hex(draft.base->hash), out);
  }
  out += ",\"writtenAt\":";
  appendJsonNumber(static_cast<double>(draft.writtenAt), out);
  // Escaped strings hold no raw line break, so the header is one line.
  out += "}\n";
  out += draft.document;
  return out;
}

Result<Draft> decodeDraft(std::string_view bytes) {
  const std::size_t lineEnd = bytes.find('\n');
  // The first line break ends the header; a break after 64 KiB counts as no header.
  if (lineEnd == std::string_view::npos || lineEnd > kLongestHeader) return notADraft("no header");
  const Result<Json> header = parseJson(bytes.substr(0, lineEnd));
  if (!header || !header->isObject()) return notADraft("the header is damaged");
  // A missing format key reads as -1 and fails this check.
  if ((*header)[kMagic].asNumber(-1) != kFormat) return notADraft("unknown format");

  Draft draft;
  const Json& path = (*header)["path"];
  // The path must be a string or null; any other type rejects the draft.
  if (path.isString()) {
    draft.path = path.asString();
  } else if (!path.isNull()) {
    return notADraft("the path is damaged");
  }
  const Json& fileHash = (*header)["fileHash"];
  // Without a fileHash, base stays empty.
  if (!fileHash.isNull()) {
    const auto size = wholeNumber((*header)["fileSize"]);
    const auto modified = wholeNumber((*header)["fileModified"]);
    const auto hash = fromHex(fileHash.stringOr(""));
    if (!size || !modified || !hash) return notADraft("the file's details are damaged");
    draft.base = DiskStamp{*size, *modified, *hash};
  }
  const auto writtenAt = wholeNumber((*header)["writtenAt"]);
  if (!writtenAt) return notADraft("the time is damaged");
  draft.writtenAt = *writtenAt;
  // Everything after the first line break is the document, byte for byte, line breaks included.
  draft.document.assign(bytes.substr(lineEnd + 1));
  if (draft.document.empty()) return notADraft("the document is missing");
  return draft;
}

std::string draftFileName(const std::optional<std::string>& path) {
  // Every untitled document shares this one fixed name.
  if (!path) return "untitled.plenkdraft";
  return hex(textHash(*path)) + ".plenkdraft";
}

}  // namespace plenk
