/*
 * Reads each element into an ErFact and runs one of two rule sets over the facts. Crow's foot
 * checks that each connector joins two entities and that each entity has a primary key. Chen
 * counts connector ends per element to check diamonds and ellipses. The facts and the findings are
 * kept in thread-local memos. The findings are looked up by the facts' version together with the
 * notation text, so switching notation re-runs the check over the same facts. Bound ends resolve
 * through RuleFacts::find to the first element holding an id.
 */
#include "editor/kinds/ErRules.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "editor/kinds/BoundEnds.h"
#include "editor/kinds/RuleFacts.h"
#include "editor/model/TextMetrics.h"
#include "editor/model/Utf8Text.h"

namespace plenk {

namespace {

struct ErFact {
  std::string id;
  ElementType kind = ElementType::Unknown;
  LineEnds ends;            // lines and arrows
  bool primaryKey = false;  // entities: some attribute has the key PK
  // Entities: the name in crow's-foot messages. Diamonds and ellipses: the
  // name in Chen messages.
  std::string name;

  bool indexed() const noexcept { return true; }
  friend bool operator==(const ErFact&, const ErFact&) = default;
};

// A Chen shape's name: its label, else its text (each trimmed), else "?".
std::string chenName(const Element& shape) {
  std::string_view name = trimSpace(shape.string(Field::Label));
  if (name.empty()) name = trimSpace(shape.string(Field::Text));
  // Label "  " trims to empty, so the text is used instead. When both are empty the name is "?".
  return std::string(name.empty() ? std::string_view("?") : name);
}

ErFact readFact(const Element& e) {
  // Positional order: id, kind, ends, primaryKey, name; reordering the struct's fields would
  // change what goes where.
  ErFact f{std::string(e.id()), e.elementType(), {}, false, {}};
  if (isConnector(f.kind)) {
    f.ends = lineEnds(e);
  } else if (f.kind == ElementType::Entity) {
    const JsonArray& attributes = e.get(Field::Attributes).asArray();
    f.primaryKey = std::any_of(attributes.begin(), attributes.end(),
                               [](const Json& a) { return splitAttributeKey(a.asString()).key == "PK"; });
    const std::string_view name = e.string(Field::ObjectName);
    f.name = std::string(name.empty() ? std::string_view("Entity") : name);
  } else if (f.kind == ElementType::Diamond || f.kind == ElementType::Ellipse) {
    f.name = chenName(e);
  }
  return f;
}

class ErCheck {
 public:
  explicit ErCheck(const RuleFacts<ErFact>& facts) : facts_(facts), all_(facts.facts()) {}

  std::vector<ValidationIssue> crowsFoot() {
    for (std::uint32_t p = 0; p < all_.size(); ++p) {
      if (!isConnector(all_[p].kind)) continue;
      // An end that names no element fails the same way as one that names something other than an
      // entity.
      if (!is(end(all_[p].ends.start), ElementType::Entity) || !is(end(all_[p].ends.end), ElementType::Entity)) {
        add(Severity::Error, "Relationship line must connect two entities", p);
      }
    }
    bool anyEntity = false;
    for (std::uint32_t p = 0; p < all_.size(); ++p) {
      if (all_[p].kind != ElementType::Entity) continue;
      anyEntity = true;
      if (all_[p].primaryKey) continue;
      add(Severity::Warning, "Entity \"" + all_[p].name + "\" has no primary key (PK)", p);
    }
    // This warning names no element, because none is about it.
    if (!anyEntity) add(Severity::Warning, "No entities yet");
    return std::move(out_);
  }

  std::vector<ValidationIssue> chen() {
    // Per list position: the bound ends naming it, and for diamonds the
    // connections whose other end is an entity.
    std::vector<int> attached(all_.size(), 0);
    std::vector<int> entityLinks(all_.size(), 0);
    for (std::uint32_t p = 0; p < all_.size(); ++p) {
      if (!isConnector(all_[p].kind)) continue;
      const std::optional<std::uint32_t> a = end(all_[p].ends.start);
      const std::optional<std::uint32_t> b = end(all_[p].ends.end);
      if (!a || !b) add(Severity::Warning, "Connector is not attached at both ends", p);
      // A connector attached at one end still counts there, so an ellipse with a half-attached
      // connector is not reported as unattached. A self-loop counts twice.
      if (a) ++attached[*a];
      if (b) ++attached[*b];
      // Half-attached connectors and self-loops add no entity links.
      if (!a || !b || *a == *b) continue;
      // In Chen, entities are rectangles. A diamond joined to two rectangles gets 2 links and
      // passes; a diamond joined to one rectangle gets 1 and fails.
      if (is(a, ElementType::Diamond) && is(b, ElementType::Rectangle)) ++entityLinks[*a];
      if (is(b, ElementType::Diamond) && is(a, ElementType::Rectangle)) ++entityLinks[*b];
    }
    for (std::uint32_t p = 0; p < all_.size(); ++p) {
      // Counts are read at the first holder of the diamond's id, the position that end() resolved
      // to.
      if (all_[p].kind != ElementType::Diamond || entityLinks[firstWithId(p)] >= 2) continue;
      add(Severity::Error, "Relationship \"" + all_[p].name + "\" should connect at least two entities", p);
    }
    for (std::uint32_t p = 0; p < all_.size(); ++p) {
      if (all_[p].kind != ElementType::Ellipse || attached[firstWithId(p)] > 0) continue;
      add(Severity::Warning,
          "Attribute \"" + all_[p].name + "\" is not attached to an entity or relationship", p);
    }
    const bool anyEntity =
        std::any_of(all_.begin(), all_.end(), [](const ErFact& f) { return f.kind == ElementType::Rectangle; });
    if (!anyEntity) add(Severity::Warning, "No entities yet");
    return std::move(out_);
  }

 private:
  // The element a bound end names, if it names one.
  std::optional<std::uint32_t> end(std::string_view id) const { return facts_.find(id); }
  // An absent position is never of any type.
  bool is(std::optional<std::uint32_t> p, ElementType type) const { return p && all_[*p].kind == type; }
  // Ends are counted against the first element holding an id.
  std::uint32_t firstWithId(std::uint32_t p) const { return facts_.find(all_[p].id).value_or(p); }

  void add(Severity severity, std::string message, std::optional<std::uint32_t> about = std::nullopt) {
    // Without about, the issue names no element.
    out_.push_back({severity, std::move(message), about ? std::optional<std::string>(all_[*about].id) : std::nullopt});
  }

  const RuleFacts<ErFact>& facts_;
  const std::vector<ErFact>& all_;
  std::vector<ValidationIssue> out_;
};

}  // namespace

std::vector<ValidationIssue> validateEr(const ElementList& elements, ErNotation notation) {
  // One set of facts and one memo per thread, so no locking is needed.
  thread_local RuleFacts<ErFact> facts;
  thread_local FactsMemo<std::vector<ValidationIssue>> findings;
  facts.update(elements, readFact);
  const bool chen = notation == ErNotation::Chen;
  // The notation text is passed with the version, so a result found under one notation is not
  // returned for the other.
  return findings.get(facts.version(), erNotationText(notation),
                      [&] { return chen ? ErCheck(facts).chen() : ErCheck(facts).crowsFoot(); });
}

}  // namespace plenk
