#pragma once
// The .plenk document: parsing, defaults and the exact text layout.

#include <string>
#include <string_view>

#include "editor/model/DiagramKind.h"
#include "editor/model/ElementList.h"
#include "platform/base/Result.h"
#include "platform/json/Json.h"

namespace plenk {

// A document as read from a file. The three document-level values keep
// whatever the file held (normally text), so they are written back unchanged.
struct Document {
  Json diagramType = Json(diagramKindText(DiagramKind::Freestyle));
  ElementList elements;
  Json viewBackgroundColor = Json("#ffffff");
  Json erNotation = Json(kCrowsFootText);

  DiagramKind diagramKind() const noexcept { return diagramKindOf(diagramType.stringOr("")); }
  ErNotation notation() const noexcept { return erNotationOf(erNotation.stringOr("")); }
};

inline constexpr const char* kNotAPlenkDocument = "Not a valid .plenk document";

// A blank document of the kind; the text forms keep a kind nobody knows.
Document defaultDocument(std::string_view kind = diagramKindText(DiagramKind::Freestyle),
                         std::string_view notation = kCrowsFootText);

Result<Document> parseDocument(std::string_view text);

std::string serializeDocument(const ElementList& elements, const Json& diagramType,
                              const Json& viewBackgroundColor, const Json& erNotation = Json(kCrowsFootText));
inline std::string serializeDocument(const Document& doc) {
  return serializeDocument(doc.elements, doc.diagramType, doc.viewBackgroundColor, doc.erNotation);
}

}  // namespace plenk
