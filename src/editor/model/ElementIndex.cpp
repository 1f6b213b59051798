/*
 * Indexes a list of elements by id with open-addressing tables: each id's first position, the
 * positions of ids held more than once, and mind nodes grouped by their `mindParent` with children
 * stored flat. Tables sit behind a shared pointer, so an index built from a list with the same ids
 * in place reuses them instead of rebuilding. Lookups compare the stored 32-bit hash before
 * comparing any id.
 */
#include "editor/model/ElementIndex.h"

#include <bit>
#include <functional>

#include "editor/model/ElementTraits.h"

namespace plenk {

namespace {

// Folds the high half of a 64-bit hash into the low half, so the high bits still pick the cell.
std::uint32_t hashOf(std::string_view id) noexcept {
  const std::size_t h = std::hash<std::string_view>()(id);
  return static_cast<std::uint32_t>(h ^ (static_cast<std::uint64_t>(h) >> 32));
}

// The cell of an open-addressing table (size a power of two) that holds what
// `hash` and `holds` (given a cell's position) pick out, or else the empty
// cell (position `empty`) where it would go.
template <class Cell, class Holds>
std::size_t probe(const std::vector<Cell>& cells, std::uint32_t hash, std::uint32_t empty, const Holds& holds) {
  // With a power-of-two size the mask wraps the walk: size 8 gives mask 7, and hash 13 starts at
  // cell 5, then 6, 7, 0.
  const std::size_t mask = cells.size() - 1;
  // Ends only because every table keeps empty cells: builds size it to at least twice its entries.
  for (std::size_t k = hash & mask;; k = (k + 1) & mask) {
    const Cell& cell = cells[k];
    if (cell.pos == empty || (cell.hash == hash && holds(cell.pos))) return k;
  }
}

}  // namespace

// Shared empty tables keep `tables_` non-null, so lookups on an empty or default index find empty
// vectors and answer nothing.
const std::shared_ptr<const ElementIndex::Tables>& ElementIndex::noTables() {
  static const auto none = std::make_shared<const Tables>();
  return none;
}

ElementIndex::ElementIndex(ElementList elements) : elements_(std::move(elements)) { build(); }

ElementIndex::ElementIndex(ElementList elements, const ElementIndex& previous) : elements_(std::move(elements)) {
  const ElementList& old = previous.elements_;
  // Reuse needs no repeated ids, so the reused tables hold no views into records of the previous
  // list.
  bool same = elements_.size() == old.size() && !previous.hasRepeatedIds();
  for (std::size_t i = 0; same && i < elements_.size(); ++i) {
    const Element& now = elements_[i];
    const Element& then = old[i];
    if (now.sameAs(then)) continue;
    // A mind node's parent link lives in the shared tables.
    same = now.id() == then.id() && !traitsOf(now.elementType()).followsParent && !traitsOf(then.elementType()).followsParent;
  }
  if (same) {
    tables_ = previous.tables_;
  } else {
    build();
  }
}

void ElementIndex::build() {
  const std::size_t n = elements_.size();
  if (n == 0) return;
  auto tables = std::make_shared<Tables>();
  std::vector<Slot>& cells = tables->byHash;
  // E.g. 5 elements give 16 cells, 4 give 8: never more than half full.
  cells.assign(std::bit_ceil(2 * n), Slot{0, kNoPosition});
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::string_view id = elements_[i].id();
    const std::uint32_t hash = hashOf(id);
    Slot& slot = cells[probe(cells, hash, kNoPosition, [&](std::uint32_t pos) { return elements_[pos].id() == id; })];
    if (slot.pos == kNoPosition) {
      // The first holder of an id claims the cell; later holders go to `repeated`.
      slot = {hash, i};
    } else {
      std::vector<std::uint32_t>& all = tables->repeated[id];
      // On the second holder the list starts with the first one's position, so each list ascends.
      if (all.empty()) all.push_back(slot.pos);
      all.push_back(i);
    }
  }
  buildFamilies(*tables);
  tables_ = std::move(tables);
}

