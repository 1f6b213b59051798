#include "editor/model/ElementIndex.h"

#include <bit>
#include <functional>

namespace plenk {

namespace {

std::uint32_t hashOf(std::string_view id) noexcept {
  const std::size_t h = std::hash<std::string_view>()(id);
  return static_cast<std::uint32_t>(h ^ (static_cast<std::uint64_t>(h) >> 32));
}

}  // namespace

ElementIndex::ElementIndex(ElementList elements) : elements_(std::move(elements)) {
  const std::size_t n = elements_.size();
  if (n == 0) return;
  slots_.assign(std::bit_ceil(2 * n), Slot{0, kNoPosition});
  const std::size_t mask = slots_.size() - 1;
  for (std::uint32_t i = 0; i < n; ++i) {
    const Element& e = elements_[i];
    const std::string_view id = e.id();
    const std::uint32_t hash = hashOf(id);
    for (std::size_t k = hash & mask;; k = (k + 1) & mask) {
      Slot& slot = slots_[k];
      if (slot.pos == kNoPosition) {
        slot = {hash, i};
        break;
      }
      if (slot.hash == hash && elements_[slot.pos].id() == id) {
        std::vector<std::uint32_t>& all = repeated_[id];
        if (all.empty()) all.push_back(slot.pos);
        all.push_back(i);
        break;
      }
    }
    if (e.kind() == ElementType::MindNode) {
      if (const std::string_view parent = e.string(Field::MindParent); !parent.empty()) {
        mindChildren_[parent].push_back(i);
      }
    }
  }
}

const ElementIndex::Slot* ElementIndex::slotOf(std::string_view id) const noexcept {
  if (slots_.empty()) return nullptr;
  const std::uint32_t hash = hashOf(id);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t k = hash & mask;; k = (k + 1) & mask) {
    const Slot& slot = slots_[k];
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
  if (!repeated_.empty()) {
    if (const auto all = repeated_.find(id); all != repeated_.end()) return all->second;
  }
  return {&slot->pos, 1};
}

std::span<const std::uint32_t> ElementIndex::mindChildrenOf(std::string_view id) const noexcept {
  if (mindChildren_.empty()) return {};
  const auto at = mindChildren_.find(id);
  if (at == mindChildren_.end()) return {};
  return at->second;
}

}  // namespace plenk
