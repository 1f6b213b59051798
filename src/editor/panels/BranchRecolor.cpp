/*
 * Gives a mind-map node and every node below it one branch colour, producing a new element list in
 * the same order.
 */
#include "editor/panels/BranchRecolor.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "editor/model/MindMap.h"
#include "editor/model/MindMetrics.h"

namespace plenk {

ElementList recolorBranch(const ElementList& elements, std::string_view rootId, std::string_view colour) {
  const std::vector<std::string> below = mindDescendants(elements, rootId);
  // The views point into `below` and rootId, which both outlive the set.
  std::unordered_set<std::string_view> branch(below.begin(), below.end());
  branch.insert(rootId);
  const Json painted{std::string(colour)};
  std::vector<Element> out;
  out.reserve(elements.size());
  bool changed = false;
  for (const Element& e : elements) {
    // Level 0 is the central idea, which keeps its colour even when it lies in the branch.
    const bool recolour = e.elementType() == ElementType::MindNode && branch.count(e.id()) && mindLevel(e) != 0 &&
                          e.get(Field::BranchColor) != painted;
    if (recolour) {
      out.push_back(e.with(Field::BranchColor, painted));
      changed = true;
    } else {
      out.push_back(e);
    }
  }
  // When no node changed, the input list itself is returned.
  return changed ? ElementList(std::move(out)) : elements;
}

}  // namespace plenk
