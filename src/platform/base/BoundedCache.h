#pragma once
// A cache of values keyed by byte strings, with one eviction rule for every
// cache the painter keeps: each entry carries a cost (a measure of the memory
// it holds); when the total passes the budget at the start of a paint, entries
// not used in the last two paints are dropped; past the ceiling nothing more
// is kept until the next eviction. Not thread-safe: one owner, one thread at a
// time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace plenk {

template <typename Value>
class BoundedCache {
 public:
  explicit BoundedCache(std::size_t budget) : budget_(budget), ceiling_(3 * budget) {}

  // Marks the start of a paint and drops what the last paints left unused
  // when the cache holds more than its budget.
  void beginPaint() {
    ++paint_;
    if (cost_ > budget_ && paint_ > 2) evictOlderThan(paint_ - 2);
  }

  // The value under the key, marked as used by this paint, or null.
  Value* find(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.lastPaint = paint_;
    return &it->second.value;
  }

  // Keeps the value under the key and returns it, or returns null (leaving
  // `value` as it was) when the cache is at its ceiling.
  Value* insert(std::string_view key, Value&& value, std::size_t cost) {
    cost += key.size() / 16 + 4;  // the key and the map's own bookkeeping
    if (cost_ + cost > ceiling_) return nullptr;
    auto [it, added] = entries_.try_emplace(std::string(key));
    if (!added) cost_ -= it->second.cost;
    it->second = Entry{std::move(value), cost, paint_};
    cost_ += cost;
    return &it->second.value;
  }

  // The value under the key; when missing, `make()` gives the value and its
  // cost, kept when there is room. A value that found no room is handed out
  // all the same and stays valid until the next call.
  template <typename Make>
  Value& findOrAdd(std::string_view key, Make&& make) {
    if (Value* found = find(key)) return *found;
    auto [value, cost] = make();
    if (Value* kept = insert(key, std::move(value), cost)) return *kept;
    overflow_ = std::move(value);
    return overflow_;
  }

  void clear() {
    entries_.clear();
    cost_ = 0;
  }

  std::size_t size() const { return entries_.size(); }
  std::size_t cost() const { return cost_; }
  std::size_t budget() const { return budget_; }

 private:
  struct Entry {
    Value value;
    std::size_t cost = 0;
    std::uint64_t lastPaint = 0;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };

  void evictOlderThan(std::uint64_t paint) {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.lastPaint < paint) {
        cost_ -= it->second.cost;
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> entries_;
  Value overflow_{};
  std::size_t budget_;
  std::size_t ceiling_;
  std::size_t cost_ = 0;
  std::uint64_t paint_ = 0;
};

}  // namespace plenk
