#include "editor/kinds/Findings.h"

#include <algorithm>

#include "editor/model/SceneStore.h"

namespace plenk {

SceneFindings findingsFor(const SceneState& state) {
  // The rules of each kind plug in here; until then every scene is clean.
  (void)state;
  return {};
}

std::vector<std::string> errorIdsOf(const std::vector<Finding>& findings) {
  std::vector<std::string> ids;
  for (const Finding& f : findings) {
    if (f.severity != Severity::Error) continue;
    for (const std::string& id : f.elementIds) {
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  }
  return ids;
}

}  // namespace plenk
