#include "editor/model/ElementIndex.h"

#include <bit>
#include <functional>

#include "editor/model/ElementTraits.h"

namespace plenk {

namespace {

std::uint32_t hashOf(std::string_view id) noexcept {
  const std::size_t h = std::hash<std::string_view>()(id);
  return static_cast<std::uint32_t>(h ^ (static_cast<std::uint64_t>(h) >> 32));
}

}  // namespace

const std::shared_ptr<const ElementIndex::Tables>& ElementIndex::noTables() {
  static const auto none = std::make_shared<const Tables>();
  return none;
}

ElementIndex::ElementIndex(ElementList elements) : elements_(std::move(elements)) { build(); }

ElementIndex::ElementIndex(ElementList elements, const ElementIndex& previous) : elements_(std::move(elements)) {
  const ElementList& old = previous.elements_;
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
  cells.assign(std::bit_ceil(2 * n), Slot{0, kNoPosition});
  const std::size_t mask = cells.size() - 1;
  for (std::uint32_t i = 0; i < n; ++i) {
    const Element& e = elements_[i];
    const std::string_view id = e.id();
    const std::uint32_t hash = hashOf(id);
    for (std::size_t k = hash & mask;; k = (k + 1) & mask) {
      Slot& slot = cells[k];
      if (slot.pos == kNoPosition) {
        slot = {hash, i};
        break;
      }
      if (slot.hash == hash && elements_[slot.pos].id() == id) {
        std::vector<std::uint32_t>& all = tables->repeated[id];
        if (all.empty()) all.push_back(slot.pos);
        all.push_back(i);
        break;
      }
    }
    if (traitsOf(e.elementType()).followsParent) {
      if (const std::string_view parent = e.string(Field::MindParent); !parent.empty()) {
        tables->mindChildren[parent].push_back(i);
      }
    }
  }
  tables_ = std::move(tables);
}

const ElementIndex::Slot* ElementIndex::slotOf(std::string_view id) const noexcept {
  const std::vector<Slot>& cells = tables_->byHash;
  if (cells.empty()) return nullptr;
  const std::uint32_t hash = hashOf(id);
  const std::size_t mask = cells.size() - 1;
  for (std::size_t k = hash & mask;; k = (k + 1) & mask) {
    const Slot& slot = cells[k];
    if (slot.pos == kNoPosition) return nullptr;
    if (slot.hash == hash && elements_[slot.pos].id() == id) return &slot;
  }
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
  if (!repeated.empty()) {
    if (const auto all = repeated.find(id); all != repeated.end()) return all->second;
  }
  return {&slot->pos, 1};
}

std::span<const std::uint32_t> ElementIndex::mindChildrenOf(std::string_view id) const noexcept {
  const Positions& children = tables_->mindChildren;
  if (children.empty()) return {};
  const auto at = children.find(id);
  if (at == children.end()) return {};
  return at->second;
}

}  // namespace plenk
