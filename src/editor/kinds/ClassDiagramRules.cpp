/*
 * Reads each element into a ClassFact, derives a ClassShape from the facts, and runs the
 * class-diagram checks and the override marks from both. The ClassShape holds each relationship's
 * resolved ends, the generalisation map and its cycles. One thread-local ClassModel keeps the
 * facts and memoises the shape, the findings and the override marks. The findings are keyed by the
 * facts' version, while the shape and the marks are keyed by shapeVersion. Both public entry
 * points call ClassModel::update first, so either one brings the shared facts up to the given
 * list. All per-element vectors are indexed by list position, and ids resolve to the first element
 * holding them.
 */
#include "editor/kinds/ClassDiagramRules.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "editor/kinds/BoundEnds.h"
#include "editor/kinds/GeneralisationMap.h"
#include "editor/kinds/RuleFacts.h"
#include "editor/model/Utf8Text.h"

namespace plenk {

namespace {

enum class ClassKind : std::uint8_t { Class, Abstract, Interface };
enum class Relation : std::uint8_t { None, Other, Inheritance, Implementation };

struct Method {
  std::string name;  // the member name
  bool abstract = false;
  friend bool operator==(const Method&, const Method&) = default;
};

struct ClassFact {
  std::string id;
  ElementType kind = ElementType::Unknown;
  // Lines and arrows.
  Relation relation = Relation::None;
  LineEnds ends;
  // Class boxes.
  ClassKind classKind = ClassKind::Class;
  std::string name;
  bool hasAttributes = false;
  std::vector<Method> methods;

  bool indexed() const noexcept { return true; }
  friend bool operator==(const ClassFact&, const ClassFact&) = default;
  // Equal in what the inheritance and the override marks are made from:
  // names of classes and their kinds may differ.
  bool sameShape(const ClassFact& o) const {
    // Methods are compared by name and order only; abstract flags, class kinds, names and
    // attributes are left out of this comparison.
    return id == o.id && kind == o.kind && relation == o.relation && ends == o.ends &&
           std::equal(methods.begin(), methods.end(), o.methods.begin(), o.methods.end(),
                      [](const Method& a, const Method& b) { return a.name == b.name; });
  }
  bool isClassBox() const noexcept { return kind == ElementType::Object; }
  bool isGeneralisation() const noexcept {
    return relation == Relation::Inheritance || relation == Relation::Implementation;
  }
};

// A missing or unknown kind is a plain class, as the box is drawn and the panel shows it.
ClassKind classKindOf(std::string_view kind) noexcept {
  if (kind == "interface") return ClassKind::Interface;
  if (kind == "abstract") return ClassKind::Abstract;
  return ClassKind::Class;
}

Relation relationOf(std::string_view relationType) noexcept {
  // An empty relation type marks a plain line, not a relationship. Any other unknown value is
  // Other, whose ends are still checked.
  if (relationType.empty()) return Relation::None;
  if (relationType == "inheritance") return Relation::Inheritance;
  if (relationType == "implementation") return Relation::Implementation;
  return Relation::Other;
}

ClassFact readFact(const Element& e) {
  ClassFact f;
  f.id = std::string(e.id());
  f.kind = e.elementType();
  if (isConnector(f.kind)) {
    f.relation = relationOf(e.string(Field::RelationType));
    // Only relationships keep their ends; plain lines keep empty ends and are skipped by every
    // check.
    if (f.relation != Relation::None) f.ends = lineEnds(e);
  } else if (f.kind == ElementType::Object) {
    f.classKind = classKindOf(e.string(Field::ClassKind));
    const std::string_view name = e.string(Field::ObjectName);
    // A box with no name appears as "Class" in messages.
    f.name = std::string(name.empty() ? std::string_view("Class") : name);
    f.hasAttributes = !e.get(Field::Attributes).asArray().empty();
    for (const Json& m : e.get(Field::Methods).asArray()) {
      // Stores the bare member name, so "+ draw(): void" is kept as "draw" for the name
      // comparisons.
      f.methods.push_back({std::string(memberName(m["text"].asString())), m["abstract"].asBool()});
    }
  }
  return f;
}

std::string quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.append(1, '"').append(text).append(1, '"');
  return out;
}

// Marks an end, or an id, that resolves to no element.
constexpr std::uint32_t kNowhere = 0xFFFFFFFFu;

// What the facts' shapes say: where each relationship's ends and each class's
// id lead, and who inherits from whom.
struct ClassShape {
  GeneralisationMap map;
  std::vector<bool> cyclic;             // per position
  std::vector<std::uint32_t> startAt;  // per position: a relationship's bound ends, or kNowhere
  std::vector<std::uint32_t> endAt;
  std::vector<std::uint32_t> idAt;  // per position: the first element holding a class box's id
};

ClassShape shapeOf(const RuleFacts<ClassFact>& facts) {
  const std::vector<ClassFact>& all = facts.facts();
  // Every lookup starts at kNowhere; cyclic is filled once the map is complete.
  ClassShape shape{GeneralisationMap(all.size()), {}, std::vector<std::uint32_t>(all.size(), kNowhere),
                   std::vector<std::uint32_t>(all.size(), kNowhere), std::vector<std::uint32_t>(all.size(), kNowhere)};
  for (std::uint32_t p = 0; p < all.size(); ++p) {
    const ClassFact& f = all[p];
    if (f.relation != Relation::None) {
      shape.startAt[p] = facts.find(f.ends.start).value_or(kNowhere);
      shape.endAt[p] = facts.find(f.ends.end).value_or(kNowhere);
      // Only generalisations with both ends found go into the map: the start is the inheriting
      // class and the end is its parent, as checkMembers reads parentsOf.
      if (f.isGeneralisation() && shape.startAt[p] != kNowhere && shape.endAt[p] != kNowhere) {
        shape.map.add(shape.startAt[p], shape.endAt[p]);
      }
    } else if (f.isClassBox()) {
      // A box whose own id is not found falls back to its own position.
      shape.idAt[p] = facts.find(f.id).value_or(p);
    }
  }
  shape.cyclic = shape.map.onCycle();
  return shape;
}

// The facts of the latest list and what is made from them, shared by the
// rules and the override marks, which every repaint asks for together.
struct ClassModel {
  RuleFacts<ClassFact> facts;
  FactsMemo<ClassShape> shape;
  FactsMemo<std::vector<ValidationIssue>> findings;
  FactsMemo<std::unordered_map<std::string, std::set<int>>> overrides;

