#include "editor/kinds/GeneralisationMap.h"

#include <algorithm>

namespace plenk {

std::vector<bool> GeneralisationMap::onCycle() const {
  // Strongly connected components (Tarjan's method, without recursion so a
  // long chain cannot exhaust the stack): an element is on a cycle when its
  // component holds another element too, or when it is its own parent.
  const std::size_t n = parents_.size();
  std::vector<bool> cyclic(n, false);
  if (!hasEntries_) return cyclic;
  constexpr std::uint32_t kUnseen = 0xFFFFFFFFu;
  std::vector<std::uint32_t> order(n, kUnseen), low(n, 0);
  std::vector<bool> onStack(n, false);
  std::vector<std::uint32_t> component;
  struct Frame {
    std::uint32_t node;
    std::size_t next;  // the next parent to look at
  };
  std::vector<Frame> frames;
  std::uint32_t counter = 0;
  for (std::uint32_t root = 0; root < n; ++root) {
    if (order[root] != kUnseen || parents_[root].empty()) continue;
    frames.push_back({root, 0});
    order[root] = low[root] = counter++;
    component.push_back(root);
    onStack[root] = true;
    while (!frames.empty()) {
      Frame& f = frames.back();
      const std::vector<std::uint32_t>& parents = parents_[f.node];
      if (f.next < parents.size()) {
        const std::uint32_t p = parents[f.next++];
        if (p == f.node) cyclic[p] = true;
        if (order[p] == kUnseen) {
          order[p] = low[p] = counter++;
          component.push_back(p);
          onStack[p] = true;
          frames.push_back({p, 0});
        } else if (onStack[p]) {
          low[f.node] = std::min(low[f.node], order[p]);
        }
        continue;
      }
      const std::uint32_t node = f.node;
      frames.pop_back();
      if (!frames.empty()) low[frames.back().node] = std::min(low[frames.back().node], low[node]);
      if (low[node] != order[node]) continue;
      // node heads a component: everything above it on the stack belongs to it.
      const auto head = std::find(component.rbegin(), component.rend(), node).base() - 1;
      const bool several = component.end() - head > 1;
      for (auto it = head; it != component.end(); ++it) {
        onStack[*it] = false;
        if (several) cyclic[*it] = true;
      }
      component.erase(head, component.end());
    }
  }
  return cyclic;
}

}  // namespace plenk
