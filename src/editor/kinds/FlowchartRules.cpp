#include "editor/kinds/FlowchartRules.h"

#include <cstdint>

#include "editor/kinds/BoundEnds.h"
#include "editor/model/ElementIndex.h"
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

bool isNode(const Element& e) noexcept { return !defaultNodeName(e.kind()).empty(); }

struct Node {
  const Element* element = nullptr;
  int incoming = 0;
  int outgoing = 0;
  std::vector<std::uint32_t> successors;
  std::vector<std::uint32_t> predecessors;
};

std::string quoted(const Node& node) { return "\"" + flowchartNodeName(*node.element) + "\""; }

void add(std::vector<ValidationIssue>& out, Severity severity, std::string message, const Element* about) {
  out.push_back(issueAbout(severity, std::move(message), about));
}

bool isStart(const Node& n) noexcept {
  return n.element->kind() == ElementType::Stadium && n.incoming == 0 && n.outgoing > 0;
}
bool isEnd(const Node& n) noexcept {
  return n.element->kind() == ElementType::Stadium && n.outgoing == 0 && n.incoming > 0;
}

// The findings of one node's own connections, by its type.
void checkConnections(const Node& n, std::vector<ValidationIssue>& out) {
  const int i = n.incoming;
  const int o = n.outgoing;
  const Element* e = n.element;
  auto error = [&](std::string message) { add(out, Severity::Error, std::move(message), e); };
  auto exactlyOutgoing = [&](std::string_view role, int wanted, std::string_view what) {
    if (i == 0) error(std::string(role) + " " + quoted(n) + " has no incoming arrow");
    if (o != wanted) {
      error(std::string(role) + " " + quoted(n) + " must have exactly " + std::string(what) + " (has " +
            std::to_string(o) + ")");
    }
  };
  switch (e->kind()) {
    case ElementType::Stadium:
      if (i == 0 && o == 0) {
        error("Terminal " + quoted(n) + " is not connected");
      } else if (i > 0 && o > 0) {
        add(out, Severity::Warning, "Terminal " + quoted(n) + " has both incoming and outgoing (not a pure Start/End)",
            e);
      }
      if (o > 1) error("Terminal " + quoted(n) + " cannot have more than 1 outgoing arrow");
      break;
    case ElementType::Connector:
      if (i == 0) error("Connector " + quoted(n) + " has no incoming arrow");
      if (o == 0) error("Connector " + quoted(n) + " has no outgoing arrow");
      if (i + o > 4) {
        error("Connector " + quoted(n) + " can have at most 4 connections total (has " + std::to_string(i + o) + ")");
      }
      break;
    case ElementType::Rectangle: exactlyOutgoing("Process", 1, "1 outgoing arrow"); break;
    case ElementType::Parallelogram: exactlyOutgoing("I/O", 1, "1 outgoing arrow"); break;
    case ElementType::Diamond: exactlyOutgoing("Decision", 2, "2 branches"); break;
    default: break;
  }
}

// Marks every node reachable from the roots along `next` (the roots included).
std::vector<bool> reachable(const std::vector<Node>& nodes, const std::vector<std::uint32_t>& roots,
                            std::vector<std::uint32_t> Node::*next) {
  std::vector<bool> marked(nodes.size(), false);
  std::vector<std::uint32_t> stack;
  for (std::uint32_t r : roots) {
    if (!marked[r]) marked[r] = true, stack.push_back(r);
  }
  while (!stack.empty()) {
    const std::uint32_t k = stack.back();
    stack.pop_back();
    for (std::uint32_t m : nodes[k].*next) {
      if (!marked[m]) marked[m] = true, stack.push_back(m);
    }
  }
  return marked;
}

}  // namespace

std::string flowchartNodeName(const Element& node) {
  std::string_view name = trimSpace(node.string(Field::Label));
  if (name.empty()) name = trimSpace(node.string(Field::Text));
  if (name.empty()) name = defaultNodeName(node.kind());
  if (name.empty()) name = "Node";
  return std::string(name);
}

std::vector<ValidationIssue> validateFlowchart(const ElementList& elements) {
  std::vector<ValidationIssue> out;
  const ElementIndex index(elements);

  constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;
  std::vector<Node> nodes;
  std::vector<std::uint32_t> nodeAt(elements.size(), kNoNode);  // list position -> node
  for (std::size_t p = 0; p < elements.size(); ++p) {
    if (!isNode(elements[p])) continue;
    nodeAt[p] = static_cast<std::uint32_t>(nodes.size());
    nodes.emplace_back().element = &elements[p];
  }
  auto nodeOf = [&](std::string_view id) {
    if (id.empty()) return kNoNode;
    const std::optional<std::size_t> p = index.positionOf(id);
    return p ? nodeAt[*p] : kNoNode;
  };

  for (const Element& arrow : elements) {
    if (arrow.kind() != ElementType::Arrow) continue;
    const BoundEnds ends = boundEnds(arrow, index);
    const std::uint32_t from = nodeOf(ends.startId);
    const std::uint32_t to = nodeOf(ends.endId);
    if (from == kNoNode || to == kNoNode) {
      add(out, Severity::Error, "Arrow is not connected to two nodes", &arrow);
      continue;
    }
    ++nodes[from].outgoing;
    ++nodes[to].incoming;
    nodes[from].successors.push_back(to);
    nodes[to].predecessors.push_back(from);
  }
  if (nodes.empty()) return out;

  std::vector<std::uint32_t> starts, ends;
  for (std::uint32_t k = 0; k < nodes.size(); ++k) {
    if (isStart(nodes[k])) starts.push_back(k);
    if (isEnd(nodes[k])) ends.push_back(k);
  }
  if (starts.empty()) add(out, Severity::Error, "Missing a Start terminal (no incoming, at least one outgoing)", nullptr);
  if (starts.size() > 1) {
    add(out, Severity::Warning,
        "There are " + std::to_string(starts.size()) + " Start terminals; a flowchart usually has one", nullptr);
  }
  if (ends.empty()) add(out, Severity::Error, "Missing an End terminal (no outgoing, at least one incoming)", nullptr);

  for (const Node& n : nodes) checkConnections(n, out);

  if (starts.empty()) return out;
  const std::vector<bool> fromStart = reachable(nodes, starts, &Node::successors);
  for (std::uint32_t k = 0; k < nodes.size(); ++k) {
    if (!fromStart[k]) add(out, Severity::Warning, quoted(nodes[k]) + " is not reachable from Start", nodes[k].element);
  }
  if (ends.empty()) return out;
  const std::vector<bool> toEnd = reachable(nodes, ends, &Node::predecessors);
  for (std::uint32_t k = 0; k < nodes.size(); ++k) {
    if (!toEnd[k]) add(out, Severity::Warning, quoted(nodes[k]) + " cannot reach an End", nodes[k].element);
  }
  return out;
}

}  // namespace plenk
