#include "editor/workspace/drafts/DraftFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace plenk {

namespace {

constexpr int kMostKeptCopies = 100;

}  // namespace

DraftFolder DraftFolder::forThisUser() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return DraftFolder(data.isEmpty() ? std::string() : (data + QStringLiteral("/drafts")).toStdString());
}

bool DraftFolder::write(const std::string& fileName, const std::string& bytes) const {
  if (folder_.empty()) return false;
  const QString folder = QString::fromStdString(folder_);
  if (!QDir().mkpath(folder)) return false;
  QSaveFile file(folder + QLatin1Char('/') + QString::fromStdString(fileName));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

Result<std::optional<std::string>> DraftFolder::read(const std::string& fileName) const {
  using Answer = Result<std::optional<std::string>>;
  if (folder_.empty()) return std::optional<std::string>();
  const QString path = QString::fromStdString(folder_) + QLatin1Char('/') + QString::fromStdString(fileName);
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return std::optional<std::string>();
  // Only a plain file is read: anything else could block or never end.
  if (!info.isFile()) return Answer::fail("not a file");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Answer::fail(file.errorString().toStdString());
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return Answer::fail(file.errorString().toStdString());
  return std::optional<std::string>(bytes.toStdString());
}

bool DraftFolder::remove(const std::string& fileName) const {
  if (folder_.empty()) return false;
  const QString path = QString::fromStdString(folder_) + QLatin1Char('/') + QString::fromStdString(fileName);
  return QFile::remove(path) || !QFileInfo::exists(path);
}

bool DraftFolder::keepAside(const std::string& fileName) const {
  if (folder_.empty()) return false;
  const QString path = QString::fromStdString(folder_) + QLatin1Char('/') + QString::fromStdString(fileName);
  for (int n = 1; n <= kMostKeptCopies; ++n) {
    const QString aside = path + (n == 1 ? QStringLiteral(".kept") : QStringLiteral(".kept-%1").arg(n));
    if (QFileInfo::exists(aside)) continue;
    return QFile::rename(path, aside);
  }
  return false;
}

}  // namespace plenk
