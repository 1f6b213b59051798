#include "editor/model/ElementIndex.h"

namespace plenk {

ElementIndex::ElementIndex(ElementList elements) : elements_(std::move(elements)) {
  const std::size_t n = elements_.size();
  first_.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    const Element& e = elements_[i];
    const auto [at, fresh] = first_.try_emplace(e.id(), i);
    if (!fresh) {
      std::vector<std::uint32_t>& all = repeated_[e.id()];
      if (all.empty()) all.push_back(at->second);
      all.push_back(i);
    }
    if (e.kind() == ElementType::MindNode) {
      if (const std::string_view parent = e.string(Field::MindParent); !parent.empty()) {
        mindChildren_[parent].push_back(i);
      }
    }
  }
}

const Element* ElementIndex::find(std::string_view id) const noexcept {
  const auto at = first_.find(id);
  return at == first_.end() ? nullptr : &elements_[at->second];
}

std::optional<std::size_t> ElementIndex::positionOf(std::string_view id) const noexcept {
  const auto at = first_.find(id);
  if (at == first_.end()) return std::nullopt;
  return at->second;
}

std::span<const std::uint32_t> ElementIndex::positionsOf(std::string_view id) const noexcept {
  const auto at = first_.find(id);
  if (at == first_.end()) return {};
  if (!repeated_.empty()) {
    if (const auto all = repeated_.find(id); all != repeated_.end()) return all->second;
  }
  return {&at->second, 1};
}

std::span<const std::uint32_t> ElementIndex::mindChildrenOf(std::string_view id) const noexcept {
  const auto at = mindChildren_.find(id);
  if (at == mindChildren_.end()) return {};
  return at->second;
}

}  // namespace plenk
