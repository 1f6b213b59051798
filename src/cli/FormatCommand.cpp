#include <QFile>

#include "cli/CliCommands.h"
#include "editor/model/Document.h"

namespace plenk {

bool readWholeFile(const std::string& path, std::string& text, std::string& error) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    error = "Failed to read " + path + ": " + file.errorString().toStdString();
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    error = "Failed to read " + path + ": " + file.errorString().toStdString();
    return false;
  }
  text.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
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
