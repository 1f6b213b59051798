// Any bytes as a document file: the JSON reader and the document reader must
// answer with a value or an error, never crash; whatever they accept must
// write back into text they accept again, unchanged by a second round.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/model/Document.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto json = plenk::parseJson(text)) {
    const std::string written = plenk::writeJson(*json, plenk::JsonStyle::Compact);
    const auto again = plenk::parseJson(written);
    check(again.ok());
    check(plenk::writeJson(*again, plenk::JsonStyle::Compact) == written);
  }

  if (const auto document = plenk::parseDocument(text)) {
    const std::string saved = plenk::serializeDocument(*document);
    const auto reopened = plenk::parseDocument(saved);
    check(reopened.ok());
    check(plenk::serializeDocument(*reopened) == saved);
  }
  return 0;
}
