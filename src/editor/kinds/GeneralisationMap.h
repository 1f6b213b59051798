#pragma once
// Who inherits from whom in a class diagram: every `inheritance` or
// `implementation` line or arrow with both ends bound makes its start
// element a child of its end element. Elements are named by id and numbered
// in the order they first appear on such a line; a child may have several
// parents, and a pair drawn twice is kept twice.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/model/ElementIndex.h"
#include "editor/model/ElementList.h"

namespace plenk {

class GeneralisationMap {
 public:
  GeneralisationMap(const ElementList& elements, const ElementIndex& index);

  bool empty() const noexcept { return ids_.empty(); }
  std::size_t size() const noexcept { return ids_.size(); }
  std::optional<std::uint32_t> find(std::string_view id) const;
  std::string_view idOf(std::uint32_t k) const noexcept { return ids_[k]; }
  // The parents of the element with that id, in the order of the lines.
  std::span<const std::uint32_t> parentsOf(std::string_view id) const;

  // For each numbered element: whether following parents from it leads back to it.
  std::vector<bool> onCycle() const;

  // Calls f once for every ancestor of k (parents, their parents and so on),
  // never for k itself.
  template <class F>
  void forEachAncestor(std::uint32_t k, F&& f) const {
    ++walk_;
    visitedIn_[k] = walk_;
    stack_.assign(1, k);
    while (!stack_.empty()) {
      const std::uint32_t at = stack_.back();
      stack_.pop_back();
      for (std::uint32_t p : parents_[at]) {
        if (visitedIn_[p] == walk_) continue;
        visitedIn_[p] = walk_;
        f(p);
        stack_.push_back(p);
      }
    }
  }

 private:
  std::uint32_t number(std::string_view id);

  std::vector<std::string_view> ids_;  // views into records of the list the map was built from
  std::unordered_map<std::string_view, std::uint32_t> numbers_;
  std::vector<std::vector<std::uint32_t>> parents_;
  // Scratch of the ancestor walks: the walk that last reached each element.
  mutable std::vector<std::uint32_t> visitedIn_;
  mutable std::uint32_t walk_ = 0;
  mutable std::vector<std::uint32_t> stack_;
};

}  // namespace plenk
