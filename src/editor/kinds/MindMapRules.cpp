#include "editor/kinds/MindMapRules.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/kinds/RuleFacts.h"
#include "editor/model/MindMetrics.h"
#include "editor/model/Utf8Text.h"

namespace plenk {

namespace {

enum class Keyword : std::uint8_t { Fine, Empty, TooLong };

struct MindFact {
  std::string id;
  bool node = false;  // a mind node: only these take part
  bool central = false;
  bool picture = false;  // has a `src`
  Keyword keyword = Keyword::Fine;
  std::string longKeyword;  // the trimmed keyword, when too long
  std::string parent;

  bool indexed() const noexcept { return node; }
  friend bool operator==(const MindFact&, const MindFact&) = default;
};

MindFact readFact(const Element& e) {
  MindFact f;
  f.id = std::string(e.id());
  f.node = e.elementType() == ElementType::MindNode;
  if (!f.node) return f;
  f.central = mindLevel(e) == 0;
  f.picture = !e.string(Field::Src).empty();
  f.parent = std::string(e.string(Field::MindParent));
  const std::string_view keyword = trimSpace(e.string(Field::Text));
  if (keyword.empty()) {
    f.keyword = Keyword::Empty;
  } else if (utf8CharCount(keyword) > kMindKeywordMaxChars) {
    f.keyword = Keyword::TooLong;
    f.longKeyword = std::string(keyword);
  }
  return f;
}

// Which positions hold a node that hangs, link by link, from a central idea.
// Links that run in a circle (a node its own parent, two nodes naming each
// other, a ring of any length) never reach the centre, so every node on them
// and below them is cut off. The walk goes down from the central ideas with
// a queue rather than up from each node, so a chain or ring of any length
// costs time in proportion to the nodes and no stack depth.
//
// Should several nodes share an id, a link naming that id leads to any of
// them: the id counts as reached as soon as one of its holders is.
std::vector<bool> connectedNodes(const RuleFacts<MindFact>& cache) {
  const std::vector<MindFact>& facts = cache.facts();
  const std::size_t n = facts.size();
  constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  // Each node's id as the first position holding it, and its parent likewise.
  std::vector<std::uint32_t> idAt(n, kNone), parentAt(n, kNone);
  std::vector<std::uint32_t> childCount(n + 1, 0);
  for (std::size_t p = 0; p < n; ++p) {
    if (!facts[p].node) continue;
    idAt[p] = cache.find(facts[p].id).value_or(static_cast<std::uint32_t>(p));
    if (facts[p].central) continue;
    if (const auto parent = cache.find(facts[p].parent)) {
      parentAt[p] = *parent;
      ++childCount[*parent + 1];
    }
  }
  // The children of each id, side by side in one list.
  for (std::size_t p = 0; p < n; ++p) childCount[p + 1] += childCount[p];
  std::vector<std::uint32_t> children(childCount[n]);
  std::vector<std::uint32_t> fill(childCount.begin(), childCount.end() - 1);
  for (std::size_t p = 0; p < n; ++p) {
    if (parentAt[p] != kNone) children[fill[parentAt[p]]++] = static_cast<std::uint32_t>(p);
  }

  std::vector<bool> connected(n, false), idReached(n, false);
  std::vector<std::uint32_t> queue;
  auto reach = [&](std::size_t p) {
    connected[p] = true;
    if (!idReached[idAt[p]]) {
      idReached[idAt[p]] = true;
      queue.push_back(idAt[p]);
    }
  };
  for (std::size_t p = 0; p < n; ++p) {
    if (facts[p].node && facts[p].central) reach(p);
  }
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const std::uint32_t id = queue[next];
    for (std::uint32_t k = childCount[id]; k < childCount[id + 1]; ++k) reach(children[k]);
  }
  return connected;
}

std::vector<ValidationIssue> mindMapFindings(const RuleFacts<MindFact>& cache) {
  const std::vector<MindFact>& facts = cache.facts();
  std::vector<ValidationIssue> out;
  auto add = [&](Severity severity, std::string message, std::optional<std::size_t> about) {
    out.push_back({severity, std::move(message), about ? std::optional<std::string>(facts[*about].id) : std::nullopt});
  };

  std::vector<std::size_t> centrals;
  for (std::size_t p = 0; p < facts.size(); ++p) {
    if (facts[p].node && facts[p].central) centrals.push_back(p);
  }
  if (centrals.empty()) {
    add(Severity::Error, "Add a central idea (the map's centre)", std::nullopt);
  } else if (centrals.size() > 1) {
    for (std::size_t c : centrals) add(Severity::Error, "A mind map should have exactly one central idea", c);
  } else if (!facts[centrals[0]].picture && facts[centrals[0]].keyword == Keyword::Empty) {
    add(Severity::Warning, "Give the central idea an image or a keyword", centrals[0]);
  }

  const std::vector<bool> connected = connectedNodes(cache);
  for (std::size_t p = 0; p < facts.size(); ++p) {
    const MindFact& f = facts[p];
    if (!f.node || f.central) continue;
    if (!connected[p]) add(Severity::Error, "Branch is not connected to the map", p);
    if (f.keyword == Keyword::Empty) {
      add(Severity::Warning, "Branch has no keyword", p);
    } else if (f.keyword == Keyword::TooLong) {
      add(Severity::Warning, "Keyword \"" + f.longKeyword + "\" is longer than 20 characters", p);
    }
  }
  return out;
}

}  // namespace

std::vector<ValidationIssue> validateMindMap(const ElementList& elements) {
  thread_local RuleFacts<MindFact> facts;
  thread_local FactsMemo<std::vector<ValidationIssue>> findings;
  facts.update(elements, readFact);
  return findings.get(facts.version(), {}, [&] { return mindMapFindings(facts); });
}

}  // namespace plenk
