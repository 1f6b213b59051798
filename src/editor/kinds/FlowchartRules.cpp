/*
 * Checks a flowchart scene in three steps. readFact turns each element into a FlowFact holding its
 * id, type, the bound ends of an arrow or the display name of a node, and a per-thread RuleFacts
 * keeps these between runs. graphOf builds the node list and the arrows between nodes from the
 * facts, counts each node's degrees, and picks Start and End terminals. It then marks which nodes
 * are reachable forward from the Starts and backward from the Ends. FlowchartReport turns that
 * graph into messages, naming nodes from the facts. The graph is memoised on the shape version and
 * the findings on the full version, so a rename reuses the graph.
 */
#include "editor/kinds/FlowchartRules.h"

#include <cstdint>

#include "editor/kinds/BoundEnds.h"
#include "editor/kinds/RuleFacts.h"
#include "editor/model/Utf8Text.h"

namespace plenk {

namespace {

// The node types and their default names; anything else is no node.
std::string_view defaultNodeName(ElementType type) noexcept {
  // The empty view returned for every other type is what isNodeType tests, and it is why
  // flowchartNodeName can fall through to "Node".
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

  // Every fact is entered in the id table, arrows included, so an arrow end naming an arrow is
  // found there and then turned into kNoNode by nodeAt in graphOf.
  bool indexed() const noexcept { return true; }
  friend bool operator==(const FlowFact&, const FlowFact&) = default;
  // The graph is the same whatever the nodes are called.
  bool sameShape(const FlowFact& o) const { return id == o.id && kind == o.kind && ends == o.ends; }
};

FlowFact readFact(const Element& e) {
  // Ends stay empty for anything but arrows and the name stays empty for anything but nodes, so
  // edits to other fields of those elements leave the fact equal.
  FlowFact f{std::string(e.id()), e.elementType(), {}, {}};
  if (f.kind == ElementType::Arrow) f.ends = lineEnds(e);
  if (isNodeType(f.kind)) f.name = flowchartNodeName(e);
  return f;
}

struct Node {
  std::uint32_t pos = 0;  // list position
  ElementType kind = ElementType::Unknown;
  int incoming = 0;
  int outgoing = 0;
  // Both flags default to true, so when there is no Start, or no End, nothing is reported as
  // unreachable.
  bool reachable = true;     // from a Start (when there is one)
  bool reachesEnd = true;    // (when there are Starts and Ends)
};

// The flow graph and everything the rules conclude from it, before any node
// is named in a message.
struct FlowGraph {
  std::vector<std::uint32_t> looseArrows;  // positions of arrows not joining two nodes
  std::vector<Node> nodes;
  std::size_t starts = 0;
  std::size_t ends = 0;
};

// Stands for no node: nodeAt holds it for positions that are not nodes, and nodeOf returns it when
// an id is not found.
constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

// Marks every node reachable from the roots along the edges (the roots included).
std::vector<bool> reachableFrom(std::size_t nodeCount, const std::vector<std::uint32_t>& roots,
                                const std::vector<std::uint32_t>& edgeStart, const std::vector<std::uint32_t>& edges) {
  std::vector<bool> marked(nodeCount, false);
  std::vector<std::uint32_t> stack;
  for (std::uint32_t r : roots) {
    if (!marked[r]) marked[r] = true, stack.push_back(r);
  }
  while (!stack.empty()) {
    const std::uint32_t k = stack.back();
    stack.pop_back();
    // Node k's edges lie between edgeStart[k] and edgeStart[k + 1], so edgeStart must hold
    // nodeCount + 1 entries, as adjacency builds it.
    for (std::uint32_t e = edgeStart[k]; e < edgeStart[k + 1]; ++e) {
      if (!marked[edges[e]]) marked[edges[e]] = true, stack.push_back(edges[e]);
    }
  }
  return marked;
}

// The edges out of (or into) each node, one flat list: node k's are
// edges[edgeStart[k]] up to edges[edgeStart[k + 1]], in the order of the arrows.
void adjacency(std::size_t nodeCount, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& arrows,
               bool forward, std::vector<std::uint32_t>& edgeStart, std::vector<std::uint32_t>& edges) {
  edgeStart.assign(nodeCount + 1, 0);
  // This is a counting sort. For arrows 0→1, 0→2 and 2→1 over 3 nodes going forward, the counts
  // give edgeStart = [0,2,0,1], the prefix sums make it [0,2,2,3], and edges becomes [1,2,1].
  for (const auto& [from, to] : arrows) ++edgeStart[(forward ? from : to) + 1];
  for (std::size_t k = 0; k < nodeCount; ++k) edgeStart[k + 1] += edgeStart[k];
  edges.resize(arrows.size());
  std::vector<std::uint32_t> next(edgeStart.begin(), edgeStart.end() - 1);
  // With forward false the arrows are grouped by their end and store their start, so a walk from
  // the Ends follows arrows against their direction.
  for (const auto& [from, to] : arrows) edges[next[forward ? from : to]++] = forward ? to : from;
}

FlowGraph graphOf(const RuleFacts<FlowFact>& facts) {
  const std::vector<FlowFact>& all = facts.facts();
  FlowGraph g;
  std::vector<std::uint32_t> nodeAt(all.size(), kNoNode);  // list position -> node
  for (std::uint32_t p = 0; p < all.size(); ++p) {
    if (!isNodeType(all[p].kind)) continue;
    nodeAt[p] = static_cast<std::uint32_t>(g.nodes.size());
    g.nodes.push_back({p, all[p].kind});
  }
  auto nodeOf = [&](std::string_view id) {
    // find gives the first position holding the id. If several elements share it, the arrow binds
    // to that first one, and if that one is not a node the arrow counts as loose.
    const std::optional<std::uint32_t> p = facts.find(id);
    return p ? nodeAt[*p] : kNoNode;
  };
  std::vector<std::pair<std::uint32_t, std::uint32_t>> arrows;
  for (std::uint32_t p = 0; p < all.size(); ++p) {
    if (all[p].kind != ElementType::Arrow) continue;
    const std::uint32_t from = nodeOf(all[p].ends.start);
    const std::uint32_t to = nodeOf(all[p].ends.end);
    // A loose arrow adds to no node's degree and takes no part in the reachability walks.
    if (from == kNoNode || to == kNoNode) {
      g.looseArrows.push_back(p);
      continue;
    }
    ++g.nodes[from].outgoing;
    ++g.nodes[to].incoming;
    arrows.emplace_back(from, to);
  }

  std::vector<std::uint32_t> starts, ends;
  for (std::uint32_t k = 0; k < g.nodes.size(); ++k) {
    const Node& n = g.nodes[k];
    if (n.kind != ElementType::Stadium) continue;
    // A Stadium with neither kind of arrow, or with both, is neither a Start nor an End;
    // checkConnections reports it instead.
    if (n.incoming == 0 && n.outgoing > 0) starts.push_back(k);
    if (n.outgoing == 0 && n.incoming > 0) ends.push_back(k);
  }
  g.starts = starts.size();
  g.ends = ends.size();
  if (starts.empty()) return g;
  std::vector<std::uint32_t> edgeStart, edges;
  adjacency(g.nodes.size(), arrows, true, edgeStart, edges);
  const std::vector<bool> fromStart = reachableFrom(g.nodes.size(), starts, edgeStart, edges);
  for (std::size_t k = 0; k < g.nodes.size(); ++k) g.nodes[k].reachable = fromStart[k];
  if (ends.empty()) return g;
  // The same buffers are refilled with the reversed edges.
  adjacency(g.nodes.size(), arrows, false, edgeStart, edges);
  const std::vector<bool> toEnd = reachableFrom(g.nodes.size(), ends, edgeStart, edges);
  for (std::size_t k = 0; k < g.nodes.size(); ++k) g.nodes[k].reachesEnd = toEnd[k];
  return g;
}

// The findings, in the order the rules produce them, named from the facts.
class FlowchartReport {
 public:
  // Holds references only. In validateFlowchart both the facts and the graph are thread_local, so
  // they outlive the report.
  FlowchartReport(const RuleFacts<FlowFact>& facts, const FlowGraph& graph) : all_(facts.facts()), g_(graph) {}

