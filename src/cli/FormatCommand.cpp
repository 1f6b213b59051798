/*
 * Reads one document file, parses it and writes it back to the output stream in the file layout.
 * The file also holds the input reader that export shares. Failures go to the error stream made
 * safe for a terminal: exit 1 when reading or parsing fails, kUsageError for a bad command line.
 */
#include "cli/CliCommands.h"
#include "cli/TerminalText.h"
#include "editor/model/Document.h"
#include "host/NativeFile.h"
#include "host/PathText.h"

namespace plenk {

// The message keeps the raw path, so callers pass it through terminalSafe before printing.
bool readInputFile(const std::string& path, std::string& text, std::string& error) {
  if (const auto failure = readWholeFile(pathFromText(path), text)) {
    error = "Failed to read " + path + ": " + systemErrorText(failure);
    return false;
  }
  return true;
}

int runFormatCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  constexpr const char* kFormatUsage = "usage: plenk-cli format FILE\n";
  if (asksForHelp(args)) {
    out << kFormatUsage;
    return 0;
  }
  // No flags are known, so every option other than help lands in unknown and is refused.
  const PlainArguments words = splitArguments(args, {});
  if (words.unknown) {
    err << "Unknown option: " << terminalSafe(*words.unknown) << "\n" << kFormatUsage;
    return kUsageError;
  }
  const std::vector<std::string>& files = words.files;
  // No file or several files print only the usage, with no further message.
  if (files.size() != 1) {
    err << kFormatUsage;
    return kUsageError;
  }
  const std::string& path = files[0];
  std::string text, error;
  if (!readInputFile(path, text, error)) {
    err << terminalSafe(error) << "\n";
    return 1;
  }
  Result<Document> doc = parseDocument(text);
  if (!doc.ok()) {
    err << terminalSafe(path) << ": " << terminalSafe(doc.error()) << "\n";
    return 1;
  }
  out << serializeDocument(*doc);
  return 0;
}

}  // namespace plenk
