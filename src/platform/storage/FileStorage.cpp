/*
 * Keeps string values under string keys in one JSON object file. The constructor reads it once
 * into items_, and each change writes the whole map back, replacing items_ only after the write
 * succeeded. A store that could not be read refuses every read and write, so it never overwrites a
 * file it could not read; content that parsed wrongly is copied aside before the first write
 * replaces it.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "platform/storage/LocalStorage.h"
#include "platform/storage/WholeFile.h"

namespace plenk {

namespace {

QString qPath(const std::string& path) { return QString::fromStdString(path); }

// Keys and stamps become part of a file name: anything but letters, digits,
// '.', '-' and '_' is replaced, so no key can name another folder.
QString fileNamePart(const std::string& text) {
  QString out = qPath(text);
  for (QChar& c : out) {
    // Only ASCII letters and digits count, so "a/b:c" becomes "a_b_c".
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                       c == u'.' || c == u'-' || c == u'_';
    if (!plain) c = u'_';
  }
  return out;
}

}  // namespace

FileStorage::FileStorage(std::string filePath) : filePath_(std::move(filePath)) {
  if (filePath_.empty()) {
    readable_ = false;
    return;
  }
  QFile file(qPath(filePath_));
  // A missing file is a readable, empty store; the first write creates it.
  if (!file.exists()) return;
  if (!file.open(QIODevice::ReadOnly)) {
    readable_ = false;
    return;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    readable_ = false;
    return;
  }
  // An empty file holds nothing worth keeping.
  if (bytes.isEmpty()) return;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  // Unparsable text or a non-object leaves the store empty but writable, marked damaged.
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    damaged_ = true;
    return;
  }
  const QJsonObject object = document.object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (it->isString()) {
      items_[it.key().toStdString()] = it->toString().toStdString();
    } else {
      // Our own writes hold texts only; anything else came from elsewhere and
      // is kept in the copy made before the first write.
      damaged_ = true;
    }
  }
}

FileStorage& FileStorage::forThisUser() {
  // Built on the first call; without an app data folder the path stays empty and the store is
  // unreadable.
  static FileStorage storage([] {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? std::string() : (folder + QStringLiteral("/storage.json")).toStdString();
  }());
  return storage;
}

std::optional<std::string> FileStorage::getItem(const std::string& key) const {
  if (!readable_) return std::nullopt;
  auto it = items_.find(key);
  if (it == items_.end()) return std::nullopt;
  return it->second;
}

bool FileStorage::setItem(const std::string& key, const std::string& value) {
  // Changes a copy, so a failed write leaves items_ as it was; an unreadable store fails inside
  // writeAll.
  std::map<std::string, std::string> next = items_;
  next[key] = value;
  if (!writeAll(next)) return false;
  items_ = std::move(next);
  return true;
}

bool FileStorage::removeItem(const std::string& key) {
  if (!readable_) return false;
  // Removing a key that is not there succeeds without touching the file.
  if (!items_.contains(key)) return true;
  std::map<std::string, std::string> next = items_;
  next.erase(key);
  if (!writeAll(next)) return false;
  items_ = std::move(next);
  return true;
}

bool FileStorage::keepDamagedCopy() const {
  const QString path = qPath(filePath_);
  const std::optional<QString> copy = freeCopyName(path + QStringLiteral(".damaged"));
  return copy && QFile::copy(path, *copy);
}

std::optional<std::string> FileStorage::keepAside(const std::string& key, const std::string& text,
                                                  const std::string& stamp) {
  if (filePath_.empty()) return std::nullopt;
  const QDir folder = QFileInfo(qPath(filePath_)).absoluteDir();
  if (!QDir().mkpath(folder.path())) return std::nullopt;
  // Key "notes/1" and stamp "t:2" give the base "notes_1.damaged-t_2" in the store's folder.
  const QString base = fileNamePart(key) + QStringLiteral(".damaged-") + fileNamePart(stamp);
  const std::optional<QString> copy = freeCopyName(folder.filePath(base), QStringLiteral(".txt"));
  if (!copy || !saveWholeFile(*copy, text)) return std::nullopt;
  // Returns the written file's path in the platform's separators, or nullopt when no folder, free
  // name or write was possible.
  return QDir::toNativeSeparators(*copy).toStdString();
}

bool FileStorage::writeAll(const std::map<std::string, std::string>& items) {
  if (!readable_) return false;
  const QString path = qPath(filePath_);
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  // damaged_ clears only after the copy is made; if copying fails, nothing is written and the
  // damaged file stays as found.
  if (damaged_) {
    if (!keepDamagedCopy()) return false;
    damaged_ = false;
  }
  QJsonObject object;
  for (const auto& [key, value] : items) object.insert(qPath(key), qPath(value));
  const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);

  return saveWholeFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace plenk
