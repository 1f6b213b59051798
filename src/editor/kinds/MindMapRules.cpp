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
  f.node = e.kind() == ElementType::MindNode;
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

  for (std::size_t p = 0; p < facts.size(); ++p) {
    const MindFact& f = facts[p];
    if (!f.node || f.central) continue;
    // The table holds mind nodes only, so any node holding the id counts.
    if (!cache.find(f.parent)) add(Severity::Error, "Branch is not connected to the map", p);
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
