#include "cli/CliCommands.h"
#include "editor/model/Document.h"
#include "host/NativeFile.h"
#include "host/PathText.h"

namespace plenk {

bool readInputFile(const std::string& path, std::string& text, std::string& error) {
  if (const auto failure = readWholeFile(pathFromText(path), text)) {
    error = "Failed to read " + path + ": " + systemErrorText(failure);
    return false;
  }
  return true;
}

int runFormatCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "usage: plenk-cli format FILE\n";
    return 2;
  }
  std::string text, error;
  if (!readInputFile(args[0], text, error)) {
    err << error << "\n";
    return 1;
  }
  Result<Document> doc = parseDocument(text);
  if (!doc.ok()) {
    err << args[0] << ": " << doc.error() << "\n";
    return 1;
  }
  out << serializeDocument(*doc);
  return 0;
}

}  // namespace plenk
