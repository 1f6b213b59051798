#pragma once
// Elements of one list by id. The index keeps its own copy of the (shared,
// immutable) list, so the elements it hands out live as long as the index,
// and isFor tells whether it was built for a given list.
//
// Ids should be unique, but a file may repeat one: find answers the first
// element holding it, as ElementList::find does, and positionsOf all of them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/model/ElementList.h"

namespace plenk {

class ElementIndex {
 public:
  ElementIndex() = default;
  explicit ElementIndex(ElementList elements);
  // The same index, sharing the tables of `previous` when they still hold:
  // the lists are as long, every position keeps its id, no record that
  // differs is a mind node, and no id repeats. Otherwise a fresh build.
  ElementIndex(ElementList elements, const ElementIndex& previous);

  // True when the index was built for this very list (not merely an equal one).
  bool isFor(const ElementList& elements) const noexcept { return elements_.sameAs(elements); }
  const ElementList& elements() const noexcept { return elements_; }

  // The first element with the id, or null.
  const Element* find(std::string_view id) const noexcept;
  // The list position of the first element with the id.
  std::optional<std::size_t> positionOf(std::string_view id) const noexcept;
  // Every list position holding the id, ascending; empty when none does.
  std::span<const std::uint32_t> positionsOf(std::string_view id) const noexcept;
  // True when some id is held by more than one element.
  bool hasRepeatedIds() const noexcept { return !tables_->repeated.empty(); }

  // The positions of the mind nodes whose `mindParent` is the id, ascending.
  std::span<const std::uint32_t> mindChildrenOf(std::string_view id) const noexcept;

 private:
  // An open-addressing table of the first position of each id: one block
  // of memory, no allocation per element.
  struct Slot {
    std::uint32_t hash;
    std::uint32_t pos;  // kNoPosition: empty
  };
  static constexpr std::uint32_t kNoPosition = 0xFFFFFFFFu;
  const Slot* slotOf(std::string_view id) const noexcept;

  using Positions = std::unordered_map<std::string_view, std::vector<std::uint32_t>>;
  // The children of one parent id: `count` positions from `begin` on in
  // Tables::children; `pos` is one of them, whose `mindParent` is the id.
  struct Family {
    std::uint32_t hash;
    std::uint32_t pos;  // kNoPosition: empty
    std::uint32_t begin;
    std::uint32_t count;
  };
  // Immutable once built; indexes of lists with the same ids share them.
  struct Tables {
    std::vector<Slot> byHash;  // size a power of two, at least twice the elements
    // The views point into records of the list, which live as long as it.
    Positions repeated;  // only ids held more than once
    // Mind nodes by parent, laid out flat: a map of many parents with a list
    // each would cost an allocation per node of a large map.
    std::vector<Family> families;  // open addressing, size a power of two
    std::vector<std::uint32_t> children;
  };
  const Family* familyOf(std::string_view id) const noexcept;
  void build();
  void buildFamilies(Tables& tables) const;
  static const std::shared_ptr<const Tables>& noTables();

  ElementList elements_;
  std::shared_ptr<const Tables> tables_ = noTables();
};

}  // namespace plenk
