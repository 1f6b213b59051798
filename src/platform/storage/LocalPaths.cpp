/*
 * Turns a path Qt gives as text back into the bytes that name it on disk. On Windows the answer is
 * the UTF-8 text. Elsewhere, a path with no replacement character is also returned as its UTF-8
 * text; otherwise it is rebuilt one part at a time from the folder entries that match it.
 */
#include "platform/storage/LocalPaths.h"

#include <QFile>
#include <optional>
#include <system_error>

namespace plenk {

std::string localPathBytes(const QString& path) {
  std::string text = path.toStdString();
#ifdef _WIN32
  return text;  // paths there are text
#else
  if (!path.contains(QChar::ReplacementCharacter)) return text;
  namespace fs = std::filesystem;
  // A leading '/' is kept here because splitting with SkipEmptyParts drops the empty first part; a
  // relative path is listed from the current folder.
  std::string built = path.startsWith(QLatin1Char('/')) ? "/" : "";
  const auto joined = [&](const std::string& name) {
    return built.empty() || built.back() == '/' ? built + name : built + "/" + name;
  };
  for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (!part.contains(QChar::ReplacementCharacter)) {
      built = joined(part.toStdString());
      continue;
    }
    std::error_code error;
    fs::directory_iterator entries(built.empty() ? fs::path(".") : fs::path(built), error);
    std::optional<std::string> match;
    int matches = 0;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
      const std::string name = entries->path().filename().native();
      if (QFile::decodeName(QByteArray::fromStdString(name)) != part) continue;
      match = name;
      ++matches;
    }
    // No match (a file not yet made), several entries decoding to the same text, or a folder that
    // cannot be listed (the loop never runs) all abandon the rebuild and answer the plain UTF-8
    // text.
    if (matches != 1) return text;
    built = joined(*match);
  }
  return built;
#endif
}

std::filesystem::path localFilePath(const QString& path) {
#ifdef _WIN32
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(localPathBytes(path));
#endif
}

}  // namespace plenk
