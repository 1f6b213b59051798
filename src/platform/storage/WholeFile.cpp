/*
 * Writes whole files through QSaveFile and finds a free name for a copy by checking the disk.
 */
#include "platform/storage/WholeFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace plenk {

bool saveWholeFile(const QString& path, std::string_view bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const auto size = static_cast<qint64>(bytes.size());
  // A short write cancels, so the temporary file is dropped and path keeps its old content; only
  // commit() puts the new file in place.
  if (file.write(bytes.data(), size) != size) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

std::optional<QString> freeCopyName(const QString& base, const QString& ending) {
  for (int n = 1; n <= kMostCopiesAside; ++n) {
    const QString name = base + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + ending;
    // With base "x.kept" and that file present, the names tried next are "x.kept-2", "x.kept-3",
    // and so on.
    if (!QFileInfo::exists(name)) return name;
  }
  return std::nullopt;
}

}  // namespace plenk
