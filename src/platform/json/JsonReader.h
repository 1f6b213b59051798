#pragma once
// Reads JSON text into a Json value.

#include <string_view>

#include "platform/base/Result.h"
#include "platform/json/Json.h"

namespace plenk {

// Deeper nesting than this is refused rather than risking the stack.
inline constexpr int kJsonMaxDepth = 1000;

// Parses one JSON value (surrounding white space allowed). Failures carry the
// reader's message and the byte offset where it stopped.
Result<Json> parseJson(std::string_view text);

// Offset of the first byte that does not belong to well-formed UTF-8 (no
// overlong forms, no surrogates, nothing above U+10FFFF), or npos.
std::size_t firstInvalidUtf8(std::string_view text);

}  // namespace plenk
