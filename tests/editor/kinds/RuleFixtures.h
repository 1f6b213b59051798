#pragma once
// Findings for the rules' tests written as one line each, so a table of
// cases reads like the validation panel. The diagrams are made with the
// shared element builders.

#include <string>
#include <vector>

#include "editor/kinds/ValidationIssue.h"
#include "editor/model/Element.h"
#include "editor/model/ElementList.h"
#include "support/ElementBuilders.h"

namespace plenk::test {

// "error: MESSAGE [ID]" or "warning: MESSAGE" (no element), as plenk-cli prints them.
inline std::string line(const ValidationIssue& issue) {
  std::string s = std::string(severityName(issue.severity)) + ": " + issue.message;
  if (issue.elementId) s += " [" + *issue.elementId + "]";
  return s;
}

inline std::vector<std::string> lines(const std::vector<ValidationIssue>& issues) {
  std::vector<std::string> out;
  for (const ValidationIssue& issue : issues) out.push_back(line(issue));
  return out;
}

using Lines = std::vector<std::string>;

}  // namespace plenk::test
