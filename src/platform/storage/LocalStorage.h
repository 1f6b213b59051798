#pragma once
// The editor layer's small key-value store: a few texts under dotted keys
// (the theme choice, the asset library), kept in one file in the user's
// application-data folder and written atomically, so a crash or a full disk
// never leaves half a file behind.

#include <map>
#include <optional>
#include <string>

namespace plenk {

class LocalStorage {
 public:
  virtual ~LocalStorage() = default;
  // The text stored under key; nothing when it is missing or the store
  // cannot be read.
  virtual std::optional<std::string> getItem(const std::string& key) const = 0;
  // False when the value could not be written; the old value then stays.
  virtual bool setItem(const std::string& key, const std::string& value) = 0;
  virtual bool removeItem(const std::string& key) = 0;
  // Keeps `text`, a value once stored under `key` that is about to be
  // replaced, where no later write reaches it: a copy named for the key and
  // `stamp` (a date and time). Answers where it went, for telling the user,
  // or nothing when it could not be kept. This store keeps it under a second
  // key, `key` + ".damaged-" + stamp.
  virtual std::optional<std::string> keepAside(const std::string& key, const std::string& text,
                                               const std::string& stamp);
};

// Storage kept in memory only: for tests and for a run whose data folder
// cannot be used.
class MemoryStorage : public LocalStorage {
 public:
  std::optional<std::string> getItem(const std::string& key) const override;
  bool setItem(const std::string& key, const std::string& value) override;
  bool removeItem(const std::string& key) override;
  // Makes every later write (and read, when set) fail, as a broken disk would.
  void failWrites(bool fail) { failWrites_ = fail; }
  void failReads(bool fail) { failReads_ = fail; }

 private:
  std::map<std::string, std::string> items_;
  bool failWrites_ = false;
  bool failReads_ = false;
};

// Storage in a file. The file is read once when the store is made; every
// write replaces it atomically. A missing file is an empty store. A file that
// is not a JSON object of texts gives what texts it has, and is copied aside
// (".damaged", ".damaged-2", ...) before the first write replaces it. A file
// that exists but cannot be read gives nothing and is never replaced: a write
// fails rather than overwrite what could not be seen.
class FileStorage : public LocalStorage {
 public:
  explicit FileStorage(std::string filePath);
  // The store in the user's application-data folder ("storage.json"), one
  // for the whole process. Call it once the application's name is set.
  static FileStorage& forThisUser();

  std::optional<std::string> getItem(const std::string& key) const override;
  bool setItem(const std::string& key, const std::string& value) override;
  bool removeItem(const std::string& key) override;
  // A file beside the storage file, so the copy never weighs on the writes
  // of the store itself: "<key>.damaged-<stamp>.txt" ("-2", "-3", ... added
  // when that name is taken). Answers its path.
  std::optional<std::string> keepAside(const std::string& key, const std::string& text,
                                       const std::string& stamp) override;
  const std::string& filePath() const { return filePath_; }

 private:
  bool writeAll(const std::map<std::string, std::string>& items);

  bool keepDamagedCopy() const;

  std::string filePath_;
  std::map<std::string, std::string> items_;
  bool readable_ = true;
  bool damaged_ = false;
};

}  // namespace plenk