  const ClassShape& update(const ElementList& elements) {
    facts.update(elements, readFact);
    // The shape is rebuilt only when shapeVersion moves; other fact changes reuse it.
    return shape.get(facts.shapeVersion(), {}, [&] { return shapeOf(facts); });
  }
};

ClassModel& classModel() {
  // Each thread keeps its own model, so the memos need no lock. The reference returned must stay
  // on the thread that got it.
  thread_local ClassModel model;
  return model;
}

class ClassDiagramCheck {
 public:
  ClassDiagramCheck(const RuleFacts<ClassFact>& facts, const ClassShape& shape)
      : all_(facts.facts()), shape_(shape) {}

  std::vector<ValidationIssue> run() {
    checkRelationshipEnds();
    for (std::uint32_t p = 0; p < all_.size(); ++p) {
      // cyclic is read at the first holder of the box's id, so every box sharing a cyclic id is
      // reported.
      if (all_[p].isClassBox() && shape_.cyclic[shape_.idAt[p]]) {
        add(Severity::Error, "Cyclic inheritance involving " + quoted(all_[p].name), p);
      }
    }
    for (std::uint32_t p = 0; p < all_.size(); ++p) {
      if (all_[p].isClassBox()) checkMembers(p);
    }
    // out_ is moved out, so each check object runs once.
    return std::move(out_);
  }

 private:
  void add(Severity severity, std::string message, std::uint32_t about) {
    out_.push_back({severity, std::move(message), all_[about].id});
  }

  const ClassFact* classAt(std::uint32_t p) const {
    // kNowhere is tested before indexing. A found end that is not a class box counts as
    // unconnected.
    return p != kNowhere && all_[p].isClassBox() ? &all_[p] : nullptr;
  }

  void checkRelationshipEnds() {
    for (std::uint32_t p = 0; p < all_.size(); ++p) {
      const ClassFact& line = all_[p];
      if (line.relation == Relation::None) continue;
      const ClassFact* start = classAt(shape_.startAt[p]);
      const ClassFact* target = classAt(shape_.endAt[p]);
      // An arrow from a box to a free end has endAt kNowhere and gets this error with no kind
      // checks.
      if (!start || !target) {
        add(Severity::Error, "Relationship is not connected to two objects", p);
        continue;
      }
      const bool targetIsInterface = target->classKind == ClassKind::Interface;
      // Other relations pass without any check of the target's kind.
      if (line.relation == Relation::Implementation && !targetIsInterface) {
        add(Severity::Error, quoted(target->name) + " is not an interface - use inheritance instead", p);
      } else if (line.relation == Relation::Inheritance && targetIsInterface) {
        add(Severity::Error, "Cannot inherit from interface " + quoted(target->name) + " - use implementation", p);
      }
    }
  }

