#pragma once
// The kind a document names at its top level, found without building the
// document: the workspace tree needs only this text from every file.

#include <optional>
#include <string>
#include <string_view>

namespace plenk {

// The top-level "diagramType" string of a document's text: exactly what reading
// the text as UTF-8 and then as JSON would give, or nothing when that reading
// would fail, the top-level value is not an object, or its diagramType (the
// last one, when the key is repeated) is not a string. The whole text is
// checked, because a fault anywhere makes the file unreadable; values are only
// walked past, never built.
std::optional<std::string> scanDiagramType(std::string_view text);

}  // namespace plenk
