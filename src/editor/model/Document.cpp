#include "editor/model/Document.h"

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace plenk {

Document defaultDocument(std::string_view kind, std::string_view notation) {
  Document doc;
  doc.diagramType = Json(kind);
  doc.erNotation = Json(notation);
  return doc;
}

namespace {

// Class boxes may list methods as plain texts; each becomes a method record.
Json normaliseMethods(const Json& element) {
  if (element["type"].stringOr("") != "object") return element;
  const Json& methods = element["methods"];
  if (!methods.isArray()) return element;
  bool anyText = false;
  for (const Json& m : methods.asArray()) anyText = anyText || m.isString();
  if (!anyText) return element;
  JsonArray out;
  out.reserve(methods.size());
  for (const Json& m : methods.asArray()) {
    out.push_back(m.isString() ? Json::object({{"text", m}}) : m);
  }
  return element.with("methods", Json(std::move(out)));
}

Json valueOr(const Json& v, const char* def) { return v.isNull() ? Json(def) : v; }

}  // namespace

Result<Document> parseDocument(std::string_view text) {
  Result<Json> parsed = parseJson(text);
  if (!parsed.ok()) return Result<Document>::fail(parsed.error());
  const Json& root = *parsed;
  if (!root.isObject() || !root["type"].isString() || root["type"].asString() != "plenk") {
    return Result<Document>::fail(kNotAPlenkDocument);
  }
  Document doc;
  std::vector<Element> elements;
  const JsonArray& items = root["elements"].asArray();
  elements.reserve(items.size());
  for (const Json& item : items) elements.emplace_back(normaliseMethods(item));
  doc.elements = ElementList(std::move(elements));
  doc.diagramType = valueOr(root["diagramType"], "freestyle");
  const Json& appState = root["appState"];
  doc.viewBackgroundColor = valueOr(appState["viewBackgroundColor"], "#ffffff");
  doc.erNotation = valueOr(appState["erNotation"], "crowsfoot");
  return doc;
}

std::string serializeDocument(const ElementList& elements, const Json& diagramType,
                              const Json& viewBackgroundColor, const Json& erNotation) {
  JsonArray list;
  list.reserve(elements.size());
  for (const Element& e : elements) list.push_back(e.json());
  Json doc = Json::object({
      {"type", "plenk"},
      {"version", 1},
      {"diagramType", diagramType},
      {"elements", Json(std::move(list))},
      {"appState", Json::object({{"viewBackgroundColor", viewBackgroundColor}, {"erNotation", erNotation}})},
  });
  std::string out;
  out.reserve(elements.size() * 600 + 256);
  writeJson(doc, JsonStyle::Pretty, out);
  return out;
}

}  // namespace plenk
