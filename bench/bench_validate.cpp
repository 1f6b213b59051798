// Rule figures: each diagram kind's rules over a generated 10,000-element
// diagram of that kind, as the canvas and the validation panel run them on
// every change: after a drag step (BM_Validate), after a name is typed
// (BM_ValidateRenamed), and on a document just opened (BM_ValidateOpened).

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "editor/kinds/ClassDiagramRules.h"
#include "editor/kinds/Findings.h"
#include "editor/model/Document.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/MindMap.h"

namespace plenk {
namespace {

constexpr unsigned kSeed = 20261215u;

// Builds diagrams the way the editor writes them: factory records with
// 12-character ids (drawn from a fixed seed so every run sees the same
// ids), connectors bound to the shapes they join.
class DiagramBuilder {
 public:
  explicit DiagramBuilder(unsigned seed) : random_(seed) {}

  std::vector<Element> elements;

  std::string add(std::string_view type, std::initializer_list<std::pair<Field, Json>> fields = {}) {
    const double x = static_cast<double>(elements.size() % 100) * 220;
    const double y = static_cast<double>(elements.size() / 100) * 160;
    Element e = createElement(type, x, y, style_).with(Field::Id, Json(nextId()));
    for (const auto& [field, value] : fields) e = e.with(field, value);
    elements.push_back(e);
    return std::string(e.id());
  }

  std::string connect(std::string_view type, const std::string& from, const std::string& to,
                      std::initializer_list<std::pair<Field, Json>> fields = {}) {
    const std::string id = add(type, fields);
    Element& line = elements.back();
    line = line.with({{Field::StartBinding, Json::object({{"elementId", from}})},
                      {Field::EndBinding, Json::object({{"elementId", to}, {"fx", 0.5}, {"fy", 0}})}});
    return id;
  }

  std::string relation(std::string_view relationType, const std::string& from, const std::string& to) {
    const std::string id = connect("line", from, to);
    elements.back() = applyRelationPreset(elements.back(), relationType);
    return id;
  }

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

 private:
  std::string nextId() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
    std::string id(12, ' ');
    for (char& c : id) c = kAlphabet[pick(64)];
    return id;
  }

