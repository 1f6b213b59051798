/*
 * Widens a selection to whole groups in two passes over the list: the first gathers the groups of
 * the given ids, the second appends their other group members.
 */
#include "editor/model/Selection.h"

#include <string_view>
#include <unordered_set>

namespace plenk {

std::vector<std::string> expandToGroups(const ElementList& elements, const std::vector<std::string>& ids) {
  const std::unordered_set<std::string_view> given(ids.begin(), ids.end());
  std::unordered_set<std::string_view> groups;
  for (const Element& e : elements) {
    if (given.count(e.id()) && !e.groupId().empty()) groups.insert(e.groupId());
  }
  if (groups.empty()) return ids;
  std::vector<std::string> out = ids;
  // Seeded with the given ids, so no id is appended twice.
  std::unordered_set<std::string_view> taken(given);
  for (const Element& e : elements) {
    if (groups.count(e.groupId()) && taken.insert(e.id()).second) out.emplace_back(e.id());
  }
  return out;
}

}  // namespace plenk
