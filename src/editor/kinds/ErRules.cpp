#include "editor/kinds/ErRules.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "editor/kinds/BoundEnds.h"
#include "editor/model/ElementIndex.h"
#include "editor/model/TextMetrics.h"
#include "editor/model/Utf8Text.h"

namespace plenk {

namespace {

void add(std::vector<ValidationIssue>& out, Severity severity, std::string message, const Element* about) {
  out.push_back(issueAbout(severity, std::move(message), about));
}

bool is(const Element* e, ElementType type) noexcept { return e && e->kind() == type; }

bool hasPrimaryKey(const Element& entity) {
  for (const Json& a : entity.get(Field::Attributes).asArray()) {
    if (splitAttributeKey(a.asString()).key == "PK") return true;
  }
  return false;
}

void validateCrowsFoot(const ElementList& elements, std::vector<ValidationIssue>& out) {
  const ElementIndex index(elements);
  bool anyEntity = false;
  for (const Element& line : elements) {
    if (!isLineOrArrow(line)) continue;
    const BoundEnds ends = boundEnds(line, index);
    if (!is(ends.start, ElementType::Entity) || !is(ends.end, ElementType::Entity)) {
      add(out, Severity::Error, "Relationship line must connect two entities", &line);
    }
  }
  for (const Element& entity : elements) {
    if (entity.kind() != ElementType::Entity) continue;
    anyEntity = true;
    if (hasPrimaryKey(entity)) continue;
    std::string_view name = entity.string(Field::ObjectName);
    if (name.empty()) name = "Entity";
    add(out, Severity::Warning, "Entity \"" + std::string(name) + "\" has no primary key (PK)", &entity);
  }
  if (!anyEntity) add(out, Severity::Warning, "No entities yet", nullptr);
}

// A Chen shape's name: its label, else its text (each trimmed), else "?".
std::string chenName(const Element& shape) {
  std::string_view name = trimSpace(shape.string(Field::Label));
  if (name.empty()) name = trimSpace(shape.string(Field::Text));
  return std::string(name.empty() ? std::string_view("?") : name);
}

void validateChen(const ElementList& elements, std::vector<ValidationIssue>& out) {
  const ElementIndex index(elements);
  // Bound ends per id, and per diamond id the connections whose other end is an entity.
  std::unordered_map<std::string_view, int> attached;
  std::unordered_map<std::string_view, int> entityLinks;
  for (const Element& line : elements) {
    if (!isLineOrArrow(line)) continue;
    const BoundEnds ends = boundEnds(line, index);
    if (ends.count() < 2) add(out, Severity::Warning, "Connector is not attached at both ends", &line);
    if (ends.start) ++attached[ends.startId];
    if (ends.end) ++attached[ends.endId];
    if (!ends.both() || ends.startId == ends.endId) continue;
    if (is(ends.start, ElementType::Diamond) && is(ends.end, ElementType::Rectangle)) ++entityLinks[ends.startId];
    if (is(ends.end, ElementType::Diamond) && is(ends.start, ElementType::Rectangle)) ++entityLinks[ends.endId];
  }
  auto countOf = [](const std::unordered_map<std::string_view, int>& counts, std::string_view id) {
    const auto it = counts.find(id);
    return it == counts.end() ? 0 : it->second;
  };
  for (const Element& diamond : elements) {
    if (diamond.kind() != ElementType::Diamond || countOf(entityLinks, diamond.id()) >= 2) continue;
    add(out, Severity::Error, "Relationship \"" + chenName(diamond) + "\" should connect at least two entities",
        &diamond);
  }
  for (const Element& ellipse : elements) {
    if (ellipse.kind() != ElementType::Ellipse || countOf(attached, ellipse.id()) > 0) continue;
    add(out, Severity::Warning,
        "Attribute \"" + chenName(ellipse) + "\" is not attached to an entity or relationship", &ellipse);
  }
  const bool anyEntity =
      std::any_of(elements.begin(), elements.end(), [](const Element& e) { return e.kind() == ElementType::Rectangle; });
  if (!anyEntity) add(out, Severity::Warning, "No entities yet", nullptr);
}

}  // namespace

ErNotation erNotationFrom(std::string_view notation) noexcept {
  return notation == "chen" ? ErNotation::Chen : ErNotation::CrowsFoot;
}

std::vector<ValidationIssue> validateEr(const ElementList& elements, ErNotation notation) {
  std::vector<ValidationIssue> out;
  if (notation == ErNotation::Chen) {
    validateChen(elements, out);
  } else {
    validateCrowsFoot(elements, out);
  }
  return out;
}

}  // namespace plenk
