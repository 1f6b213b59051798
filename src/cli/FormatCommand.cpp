#include <fstream>
#include <sstream>

#include "cli/CliCommands.h"
#include "editor/model/Document.h"

namespace plenk {

bool readWholeFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "Failed to read " + path + ": cannot open the file";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = "Failed to read " + path + ": read error";
    return false;
  }
  text = std::move(ss).str();
  return true;
}

int runFormatCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "usage: plenk-cli format FILE\n";
    return 2;
  }
  std::string text, error;
  if (!readWholeFile(args[0], text, error)) {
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
