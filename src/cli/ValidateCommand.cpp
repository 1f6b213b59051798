#include "cli/ValidateCommand.h"

#include <algorithm>

#include "cli/CliCommands.h"
#include "editor/kinds/Findings.h"
#include "editor/model/Document.h"
#include "platform/json/JsonWriter.h"

namespace plenk {
namespace {

constexpr const char* kValidateUsage = "usage: plenk-cli validate FILE... [--json]\n";

struct CheckedFile {
  std::string path;
  Json diagramType;
  std::vector<ValidationIssue> issues;
};

// A finding's texts come from the document: a line break in a label would
// split the finding's line, so plain output shows it as a space.
std::string onOneLine(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

std::string plural(std::size_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

void printPlain(const std::vector<CheckedFile>& files, std::size_t unchecked, std::ostream& out) {
  std::size_t errors = 0, warnings = 0;
  for (const CheckedFile& file : files) {
    for (const ValidationIssue& issue : file.issues) {
      ++(issue.severity == Severity::Error ? errors : warnings);
      out << file.path << ": " << severityName(issue.severity) << ": " << onOneLine(issue.message);
      if (issue.elementId) out << " [" << onOneLine(*issue.elementId) << "]";
      out << "\n";
    }
  }
  out << plural(errors, "error") << ", " << plural(warnings, "warning") << " in " << plural(files.size(), "file");
  if (unchecked > 0) out << "; " << plural(unchecked, "file") << " could not be checked";
  out << "\n";
}

void printJson(const std::vector<CheckedFile>& files, std::ostream& out) {
  JsonArray entries;
  for (const CheckedFile& file : files) {
    JsonArray issues;
    for (const ValidationIssue& issue : file.issues) {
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
  bool json = false;
  bool optionsEnd = false;
  std::vector<std::string> paths;
  for (const std::string& arg : args) {
    if (!optionsEnd && arg == "--json") {
      json = true;
    } else if (!optionsEnd && arg == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
      err << "Unknown option: " << arg << "\n" << kValidateUsage;
      return 2;
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.empty()) {
    err << kValidateUsage;
    return 2;
  }

  std::vector<CheckedFile> checked;
  std::size_t unchecked = 0;
  for (const std::string& path : paths) {
    std::string text, error;
    if (!readInputFile(path, text, error)) {
      err << error << "\n";
      ++unchecked;
      continue;
    }
    Result<Document> doc = parseDocument(text);
    if (!doc.ok()) {
      err << path << ": " << doc.error() << "\n";
      ++unchecked;
      continue;
    }
    checked.push_back({path, doc->diagramType,
                       validateDiagram(doc->kind(), doc->erNotation.stringOr(""), doc->elements)});
  }

  if (json) {
    printJson(checked, out);
  } else {
    printPlain(checked, unchecked, out);
  }
  if (unchecked > 0) return 2;
  const bool anyError = std::any_of(checked.begin(), checked.end(), [](const CheckedFile& file) {
    return std::any_of(file.issues.begin(), file.issues.end(),
                       [](const ValidationIssue& issue) { return issue.severity == Severity::Error; });
  });
  return anyError ? 1 : 0;
}

}  // namespace plenk