  std::vector<ValidationIssue> run() {
    // Loose arrows are reported first, and they are reported even when the scene has no nodes at
    // all.
    for (std::uint32_t p : g_.looseArrows) add(Severity::Error, "Arrow is not connected to two nodes", p);
    // A scene without nodes gets no errors about missing terminals.
    if (g_.nodes.empty()) return std::move(out_);

    if (g_.starts == 0) add(Severity::Error, "Missing a Start terminal (no incoming, at least one outgoing)");
    if (g_.starts > 1) {
      add(Severity::Warning, "There are " + std::to_string(g_.starts) + " Start terminals; a flowchart usually has one");
    }
    if (g_.ends == 0) add(Severity::Error, "Missing an End terminal (no outgoing, at least one incoming)");

    for (const Node& n : g_.nodes) checkConnections(n);

    // Reachability is judged only when a Start exists, and reaching an End only when an End exists
    // as well, matching the walks graphOf made.
    if (g_.starts == 0) return std::move(out_);
    for (const Node& n : g_.nodes) {
      if (!n.reachable) add(Severity::Warning, quoted(n) + " is not reachable from Start", n.pos);
    }
    if (g_.ends == 0) return std::move(out_);
    for (const Node& n : g_.nodes) {
      if (!n.reachesEnd) add(Severity::Warning, quoted(n) + " cannot reach an End", n.pos);
    }
    return std::move(out_);
  }