void ElementIndex::buildFamilies(Tables& tables) const {
  const std::size_t n = elements_.size();
  // The parent each node names, or nothing.
  const auto parentOf = [&](std::uint32_t i) -> std::string_view {
    const Element& e = elements_[i];
    return traitsOf(e.elementType()).followsParent ? e.string(Field::MindParent) : std::string_view{};
  };
  std::size_t linked = 0;
  for (std::uint32_t i = 0; i < n; ++i) linked += parentOf(i).empty() ? 0 : 1;
  // No linked mind nodes leaves `families` empty, and familyOf then answers null.
  if (linked == 0) return;
  std::vector<Family>& families = tables.families;
  families.assign(std::bit_ceil(2 * linked), Family{0, kNoPosition, 0, 0});
  // Each node's family, counted first, then given its place in `children`.
  std::vector<std::uint32_t> familyAt(n, kNoPosition);
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::string_view parent = parentOf(i);
    if (parent.empty()) continue;
    const std::uint32_t hash = hashOf(parent);
    const std::size_t k = probe(families, hash, kNoPosition, [&](std::uint32_t pos) { return parentOf(pos) == parent; });
    // The first child seen becomes the family's `pos`, which later probes compare against.
    if (families[k].pos == kNoPosition) families[k] = {hash, i, 0, 0};
    ++families[k].count;
    familyAt[i] = static_cast<std::uint32_t>(k);
  }
  std::uint32_t next = 0;
  // Counts become start offsets: counts 2, 0, 3 give begins 0, 2, 2, and each count is reset to
  // serve as a fill cursor.
  for (Family& f : families) {
    f.begin = next;
    next += f.count;
    f.count = 0;
  }
  tables.children.resize(next);
  // Filled in ascending position order, so each family's children ascend.
  for (std::uint32_t i = 0; i < n; ++i) {
    if (familyAt[i] == kNoPosition) continue;
    Family& f = families[familyAt[i]];
    tables.children[f.begin + f.count++] = i;
  }
}

const ElementIndex::Family* ElementIndex::familyOf(std::string_view id) const noexcept {
  const std::vector<Family>& families = tables_->families;
  if (families.empty()) return nullptr;
  const Family& f = families[probe(families, hashOf(id), kNoPosition, [&](std::uint32_t pos) {
    return elements_[pos].string(Field::MindParent) == id;
  })];
  return f.pos == kNoPosition ? nullptr : &f;
}

const ElementIndex::Slot* ElementIndex::slotOf(std::string_view id) const noexcept {
  const std::vector<Slot>& cells = tables_->byHash;
  if (cells.empty()) return nullptr;
  const Slot& slot =
      cells[probe(cells, hashOf(id), kNoPosition, [&](std::uint32_t pos) { return elements_[pos].id() == id; })];
  return slot.pos == kNoPosition ? nullptr : &slot;
}

const Element* ElementIndex::find(std::string_view id) const noexcept {
  const Slot* slot = slotOf(id);
  return slot ? &elements_[slot->pos] : nullptr;
}

std::optional<std::size_t> ElementIndex::positionOf(std::string_view id) const noexcept {
  const Slot* slot = slotOf(id);
  if (!slot) return std::nullopt;
  return slot->pos;
}

std::span<const std::uint32_t> ElementIndex::positionsOf(std::string_view id) const noexcept {
  const Slot* slot = slotOf(id);
  if (!slot) return {};
  const Positions& repeated = tables_->repeated;
  // Skips hashing the id when no id repeats.
  if (!repeated.empty()) {
    if (const auto all = repeated.find(id); all != repeated.end()) return all->second;
  }
  // Points at the slot's own position inside the shared tables.
  return {&slot->pos, 1};
}

std::span<const std::uint32_t> ElementIndex::mindChildrenOf(std::string_view id) const noexcept {
  const Family* f = familyOf(id);
  if (!f) return {};
  return {tables_->children.data() + f->begin, f->count};
}

}  // namespace plenk
