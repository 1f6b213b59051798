/*
 * Reads and writes .plenk text. parseDocument checks the root, builds one Element per record
 * across cores and fills defaults for document-level values that are null; serializeDocument
 * writes the fixed root layout as pretty JSON. While reading, class-box methods given as plain
 * strings become method records, so the rest of the model sees one form.
 */
#include "editor/model/Document.h"

#include <iterator>
#include <vector>

#include "platform/base/OnCores.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace plenk {

// The texts are stored as given, so a kind or notation nobody knows is kept and written back; the
// element list starts empty.
Document defaultDocument(std::string_view kind, std::string_view notation) {
  Document doc;
  doc.diagramType = Json(kind);
  doc.erNotation = Json(notation);
  return doc;
}

namespace {

// Class boxes may list methods as plain texts; each becomes a method record.
Json normaliseMethods(const Json& element) {
  // Anything that is not a class box, has no method array or holds no string method is returned as
  // it came.
  if (element["type"].stringOr("") != "object") return element;
  const Json& methods = element["methods"];
  if (!methods.isArray()) return element;
  bool anyText = false;
  for (const Json& m : methods.asArray()) anyText = anyText || m.isString();
  if (!anyText) return element;
  JsonArray out;
  out.reserve(methods.size());
  for (const Json& m : methods.asArray()) {
    // Records already present are kept: ["draw()", {"text": "x"}] becomes [{"text": "draw()"},
    // {"text": "x"}].
    out.push_back(m.isString() ? Json::object({{"text", m}}) : m);
  }
  return element.with("methods", Json(std::move(out)));
}

// Only null is replaced; a value of another type is kept so it is written back unchanged.
Json valueOr(const Json& v, const char* def) { return v.isNull() ? Json(def) : v; }

// A list's elements are made on every core, in parts of at least this many
// records: fewer take well under a millisecond on one.
constexpr std::size_t kElementsPerPart = 2048;

// The elements of the records, in order.
std::vector<Element> elementsOf(const JsonArray& items) {
  const std::size_t n = items.size();
  const std::size_t parts = partsFor(n, kElementsPerPart);
  std::vector<std::vector<Element>> made(parts);
  onCores(parts, [&](std::size_t p) {
    // Parts split the range evenly: 5000 records in 2 parts give [0, 2500) and [2500, 5000). Each
    // task writes only its own made[p], so no locking is needed.
    const std::size_t from = n * p / parts, to = n * (p + 1) / parts;
    made[p].reserve(to - from);
    for (std::size_t i = from; i < to; ++i) made[p].emplace_back(normaliseMethods(items[i]));
  });
  // Joining the parts in part order keeps the file's record order; the first part is moved in
  // rather than copied.
  std::vector<Element> elements = std::move(made[0]);
  elements.reserve(n);
  for (std::size_t p = 1; p < parts; ++p) {
    elements.insert(elements.end(), std::make_move_iterator(made[p].begin()), std::make_move_iterator(made[p].end()));
  }
  return elements;
}

}  // namespace

Result<Document> parseDocument(std::string_view text) {
  Result<Json> parsed = parseJson(text);
  if (!parsed.ok()) return Result<Document>::fail(parsed.error());
  const Json& root = *parsed;
  // The root must be an object whose type is exactly the string "plenk"; JSON syntax errors pass
  // through with the parser's own message.
  if (!root.isObject() || !root["type"].isString() || root["type"].asString() != "plenk") {
    return Result<Document>::fail(kNotAPlenkDocument);
  }
  Document doc;
  doc.elements = ElementList(elementsOf(root["elements"].asArray()));
  doc.diagramType = valueOr(root["diagramType"], "freestyle");
  const Json& appState = root["appState"];
  doc.viewBackgroundColor = valueOr(appState["viewBackgroundColor"], "#ffffff");
  // The notation lives under appState, beside the background colour.
  doc.erNotation = valueOr(appState["erNotation"], "crowsfoot");
  return doc;
}

std::string serializeDocument(const ElementList& elements, const Json& diagramType,
                              const Json& viewBackgroundColor, const Json& erNotation) {
  JsonArray list;
  list.reserve(elements.size());
  for (const Element& e : elements) list.push_back(e.json());
  // Keys are written in this fixed order and version is always 1.
  Json doc = Json::object({
      {"type", "plenk"},
      {"version", 1},
      {"diagramType", diagramType},
      {"elements", Json(std::move(list))},
      {"appState", Json::object({{"viewBackgroundColor", viewBackgroundColor}, {"erNotation", erNotation}})},
  });
  std::string out;
  // A capacity guess of about 600 bytes per element; longer output still grows the string.
  out.reserve(elements.size() * 600 + 256);
  writeJson(doc, JsonStyle::Pretty, out);
  return out;
}

}  // namespace plenk
