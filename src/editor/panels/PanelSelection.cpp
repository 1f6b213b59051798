/*
 * Finds the single selected element of a scene, and decides whether a scene change can alter what
 * a properties panel shows. Both soleSelected overloads rely on solePlace, which walks the element
 * list once and gives up at the second selected element. The overload taking a place first tries a
 * cheap check of the remembered index.
 */
#include "editor/panels/PanelSelection.h"

#include <algorithm>
#include <unordered_set>

namespace plenk {

namespace {

// Up to this many ids a plain comparison beats hashing every element's id.
constexpr std::size_t kFewIds = 8;

// Where the one selected element stands, when exactly one exists.
std::optional<std::size_t> solePlace(const SceneState& s) {
  const std::vector<std::string>& ids = s.selectedIds;
  if (ids.empty()) return std::nullopt;
  std::unordered_set<std::string_view> many;
  // Above eight ids, a set of views into s.selectedIds answers the membership test. The views
  // point into the scene's strings, so the set must not outlive this call.
  if (ids.size() > kFewIds) many.insert(ids.begin(), ids.end());
  const auto selected = [&](std::string_view id) {
    return ids.size() > kFewIds ? many.count(id) > 0 : std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < s.elements.size(); ++i) {
    if (!selected(s.elements[i].id())) continue;
    // A second match means no sole element exists. Ids that name no element are never matched, so
    // ids {a, b} with only a present still yield a.
    if (found) return std::nullopt;
    found = i;
  }
  return found;
}

}  // namespace

std::optional<Element> soleSelected(const SceneState& s) {
  const std::optional<std::size_t> place = solePlace(s);
  if (!place) return std::nullopt;
  return s.elements[*place];
}

std::optional<Element> soleSelected(const SceneState& s, std::size_t& place) {
  // The remembered index is reused only when it still holds the one selected id. Otherwise place
  // changes only when a sole element is found, and stays as it was on nullopt.
  if (s.selectedIds.size() == 1 && place < s.elements.size() && s.elements[place].id() == s.selectedIds.front()) {
    return s.elements[place];
  }
  const std::optional<std::size_t> found = solePlace(s);
  if (!found) return std::nullopt;
  place = *found;
  return s.elements[*found];
}

bool selectionPanelsAffected(const SceneState& before, const SceneState& after) {
  return !before.elements.sameAs(after.elements) || before.selectedIds != after.selectedIds ||
         before.diagramType != after.diagramType || before.erNotation != after.erNotation;
}

}  // namespace plenk
