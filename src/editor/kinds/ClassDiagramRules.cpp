#include "editor/kinds/ClassDiagramRules.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "editor/kinds/BoundEnds.h"
#include "editor/kinds/GeneralisationMap.h"
#include "editor/model/ElementIndex.h"
#include "editor/model/Utf8Text.h"

namespace plenk {

namespace {

enum class ClassKind { Class, Abstract, Interface };

// A missing or unknown kind is a plain class, as the box is drawn and the panel shows it.
ClassKind classKindOf(const Element& box) noexcept {
  const std::string_view kind = box.string(Field::ClassKind);
  if (kind == "interface") return ClassKind::Interface;
  if (kind == "abstract") return ClassKind::Abstract;
  return ClassKind::Class;
}

bool isClassBox(const Element* e) noexcept { return e && e->kind() == ElementType::Object; }

std::string className(const Element& box) {
  const std::string_view name = box.string(Field::ObjectName);
  return std::string(name.empty() ? std::string_view("Class") : name);
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

struct Method {
  std::string_view name;
  bool abstract = false;
};

std::vector<Method> methodsOf(const Element& box) {
  std::vector<Method> methods;
  for (const Json& m : box.get(Field::Methods).asArray()) methods.push_back({memberName(m["text"].asString()), m["abstract"].asBool()});
  return methods;
}

void add(std::vector<ValidationIssue>& out, Severity severity, std::string message, const Element& about) {
  out.push_back(issueAbout(severity, std::move(message), &about));
}

void checkRelationshipEnds(const ElementList& elements, const ElementIndex& index, std::vector<ValidationIssue>& out) {
  for (const Element& line : elements) {
    if (!isLineOrArrow(line) || line.string(Field::RelationType).empty()) continue;
    const BoundEnds ends = boundEnds(line, index);
    if (!isClassBox(ends.start) || !isClassBox(ends.end)) {
      add(out, Severity::Error, "Relationship is not connected to two objects", line);
      continue;
    }
    const std::string_view relation = line.string(Field::RelationType);
    const bool targetIsInterface = classKindOf(*ends.end) == ClassKind::Interface;
    if (relation == "implementation" && !targetIsInterface) {
      add(out, Severity::Error, quoted(className(*ends.end)) + " is not an interface - use inheritance instead", line);
    } else if (relation == "inheritance" && targetIsInterface) {
      add(out, Severity::Error, "Cannot inherit from interface " + quoted(className(*ends.end)) + " - use implementation",
          line);
    }
  }
}

void checkMembers(const Element& box, const GeneralisationMap& map, const ElementIndex& index,
                  std::vector<ValidationIssue>& out) {
  const std::string name = className(box);
  const std::vector<Method> methods = methodsOf(box);
  switch (classKindOf(box)) {
    case ClassKind::Interface:
      if (!box.get(Field::Attributes).asArray().empty()) {
        add(out, Severity::Warning, "Interface " + quoted(name) + " should not declare attributes", box);
      }
      break;
    case ClassKind::Class: {
      for (const Method& m : methods) {
        if (m.abstract) {
          add(out, Severity::Error,
              "Concrete class " + quoted(name) + " cannot declare abstract method " + quoted(m.name), box);
        }
      }
      auto implements = [&](std::string_view wanted) {
        return std::any_of(methods.begin(), methods.end(),
                           [&](const Method& m) { return !m.abstract && m.name == wanted; });
      };
      for (std::uint32_t p : map.parentsOf(box.id())) {
        const Element* parent = index.find(map.idOf(p));
        if (!isClassBox(parent)) continue;
        const bool parentIsInterface = classKindOf(*parent) == ClassKind::Interface;
        for (const Method& m : methodsOf(*parent)) {
          if ((m.abstract || parentIsInterface) && !implements(m.name)) {
            add(out, Severity::Error,
                quoted(name) + " must implement " + quoted(m.name) + " from " + quoted(className(*parent)), box);
          }
        }
      }
      break;
    }
    case ClassKind::Abstract:
      if (std::none_of(methods.begin(), methods.end(), [](const Method& m) { return m.abstract; })) {
        add(out, Severity::Warning, "Abstract class " + quoted(name) + " has no abstract methods", box);
      }
      break;
  }
}

}  // namespace

std::string_view memberName(std::string_view member) noexcept {
  std::size_t start = 0;
  while (start < member.size() &&
         (member[start] == '+' || member[start] == '-' || member[start] == '#' || member[start] == '~' ||
          isAsciiSpace(member[start]))) {
    ++start;
  }
  member.remove_prefix(start);
  return trimSpace(member.substr(0, member.find('(')));
}

std::vector<ValidationIssue> validateClassDiagram(const ElementList& elements) {
  std::vector<ValidationIssue> out;
  const ElementIndex index(elements);
  checkRelationshipEnds(elements, index, out);

  const GeneralisationMap map(elements, index);
  const std::vector<bool> cyclic = map.onCycle();
  for (const Element& box : elements) {
    if (box.kind() != ElementType::Object) continue;
    const std::optional<std::uint32_t> k = map.find(box.id());
    if (k && cyclic[*k]) add(out, Severity::Error, "Cyclic inheritance involving " + quoted(className(box)), box);
  }

  for (const Element& box : elements) {
    if (box.kind() == ElementType::Object) checkMembers(box, map, index, out);
  }
  return out;
}

std::unordered_map<std::string, std::set<int>> inheritedOverrides(const ElementList& elements) {
  std::unordered_map<std::string, std::set<int>> marks;
  const ElementIndex index(elements);
  const GeneralisationMap map(elements, index);
  if (map.empty()) return marks;

  // Method names of each class in the map, looked up once however many classes inherit them.
  std::vector<std::optional<std::vector<Method>>> methodsAt(map.size());
  auto methodsOfNode = [&](std::uint32_t k) -> const std::vector<Method>& {
    if (!methodsAt[k]) {
      const Element* e = index.find(map.idOf(k));
      methodsAt[k] = isClassBox(e) ? methodsOf(*e) : std::vector<Method>();
    }
    return *methodsAt[k];
  };

  std::vector<std::string_view> inherited;
  for (const Element& box : elements) {
    if (box.kind() != ElementType::Object) continue;
    const std::optional<std::uint32_t> k = map.find(box.id());
    if (!k || marks.count(std::string(box.id()))) continue;
    inherited.clear();
    map.forEachAncestor(*k, [&](std::uint32_t a) {
      for (const Method& m : methodsOfNode(a)) inherited.push_back(m.name);
    });
    if (inherited.empty()) continue;
    std::sort(inherited.begin(), inherited.end());
    std::set<int> rows;
    const std::vector<Method> own = methodsOf(box);
    for (std::size_t i = 0; i < own.size(); ++i) {
      if (std::binary_search(inherited.begin(), inherited.end(), own[i].name)) rows.insert(static_cast<int>(i));
    }
    if (!rows.empty()) marks.emplace(std::string(box.id()), std::move(rows));
  }
  return marks;
}

}  // namespace plenk