  std::mt19937 random_;
  Style style_;
};

Json texts(std::initializer_list<std::string> items) {
  JsonArray out;
  for (const std::string& s : items) out.emplace_back(s);
  return Json(std::move(out));
}

Json method(const std::string& text, bool abstract = false) {
  return Json::object({{"text", text}, {"abstract", abstract}});
}

// Flows of about forty nodes: a Start, steps (processes, inputs and outputs,
// decisions whose two branches meet again, connectors) and an End. A few
// flows carry the usual slips: a dangling arrow, a process left without its
// next step.
ElementList flowchart(int count) {
  DiagramBuilder b(kSeed);
  int flow = 0;
  while (static_cast<int>(b.elements.size()) < count - 8) {
    std::string at = b.add("stadium", {{Field::Label, Json("Start " + std::to_string(flow))}});
    for (int step = 0; step < 12 && static_cast<int>(b.elements.size()) < count - 10; ++step) {
      const int kind = b.pick(6);
      std::string next;
      if (kind <= 1) {
        next = b.add("rectangle", {{Field::Label, Json("Step " + std::to_string(step))}});
        b.connect("arrow", at, next);
      } else if (kind == 2) {
        next = b.add("parallelogram", {{Field::Label, Json("Read input")}});
        b.connect("arrow", at, next);
      } else if (kind == 3) {
        next = b.add("connector");
        b.connect("arrow", at, next);
      } else {
        const std::string decision = b.add("diamond", {{Field::Label, Json("Valid?")}});
        b.connect("arrow", at, decision);
        const std::string yes = b.add("rectangle", {{Field::Label, Json("Accept")}});
        const std::string no = b.add("rectangle", {{Field::Label, Json("Reject")}});
        b.connect("arrow", decision, yes, {{Field::Label, Json("yes")}});
        b.connect("arrow", decision, no, {{Field::Label, Json("no")}});
        next = b.add("rectangle", {{Field::Label, Json("Merge")}});
        b.connect("arrow", yes, next);
        b.connect("arrow", no, next);
      }
      at = next;
    }
    const std::string end = b.add("stadium", {{Field::Label, Json("End")}});
    if (flow % 7 == 3) {
      b.connect("arrow", at, "");  // drawn but not dropped on the End
    } else {
      b.connect("arrow", at, end);
    }
    ++flow;
  }
  while (static_cast<int>(b.elements.size()) < count) b.add("note", {{Field::Text, Json("Reviewed")}});
  return ElementList(std::move(b.elements));
}

// Packages of ten classes: an interface, an abstract class implementing it,
// six concrete subclasses (most implementing everything they must), two
// helpers held by association, aggregation and composition.
ElementList classDiagram(int count) {
  DiagramBuilder b(kSeed);
  int package = 0;
  while (static_cast<int>(b.elements.size()) + 22 <= count) {
    const std::string p = std::to_string(package);
    const std::string shape =
        b.add("object", {{Field::ObjectName, Json("Shape" + p)}, {Field::ClassKind, Json("interface")},
                         {Field::Methods, Json::array({method("+ area(): double"), method("+ draw(g: Graphics)")})}});
    const std::string base = b.add(
        "object",
        {{Field::ObjectName, Json("Base" + p)}, {Field::ClassKind, Json("abstract")},
         {Field::Attributes, texts({"# name: String", "# origin: Point"})},
         {Field::Methods, Json::array({method("+ area(): double", true), method("+ draw(g: Graphics)"),
                                       method("+ toString(): String")})}});
    b.relation("implementation", base, shape);
    for (int k = 0; k < 6; ++k) {
      const bool slip = package % 9 == 4 && k == 5;
      const std::string sub = b.add(
          "object",
          {{Field::ObjectName, Json("Shape" + p + "_" + std::to_string(k))},
           {Field::Attributes, texts({"- width: double", "- height: double", "- colour: Colour"})},
           {Field::Methods,
            Json::array({method(slip ? "+ perimeter(): double" : "+ area(): double"), method("+ draw(g: Graphics)"),
                         method("+ scale(f: double)"), method("- recompute()")})}});
      b.relation("inheritance", sub, base);
    }
    const std::string canvas = b.add("object", {{Field::ObjectName, Json("Canvas" + p)},
                                                {Field::Attributes, texts({"- shapes: List<Shape>"})},
                                                {Field::Methods, Json::array({method("+ add(s: Shape)")})}});
    const std::string layer = b.add("object", {{Field::ObjectName, Json("Layer" + p)},
                                               {Field::Attributes, texts({"- visible: bool", "- name: String"})}});
    b.relation("aggregation", canvas, shape);
    b.relation("composition", canvas, layer);
    b.relation("association", layer, base);
    b.relation("association", layer, shape);
    ++package;
  }
  while (static_cast<int>(b.elements.size()) < count) b.add("note", {{Field::Text, Json("v2 draft")}});
  return ElementList(std::move(b.elements));
}

// Crow's-foot entities of four to six attributes with primary and foreign
// keys, each related to one or two earlier entities; a few without a key.
ElementList erDiagram(int count) {
  DiagramBuilder b(kSeed);
  std::vector<std::string> entities;
  while (static_cast<int>(b.elements.size()) < count) {
    const int n = static_cast<int>(entities.size());
    const bool keyless = n % 50 == 17;
    const std::string e = b.add(
        "entity", {{Field::ObjectName, Json("Table" + std::to_string(n))},
                   {Field::Attributes, keyless ? texts({"name", "created_at", "note"})
                                               : texts({"PK id", "FK owner_id", "name", "created_at", "status"})}});
    entities.push_back(e);
    for (int r = 0; r < 1 + (n % 3 == 0) && n > 0 && static_cast<int>(b.elements.size()) < count; ++r) {
      b.connect("line", entities[b.pick(n)], e);
      b.elements.back() = applyCrowsFootPreset(b.elements.back());
    }
  }
  return ElementList(std::move(b.elements));
}

// Chen shapes: entities with attribute ellipses, joined in pairs by relationship diamonds.
ElementList chenDiagram(int count) {
  DiagramBuilder b(kSeed);
  std::vector<std::string> entities;
  while (static_cast<int>(b.elements.size()) + 12 <= count) {
    const std::string e = b.add("rectangle", {{Field::Label, Json("Entity" + std::to_string(entities.size()))}});
    for (int a = 0; a < 3; ++a) {
      const std::string attribute = b.add("ellipse", {{Field::Label, Json("attr" + std::to_string(a))}});
      b.connect("line", e, attribute);
    }
    if (!entities.empty()) {
      const std::string relationship = b.add("diamond", {{Field::Label, Json("has")}});
      b.connect("line", entities[b.pick(static_cast<int>(entities.size()))], relationship);
      b.connect("line", relationship, e, {{Field::EndLabel, Json("N")}});
    }
    entities.push_back(e);
  }
  while (static_cast<int>(b.elements.size()) < count) b.add("text", {{Field::Text, Json("Schema v3")}});
  return ElementList(std::move(b.elements));
}

// A deep mind map: a central idea, eight main branches, and below each a
// tree whose nodes have one to three children, down to a dozen levels.
ElementList mindMap(int count) {
  DiagramBuilder b(kSeed);
  const Style style;
  std::vector<Element>& nodes = b.elements;
  nodes.push_back(createCentralIdea(0, 0, style).with(Field::Text, Json("Product launch")));
  std::vector<std::size_t> frontier;
  for (std::size_t i = 0; static_cast<int>(nodes.size()) < count; ++i) {
    const std::size_t parent = frontier.empty() || i < 8 ? 0 : frontier[b.pick(static_cast<int>(frontier.size()))];
    const Element& p = nodes[parent];
    const double level = p.number(Field::MindLevel) + 1;
    if (level > 12) continue;
    const std::string keyword = i % 97 == 5 ? "" : "idea " + std::to_string(i);
    nodes.push_back(createElement("mindNode", 0, 0, style)
                        .with({{Field::Id, Json("node" + std::to_string(i) + "_xyz")},
                               {Field::Text, Json(keyword)},
                               {Field::MindLevel, Json(level)},
                               {Field::MindParent, Json(p.id())},
                               {Field::BranchColor, Json(branchPalette()[i % 8])}}));
    frontier.push_back(nodes.size() - 1);
  }
  return ElementList(std::move(nodes));
}

// Two lists an edit apart: the second shares every record but one.
struct EditPair {
  ElementList before, after;
};

// A drag step: the middle element moved, which changes nothing the rules read.
EditPair dragStep(const ElementList& elements) {
  std::vector<Element> moved = elements.items();
  Element& e = moved[moved.size() / 2];
  e = e.with(Field::X, Json(e.x() + 1));
  return {elements, ElementList(std::move(moved))};
}

// A name typed: the middle node, class, entity or mind node renamed, which
// the rules see.
EditPair renamed(const ElementList& elements) {
  std::vector<Element> edited = elements.items();
  for (std::size_t i = edited.size() / 2; i < edited.size(); ++i) {
    Element& e = edited[i];
    const ElementType t = e.elementType();
    if (t == ElementType::Object || t == ElementType::Entity) {
      e = e.with(Field::ObjectName, Json(std::string(e.string(Field::ObjectName)) + "2"));
    } else if (t == ElementType::MindNode) {
      e = e.with(Field::Text, Json(std::string(e.string(Field::Text)) + "2"));
    } else if (t == ElementType::Rectangle || t == ElementType::Diamond || t == ElementType::Ellipse) {
      e = e.with(Field::Label, Json(std::string(e.string(Field::Label)) + "2"));
    } else {
      continue;
    }
    break;
  }
  return {elements, ElementList(std::move(edited))};
}

// The same diagram in records of its own, as after saving and opening the file again.
EditPair reopened(const ElementList& elements) {
  const Result<Document> doc = parseDocument(serializeDocument(elements, Json("freestyle"), Json("#ffffff")));
  return {elements, doc.ok() ? doc->elements : ElementList()};
}

// Each run sees the list the last run did not, so every run follows an edit.
template <class Rules>
void runRules(benchmark::State& state, const EditPair& lists, Rules&& rules) {
  std::size_t findings = 0;
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    findings = rules(flip ? lists.after : lists.before);
  }
  state.counters["findings"] = static_cast<double>(findings);
}

