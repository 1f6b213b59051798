/*
 * Keeps the store in a std::map, and the two switches make each call fail as a broken disk would.
 */
#include "platform/storage/LocalStorage.h"

namespace plenk {

std::optional<std::string> MemoryStorage::getItem(const std::string& key) const {
  // A read failure looks like a missing key, since both give nothing.
  if (failReads_) return std::nullopt;
  auto it = items_.find(key);
  if (it == items_.end()) return std::nullopt;
  return it->second;
}

bool MemoryStorage::setItem(const std::string& key, const std::string& value) {
  // A refused write leaves items_ exactly as it was.
  if (failWrites_) return false;
  items_[key] = value;
  return true;
}

bool MemoryStorage::removeItem(const std::string& key) {
  if (failWrites_) return false;
  items_.erase(key);
  return true;
}

}  // namespace plenk
