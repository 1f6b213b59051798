#pragma once
// One finding of a diagram kind's rules, the record every kind's rules
// return, and the order the validation panel lists findings in.

#include <optional>
#include <string>
#include <vector>

namespace plenk {

enum class Severity { Error, Warning };

struct ValidationIssue {
  Severity severity = Severity::Error;
  // The exact text shown to the user.
  std::string message;
  // The element the finding is about; none for findings about the whole diagram.
  std::optional<std::string> elementId;

  friend bool operator==(const ValidationIssue&, const ValidationIssue&) = default;
};

// "error" or "warning", as the command line and JSON spell a severity.
const char* severityName(Severity severity) noexcept;

// Errors first, then warnings, each group keeping the order the rules found them in.
std::vector<ValidationIssue> errorsFirst(std::vector<ValidationIssue> issues);

}  // namespace plenk
