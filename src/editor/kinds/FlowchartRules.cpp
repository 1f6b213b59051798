#include "editor/kinds/FlowchartRules.h"

#include <cstdint>

#include "editor/kinds/BoundEnds.h"
#include "editor/kinds/RuleFacts.h"
#include "editor/model/Utf8Text.h"

namespace plenk {

namespace {

// The node types and their default names; anything else is no node.
std::string_view defaultNodeName(ElementType type) noexcept {
  switch (type) {
    case ElementType::Stadium: return "Terminal";
    case ElementType::Rectangle: return "Process";
    case ElementType::Diamond: return "Decision";
    case ElementType::Parallelogram: return "I/O";
    case ElementType::Connector: return "Connector";
    default: return {};
  }
}

bool isNodeType(ElementType type) noexcept { return !defaultNodeName(type).empty(); }

struct FlowFact {
  std::string id;
  ElementType kind = ElementType::Unknown;
  LineEnds ends;     // arrows
  std::string name;  // nodes: the display name

  bool indexed() const noexcept { return true; }
  friend bool operator==(const FlowFact&, const FlowFact&) = default;
};

FlowFact readFact(const Element& e) {
  FlowFact f{std::string(e.id()), e.kind(), {}, {}};
  if (f.kind == ElementType::Arrow) f.ends = lineEnds(e);
  if (isNodeType(f.kind)) f.name = flowchartNodeName(e);
  return f;
}

struct Node {
  std::uint32_t pos = 0;  // list position
  ElementType kind = ElementType::Unknown;
  int incoming = 0;
  int outgoing = 0;
  std::vector<std::uint32_t> successors;
  std::vector<std::uint32_t> predecessors;
};

class FlowchartCheck {
 public:
  explicit FlowchartCheck(const RuleFacts<FlowFact>& facts) : facts_(facts) {}

  std::vector<ValidationIssue> run() {
    const std::vector<FlowFact>& facts = facts_.facts();
    std::vector<std::uint32_t> nodeAt(facts.size(), kNoNode);  // list position -> node
    for (std::uint32_t p = 0; p < facts.size(); ++p) {
      if (!isNodeType(facts[p].kind)) continue;
      nodeAt[p] = static_cast<std::uint32_t>(nodes_.size());
      nodes_.emplace_back().pos = p;
      nodes_.back().kind = facts[p].kind;
    }
    auto nodeOf = [&](std::string_view id) {
      const std::optional<std::uint32_t> p = facts_.find(id);
      return p ? nodeAt[*p] : kNoNode;
    };
    for (std::uint32_t p = 0; p < facts.size(); ++p) {
      if (facts[p].kind != ElementType::Arrow) continue;
      const std::uint32_t from = nodeOf(facts[p].ends.start);
      const std::uint32_t to = nodeOf(facts[p].ends.end);
      if (from == kNoNode || to == kNoNode) {
        add(Severity::Error, "Arrow is not connected to two nodes", p);
        continue;
      }
      ++nodes_[from].outgoing;
      ++nodes_[to].incoming;
      nodes_[from].successors.push_back(to);
      nodes_[to].predecessors.push_back(from);
    }
    if (nodes_.empty()) return std::move(out_);

    std::vector<std::uint32_t> starts, ends;
    for (std::uint32_t k = 0; k < nodes_.size(); ++k) {
      const Node& n = nodes_[k];
      if (n.kind != ElementType::Stadium) continue;
      if (n.incoming == 0 && n.outgoing > 0) starts.push_back(k);
      if (n.outgoing == 0 && n.incoming > 0) ends.push_back(k);
    }
    if (starts.empty()) add(Severity::Error, "Missing a Start terminal (no incoming, at least one outgoing)");
    if (starts.size() > 1) {
      add(Severity::Warning,
          "There are " + std::to_string(starts.size()) + " Start terminals; a flowchart usually has one");
    }
    if (ends.empty()) add(Severity::Error, "Missing an End terminal (no outgoing, at least one incoming)");

    for (const Node& n : nodes_) checkConnections(n);

    if (starts.empty()) return std::move(out_);
    const std::vector<bool> fromStart = reachable(starts, &Node::successors);
    for (std::uint32_t k = 0; k < nodes_.size(); ++k) {
      if (!fromStart[k]) add(Severity::Warning, quoted(nodes_[k]) + " is not reachable from Start", nodes_[k].pos);
    }
    if (ends.empty()) return std::move(out_);
    const std::vector<bool> toEnd = reachable(ends, &Node::predecessors);
    for (std::uint32_t k = 0; k < nodes_.size(); ++k) {
      if (!toEnd[k]) add(Severity::Warning, quoted(nodes_[k]) + " cannot reach an End", nodes_[k].pos);
    }
    return std::move(out_);
  }

