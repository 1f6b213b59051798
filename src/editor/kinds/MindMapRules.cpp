#include "editor/kinds/MindMapRules.h"

#include <string>
#include <string_view>
#include <unordered_set>

#include "editor/model/MindMetrics.h"
#include "editor/model/Utf8Text.h"

namespace plenk {

namespace {

bool isMindNode(const Element& e) noexcept { return e.kind() == ElementType::MindNode; }
bool isCentral(const Element& node) noexcept { return mindLevel(node) == 0; }

void add(std::vector<ValidationIssue>& out, Severity severity, std::string message, const Element* about) {
  out.push_back(issueAbout(severity, std::move(message), about));
}

}  // namespace

std::vector<ValidationIssue> validateMindMap(const ElementList& elements) {
  std::vector<ValidationIssue> out;
  std::vector<const Element*> centrals;
  std::unordered_set<std::string_view> nodeIds;
  for (const Element& e : elements) {
    if (!isMindNode(e)) continue;
    nodeIds.insert(e.id());
    if (isCentral(e)) centrals.push_back(&e);
  }

  if (centrals.empty()) {
    add(out, Severity::Error, "Add a central idea (the map's centre)", nullptr);
  } else if (centrals.size() > 1) {
    for (const Element* c : centrals) add(out, Severity::Error, "A mind map should have exactly one central idea", c);
  } else if (centrals[0]->string(Field::Src).empty() && trimSpace(centrals[0]->string(Field::Text)).empty()) {
    add(out, Severity::Warning, "Give the central idea an image or a keyword", centrals[0]);
  }

  for (const Element& node : elements) {
    if (!isMindNode(node) || isCentral(node)) continue;
    const std::string_view parent = node.string(Field::MindParent);
    if (parent.empty() || !nodeIds.count(parent)) {
      add(out, Severity::Error, "Branch is not connected to the map", &node);
    }
    const std::string_view keyword = trimSpace(node.string(Field::Text));
    if (keyword.empty()) {
      add(out, Severity::Warning, "Branch has no keyword", &node);
    } else if (utf8CharCount(keyword) > kMindKeywordMaxChars) {
      add(out, Severity::Warning, "Keyword \"" + std::string(keyword) + "\" is longer than 20 characters", &node);
    }
  }
  return out;
}

}  // namespace plenk
