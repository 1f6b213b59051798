/*
 * Runs the validate subcommand: each path is read and parsed in argument order, and each failure
 * is written to the error stream and counted. Every parsed document is checked by validateDiagram
 * for its kind and notation, and its findings are kept in a CheckedFile record. All records are
 * then written by either printPlain or printJson. The exit status is worked out only after
 * printing: first from the count of unchecked files, then from the severities of the collected
 * issues.
 */
#include "cli/ValidateCommand.h"

#include <algorithm>

#include "cli/CliCommands.h"
#include "cli/TerminalText.h"
#include "editor/kinds/Findings.h"
#include "editor/model/Document.h"
#include "platform/json/JsonWriter.h"

namespace plenk {
namespace {

constexpr const char* kValidateUsage = "usage: plenk-cli validate FILE... [--json]\n";

// One parsed file's findings. The diagram type is kept as the document's Json value, so the JSON
// output can repeat it unchanged.
struct CheckedFile {
  std::string path;
  Json diagramType;
  std::vector<ValidationIssue> issues;
};

// Gives the count, then the word, with an "s" unless the count is exactly one: plural(0, "error")
// is "0 errors" and plural(1, "file") is "1 file".
std::string plural(std::size_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

void printPlain(const std::vector<CheckedFile>& files, std::size_t unchecked, std::ostream& out) {
  std::size_t errors = 0, warnings = 0;
  for (const CheckedFile& file : files) {
    for (const ValidationIssue& issue : file.issues) {
      // Any severity other than Error is counted as a warning.
      ++(issue.severity == Severity::Error ? errors : warnings);
      // Messages and ids come from the document: each finding stays on one
      // line, with nothing in it the terminal would act on.
      out << terminalSafe(file.path) << ": " << severityName(issue.severity) << ": "
          << terminalMessage(issue.message);
      if (issue.elementId) out << " [" << terminalSafe(shortened(*issue.elementId)) << "]";
      out << "\n";
    }
  }
  // Only checked files are counted here. For example, two files holding one error and three
  // warnings print "1 error, 3 warnings in 2 files".
  out << plural(errors, "error") << ", " << plural(warnings, "warning") << " in " << plural(files.size(), "file");
  if (unchecked > 0) out << "; " << plural(unchecked, "file") << " could not be checked";
  out << "\n";
}

void printJson(const std::vector<CheckedFile>& files, std::ostream& out) {
  JsonArray entries;
  for (const CheckedFile& file : files) {
    JsonArray issues;
    for (const ValidationIssue& issue : file.issues) {
      // JSON keeps the message and id exactly as the document has them, with no terminal escaping.
      // A finding with no element gets a null elementId.
      issues.push_back(Json::object({{"severity", severityName(issue.severity)},
                                     {"message", issue.message},
                                     {"elementId", issue.elementId ? Json(*issue.elementId) : Json()}}));
    }
    entries.push_back(
        Json::object({{"file", file.path}, {"diagramType", file.diagramType}, {"issues", Json(std::move(issues))}}));
  }
  out << writeJson(Json(std::move(entries)), JsonStyle::Pretty) << "\n";
}

}  // namespace

int runValidateCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (asksForHelp(args)) {
    out << kValidateUsage;
    return 0;
  }
  // Any word that splitArguments reports as an unknown option stops the command with kUsageError
  // before any file is read.
  const PlainArguments words = splitArguments(args, {"--json"});
  if (words.unknown) {
    err << "Unknown option: " << terminalSafe(*words.unknown) << "\n" << kValidateUsage;
    return kUsageError;
  }
  const bool json = words.has("--json");
  const std::vector<std::string>& paths = words.files;
  if (paths.empty()) {
    err << kValidateUsage;
    return kUsageError;
  }

  std::vector<CheckedFile> checked;
  std::size_t unchecked = 0;
  for (const std::string& path : paths) {
    std::string text, error;
    // A failure to read or parse skips only this path; the loop goes on, and the failure shows up
    // only on err and in the unchecked count.
    if (!readInputFile(path, text, error)) {
      err << terminalSafe(error) << "\n";
      ++unchecked;
      continue;
    }
    Result<Document> doc = parseDocument(text);
    if (!doc.ok()) {
      err << terminalSafe(path) << ": " << terminalSafe(doc.error()) << "\n";
      ++unchecked;
      continue;
    }
    checked.push_back({path, doc->diagramType,
                       validateDiagram(doc->diagramKind(), doc->notation(), doc->elements)});
  }

  if (json) {
    printJson(checked, out);
  } else {
    printPlain(checked, unchecked, out);
  }
  // Unchecked files outrank findings, so the status is 2 even when checked files had errors.
  // Otherwise it is 1 if any issue is an Error, and 0 when there are only warnings or no issues.
  if (unchecked > 0) return 2;
  const bool anyError = std::any_of(checked.begin(), checked.end(), [](const CheckedFile& file) {
    return std::any_of(file.issues.begin(), file.issues.end(),
                       [](const ValidationIssue& issue) { return issue.severity == Severity::Error; });
  });
  return anyError ? 1 : 0;
}

}  // namespace plenk
