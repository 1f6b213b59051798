/*
 * Maps draft file names into one folder and reads, writes, removes or renames them there with Qt
 * file calls. An empty folder path comes from forThisUser when Qt reports no application-data
 * location. With it, write, remove and keepAside return false and read reports no draft.
 */
#include "editor/workspace/drafts/DraftFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/storage/WholeFile.h"

namespace plenk {

DraftFolder DraftFolder::forThisUser() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return DraftFolder(data.isEmpty() ? std::string() : (data + QStringLiteral("/drafts")).toStdString());
}

QString DraftFolder::filePath(const std::string& fileName) const {
  return QString::fromStdString(folder_) + QLatin1Char('/') + QString::fromStdString(fileName);
}

bool DraftFolder::write(const std::string& fileName, const std::string& bytes) const {
  if (folder_.empty()) return false;
  const QString folder = QString::fromStdString(folder_);
  // The folder is created on each write; if that fails, nothing is saved.
  return QDir().mkpath(folder) && saveWholeFile(filePath(fileName), bytes);
}

Result<std::optional<std::string>> DraftFolder::read(const std::string& fileName) const {
  using Answer = Result<std::optional<std::string>>;
  if (folder_.empty()) return std::optional<std::string>();
  const QString path = filePath(fileName);
  const QFileInfo info(path);
  // A dangling symlink is not taken as absent; it fails the plain-file test below.
  if (!info.exists() && !info.isSymLink()) return std::optional<std::string>();
  // Only a plain file is read: anything else could block or never end.
  if (!info.isFile()) return Answer::fail("not a file");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Answer::fail(file.errorString().toStdString());
  const QByteArray bytes = file.readAll();
  // A read error after opening is reported, not returned as a short draft.
  if (file.error() != QFileDevice::NoError) return Answer::fail(file.errorString().toStdString());
  return std::optional<std::string>(bytes.toStdString());
}

bool DraftFolder::remove(const std::string& fileName) const {
  if (folder_.empty()) return false;
  const QString path = filePath(fileName);
  // A file that is already absent counts as removed, so removing twice still returns true.
  return QFile::remove(path) || !QFileInfo::exists(path);
}

bool DraftFolder::keepAside(const std::string& fileName) const {
  if (folder_.empty()) return false;
  const QString path = filePath(fileName);
  const std::optional<QString> aside = freeCopyName(path + QStringLiteral(".kept"));
  // Nothing is renamed when no free name is found.
  return aside && QFile::rename(path, *aside);
}

}  // namespace plenk