 private:
  static constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

  void add(Severity severity, std::string message, std::optional<std::uint32_t> about = std::nullopt) {
    out_.push_back({severity, std::move(message),
                    about ? std::optional<std::string>(facts_.facts()[*about].id) : std::nullopt});
  }

  std::string quoted(const Node& node) const { return "\"" + facts_.facts()[node.pos].name + "\""; }

  // The findings of one node's own connections, by its type.
  void checkConnections(const Node& n) {
    const int i = n.incoming;
    const int o = n.outgoing;
    auto error = [&](std::string message) { add(Severity::Error, std::move(message), n.pos); };
    auto exactlyOutgoing = [&](std::string_view role, int wanted, std::string_view what) {
      if (i == 0) error(std::string(role) + " " + quoted(n) + " has no incoming arrow");
      if (o != wanted) {
        error(std::string(role) + " " + quoted(n) + " must have exactly " + std::string(what) + " (has " +
              std::to_string(o) + ")");
      }
    };
    switch (n.kind) {
      case ElementType::Stadium:
        if (i == 0 && o == 0) {
          error("Terminal " + quoted(n) + " is not connected");
        } else if (i > 0 && o > 0) {
          add(Severity::Warning, "Terminal " + quoted(n) + " has both incoming and outgoing (not a pure Start/End)",
              n.pos);
        }
        if (o > 1) error("Terminal " + quoted(n) + " cannot have more than 1 outgoing arrow");
        break;
      case ElementType::Connector:
        if (i == 0) error("Connector " + quoted(n) + " has no incoming arrow");
        if (o == 0) error("Connector " + quoted(n) + " has no outgoing arrow");
        if (i + o > 4) {
          error("Connector " + quoted(n) + " can have at most 4 connections total (has " + std::to_string(i + o) +
                ")");
        }
        break;
      case ElementType::Rectangle: exactlyOutgoing("Process", 1, "1 outgoing arrow"); break;
      case ElementType::Parallelogram: exactlyOutgoing("I/O", 1, "1 outgoing arrow"); break;
      case ElementType::Diamond: exactlyOutgoing("Decision", 2, "2 branches"); break;
      default: break;
    }
  }

  // Marks every node reachable from the roots along `next` (the roots included).
  std::vector<bool> reachable(const std::vector<std::uint32_t>& roots, std::vector<std::uint32_t> Node::*next) const {
    std::vector<bool> marked(nodes_.size(), false);
    std::vector<std::uint32_t> stack;
    for (std::uint32_t r : roots) {
      if (!marked[r]) marked[r] = true, stack.push_back(r);
    }
    while (!stack.empty()) {
      const std::uint32_t k = stack.back();
      stack.pop_back();
      for (std::uint32_t m : nodes_[k].*next) {
        if (!marked[m]) marked[m] = true, stack.push_back(m);
      }
    }
    return marked;
  }

  const RuleFacts<FlowFact>& facts_;
  std::vector<Node> nodes_;
  std::vector<ValidationIssue> out_;
};

}  // namespace

std::string flowchartNodeName(const Element& node) {
  std::string_view name = trimSpace(node.string(Field::Label));
  if (name.empty()) name = trimSpace(node.string(Field::Text));
  if (name.empty()) name = defaultNodeName(node.kind());
  if (name.empty()) name = "Node";
  return std::string(name);
}

std::vector<ValidationIssue> validateFlowchart(const ElementList& elements) {
  thread_local RuleFacts<FlowFact> facts;
  thread_local FactsMemo<std::vector<ValidationIssue>> findings;
  facts.update(elements, readFact);
  return findings.get(facts.version(), {}, [&] { return FlowchartCheck(facts).run(); });
}

}  // namespace plenk