template <class Rules>
void registerKind(const char* name, ElementList (*make)(int), Rules rules) {
  const std::pair<const char*, EditPair (*)(const ElementList&)> edits[] = {
      {"BM_Validate/", dragStep}, {"BM_ValidateRenamed/", renamed}, {"BM_ValidateOpened/", reopened}};
  for (const auto& [prefix, edit] : edits) {
    benchmark::RegisterBenchmark((std::string(prefix) + name).c_str(), [=](benchmark::State& state) {
      runRules(state, edit(make(static_cast<int>(state.range(0)))), rules);
    })->Arg(10000)->Unit(benchmark::kMillisecond);
  }
}

std::size_t flowchartRules(const ElementList& e) { return validateDiagram("flowchart", "", e).size(); }
// Every repaint of a class diagram asks for both, so both are timed.
std::size_t classRules(const ElementList& e) {
  const std::size_t found = validateDiagram("object", "", e).size();
  benchmark::DoNotOptimize(inheritedOverrides(e));
  return found;
}
std::size_t crowsFootRules(const ElementList& e) { return validateDiagram("er", "crowsfoot", e).size(); }
std::size_t chenRules(const ElementList& e) { return validateDiagram("er", "chen", e).size(); }
std::size_t mindMapRules(const ElementList& e) { return validateDiagram("mindmap", "", e).size(); }

const bool registered = [] {
  registerKind("flowchart", flowchart, flowchartRules);
  registerKind("object", classDiagram, classRules);
  registerKind("er", erDiagram, crowsFootRules);
  registerKind("er-chen", chenDiagram, chenRules);
  registerKind("mindmap", mindMap, mindMapRules);
  return true;
}();

}  // namespace
}  // namespace plenk