  void checkMembers(std::uint32_t p) {
    const ClassFact& box = all_[p];
    const std::vector<Method>& methods = box.methods;
    switch (box.classKind) {
      case ClassKind::Interface:
        if (box.hasAttributes) add(Severity::Warning, "Interface " + quoted(box.name) + " should not declare attributes", p);
        break;
      case ClassKind::Class: {
        for (const Method& m : methods) {
          if (m.abstract) {
            add(Severity::Error,
                "Concrete class " + quoted(box.name) + " cannot declare abstract method " + quoted(m.name), p);
          }
        }
        // Only a non-abstract method of the same name counts. Declaring it abstract again does not
        // implement it.
        auto implements = [&](const std::string& wanted) {
          return std::any_of(methods.begin(), methods.end(),
                             [&](const Method& m) { return !m.abstract && m.name == wanted; });
        };
        // Parents are looked up from the first holder of this box's id, so boxes sharing an id
        // share their parents.
        for (std::uint32_t q : shape_.map.parentsOf(shape_.idAt[p])) {
          const ClassFact& parent = all_[q];
          if (!parent.isClassBox()) continue;
          const bool parentIsInterface = parent.classKind == ClassKind::Interface;
          for (const Method& m : parent.methods) {
            // Every method of an interface is required, marked abstract or not. Interface Shape
            // with area(), and class Circle without it, gives "Circle" must implement "area" from
            // "Shape".
            if ((m.abstract || parentIsInterface) && !implements(m.name)) {
              add(Severity::Error,
                  quoted(box.name) + " must implement " + quoted(m.name) + " from " + quoted(parent.name), p);
            }
          }
        }
        break;
      }
      case ClassKind::Abstract:
        // Abstract classes are not required to implement their parents' methods; they only get
        // this warning.
        if (std::none_of(methods.begin(), methods.end(), [](const Method& m) { return m.abstract; })) {
          add(Severity::Warning, "Abstract class " + quoted(box.name) + " has no abstract methods", p);
        }
        break;
    }
  }

  const std::vector<ClassFact>& all_;
  const ClassShape& shape_;
  std::vector<ValidationIssue> out_;
};

}  // namespace

std::string_view memberName(std::string_view member) noexcept {
  std::size_t start = 0;
  // Strips any mix of markers and spaces: "+ # x()" becomes "x".
  while (start < member.size() &&
         (member[start] == '+' || member[start] == '-' || member[start] == '#' || member[start] == '~' ||
          isAsciiSpace(member[start]))) {
    ++start;
  }
  member.remove_prefix(start);
  // Without "(" the find gives npos and the whole rest is kept: "count: int" stays "count: int".
  return trimSpace(member.substr(0, member.find('(')));
}

std::vector<ValidationIssue> validateClassDiagram(const ElementList& elements) {
  ClassModel& model = classModel();
  const ClassShape& shape = model.update(elements);
  // Findings are rebuilt whenever any fact changes; the shape passed in may be a reused one.
  return model.findings.get(model.facts.version(), {}, [&] { return ClassDiagramCheck(model.facts, shape).run(); });
}

namespace {

std::unordered_map<std::string, std::set<int>> overridesOf(const RuleFacts<ClassFact>& facts,
                                                           const ClassShape& shape) {
  std::unordered_map<std::string, std::set<int>> marks;
  const std::vector<ClassFact>& all = facts.facts();
  const GeneralisationMap& map = shape.map;
  // With no generalisation at all, no class has an ancestor and nothing is marked.
  if (map.empty()) return marks;

  std::vector<bool> marked;
  for (std::uint32_t p = 0; p < all.size(); ++p) {
    const ClassFact& box = all[p];
    if (!box.isClassBox() || box.methods.empty()) continue;
    const std::uint32_t k = shape.idAt[p];
    // Classes without parents are skipped. A repeated id keeps the marks of its first holder in
    // list order.
    if (map.parentsOf(k).empty() || marks.count(box.id)) continue;
    // Each ancestor's methods against the class's own few; the walk stops
    // once every own method is marked.
    marked.assign(box.methods.size(), false);
    std::size_t left = marked.size();
    map.forEachAncestor(k, [&](std::uint32_t a) {
      if (!all[a].isClassBox()) return true;
      for (const Method& inherited : all[a].methods) {
        for (std::size_t i = 0; i < marked.size(); ++i) {
          // Each own method is marked at most once, and left counts those still unmarked.
          if (!marked[i] && box.methods[i].name == inherited.name) marked[i] = true, --left;
        }
      }
      // Returning false ends the walk once every own method is marked.
      return left > 0;
    });
    // If no own method matched, the class gets no entry.
    if (left == marked.size()) continue;
    std::set<int> rows;
    for (std::size_t i = 0; i < marked.size(); ++i) {
      // Positions come in ascending order, so inserting at end() is a useful hint.
      if (marked[i]) rows.insert(rows.end(), static_cast<int>(i));
    }
    marks.emplace(box.id, std::move(rows));
  }
  return marks;
}

}  // namespace

std::unordered_map<std::string, std::set<int>> inheritedOverrides(const ElementList& elements) {
  ClassModel& model = classModel();
  const ClassShape& shape = model.update(elements);
  // Marks are keyed by shapeVersion like the shape, so fact changes that leave shapeVersion
  // unchanged reuse them.
  return model.overrides.get(model.facts.shapeVersion(), {}, [&] { return overridesOf(model.facts, shape); });
}

}  // namespace plenk