 private:
  void add(Severity severity, std::string message, std::optional<std::uint32_t> about = std::nullopt) {
    // about is a list position; the finding names the id of the fact at that position.
    out_.push_back({severity, std::move(message), about ? std::optional<std::string>(all_[*about].id) : std::nullopt});
  }

  std::string quoted(const Node& node) const { return "\"" + all_[node.pos].name + "\""; }

  // The findings of one node's own connections, by its type.
  void checkConnections(const Node& n) {
    const int i = n.incoming;
    const int o = n.outgoing;
    auto error = [&](std::string message) { add(Severity::Error, std::move(message), n.pos); };
    // For example, a Decision with 1 incoming and 3 outgoing arrows gets one error: "must have
    // exactly 2 branches (has 3)". Incoming arrows only need to be present, not counted.
    auto exactlyOutgoing = [&](std::string_view role, int wanted, std::string_view what) {
      if (i == 0) error(std::string(role) + " " + quoted(n) + " has no incoming arrow");
      if (o != wanted) {
        error(std::string(role) + " " + quoted(n) + " must have exactly " + std::string(what) + " (has " +
              std::to_string(o) + ")");
      }
    };
    switch (n.kind) {
      case ElementType::Stadium:
        // A terminal with i = 0 and o = 2 is a Start but still gets the error for more than 1
        // outgoing arrow.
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
        // For example, a Connector with 2 incoming and 3 outgoing arrows has 5 connections, which
        // is over 4 and an error.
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

  const std::vector<FlowFact>& all_;
  const FlowGraph& g_;
  std::vector<ValidationIssue> out_;
};

}  // namespace

std::string flowchartNodeName(const Element& node) {
  // A label made only of spaces trims to empty, so it falls back to the text and then to the
  // type's default name.
  std::string_view name = trimSpace(node.string(Field::Label));
  if (name.empty()) name = trimSpace(node.string(Field::Text));
  if (name.empty()) name = defaultNodeName(node.elementType());
  if (name.empty()) name = "Node";
  return std::string(name);
}

std::vector<ValidationIssue> validateFlowchart(const ElementList& elements) {
  // facts.update must run first, since both memos are checked against its versions. The graph is
  // rebuilt only when the shape version moves, which a rename does not do because sameShape
  // ignores names. The findings are rebuilt whenever any fact changes.
  thread_local RuleFacts<FlowFact> facts;
  thread_local FactsMemo<FlowGraph> graph;
  thread_local FactsMemo<std::vector<ValidationIssue>> findings;
  facts.update(elements, readFact);
  // g refers into the memo's value, which stays valid until the next call on this thread.
  const FlowGraph& g = graph.get(facts.shapeVersion(), {}, [&] { return graphOf(facts); });
  return findings.get(facts.version(), {}, [&] { return FlowchartReport(facts, g).run(); });
}

}  // namespace plenk
