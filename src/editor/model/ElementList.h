#pragma once
// An immutable, shared list of elements in z-order (first drawn first, last
// hit first). Copies share the list; history snapshots share the records.

#include <memory>
#include <string_view>
#include <vector>

#include "editor/model/Element.h"

namespace plenk {

class ElementList {
 public:
  ElementList() : items_(emptyList()) {}
  ElementList(std::vector<Element> items)
      : items_(std::make_shared<const std::vector<Element>>(std::move(items))) {}

  const std::vector<Element>& items() const noexcept { return *items_; }
  std::size_t size() const noexcept { return items_->size(); }
  bool empty() const noexcept { return items_->empty(); }
  const Element& operator[](std::size_t i) const noexcept { return (*items_)[i]; }
  auto begin() const noexcept { return items_->begin(); }
  auto end() const noexcept { return items_->end(); }

  // The first element with that id, or null.
  const Element* find(std::string_view id) const noexcept {
    for (const Element& e : *items_) {
      if (e.id() == id) return &e;
    }
    return nullptr;
  }

  bool sameAs(const ElementList& other) const noexcept { return items_ == other.items_; }

 private:
  static const std::shared_ptr<const std::vector<Element>>& emptyList() {
    static const auto list = std::make_shared<const std::vector<Element>>();
    return list;
  }
  std::shared_ptr<const std::vector<Element>> items_;
};

}  // namespace plenk
