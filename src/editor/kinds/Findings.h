#pragma once
// What a diagram kind's rules find wrong with a scene: the one entry point
// the canvas (error frames) and the validation panel read.

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/model/ElementList.h"

namespace plenk {

struct SceneState;

enum class Severity { Error, Warning };

struct Finding {
  Severity severity = Severity::Error;
  std::string message;
  std::vector<std::string> elementIds;  // the elements it names, if any
};

struct SceneFindings {
  std::vector<Finding> findings;
  // Class box id -> indices of its method rows that override an inherited
  // method (class diagrams).
  std::unordered_map<std::string, std::set<int>> overrides;
};

// The findings of the rules of the scene's kind; none for free drawings.
SceneFindings findingsFor(const SceneState& state);

// The ids named by findings of severity error, each once, in finding order.
std::vector<std::string> errorIdsOf(const std::vector<Finding>& findings);

}  // namespace plenk
