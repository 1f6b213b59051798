#pragma once
// Who inherits from whom in a class diagram: every `inheritance` or
// `implementation` line or arrow with both ends bound makes the element at
// its start a child of the element at its end. Elements are named by their
// list position (the first element holding a bound end's id); a child may
// have several parents, and a pair drawn twice is kept twice.

#include <cstdint>
#include <span>
#include <vector>

namespace plenk {

class GeneralisationMap {
 public:
  GeneralisationMap() = default;
  explicit GeneralisationMap(std::size_t elementCount) : parents_(elementCount), visitedIn_(elementCount, 0) {}

  // Adds one line's entry; call in the order of the lines.
  void add(std::uint32_t child, std::uint32_t parent) {
    parents_[child].push_back(parent);
    hasEntries_ = true;
  }

  bool empty() const noexcept { return !hasEntries_; }
  // The parents of the element at pos, in the order of the lines.
  std::span<const std::uint32_t> parentsOf(std::uint32_t pos) const noexcept { return parents_[pos]; }

  // For each position: whether following parents from it leads back to it.
  std::vector<bool> onCycle() const;

  // Calls f once for every ancestor of pos (parents, their parents and so
  // on), never for pos itself, until f returns false.
  template <class F>
  void forEachAncestor(std::uint32_t pos, F&& f) const {
    ++walk_;
    visitedIn_[pos] = walk_;
    stack_.assign(1, pos);
    while (!stack_.empty()) {
      const std::uint32_t at = stack_.back();
      stack_.pop_back();
      for (std::uint32_t p : parents_[at]) {
        if (visitedIn_[p] == walk_) continue;
        visitedIn_[p] = walk_;
        if (!f(p)) return;
        stack_.push_back(p);
      }
    }
  }

 private:
  std::vector<std::vector<std::uint32_t>> parents_;
  bool hasEntries_ = false;
  // Scratch of the ancestor walks: the walk that last reached each element.
  mutable std::vector<std::uint32_t> visitedIn_;
  mutable std::uint32_t walk_ = 0;
  mutable std::vector<std::uint32_t> stack_;
};

}  // namespace plenk
