/*
 * Spells a severity for output and orders findings so errors come before warnings, with a stable
 * partition that keeps each group's original order.
 */
#include "editor/kinds/ValidationIssue.h"

#include <algorithm>

namespace plenk {

const char* severityName(Severity severity) noexcept { return severity == Severity::Error ? "error" : "warning"; }

std::vector<ValidationIssue> errorsFirst(std::vector<ValidationIssue> issues) {
  std::stable_partition(issues.begin(), issues.end(),
                        [](const ValidationIssue& issue) { return issue.severity == Severity::Error; });
  return issues;
}

}  // namespace plenk
