#include "editor/model/Document.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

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

// Lists of at least this many records make their elements on every core:
// below it, making them takes well under a millisecond.
constexpr std::size_t kElementsOnAllCoresFrom = 4096;

// The elements of the records, in order.
std::vector<Element> elementsOf(const JsonArray& items) {
  const std::size_t n = items.size();
  const auto make = [&](std::size_t from, std::size_t to) {
    std::vector<Element> part;
    part.reserve(to - from);
    for (std::size_t i = from; i < to; ++i) part.emplace_back(normaliseMethods(items[i]));
    return part;
  };
  const std::size_t parts =
      n < kElementsOnAllCoresFrom ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  if (parts == 1) return make(0, n);
  std::vector<std::vector<Element>> made(parts);
  std::vector<std::thread> helpers;
  for (std::size_t p = 1; p < parts; ++p) {
    const auto work = [&, p] { made[p] = make(n * p / parts, n * (p + 1) / parts); };
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      work();  // no thread to be had: this one makes the part
    }
  }
  made[0] = make(0, n / parts);
  for (std::thread& t : helpers) t.join();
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
  if (!root.isObject() || !root["type"].isString() || root["type"].asString() != "plenk") {
    return Result<Document>::fail(kNotAPlenkDocument);
  }
  Document doc;
  doc.elements = ElementList(elementsOf(root["elements"].asArray()));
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
