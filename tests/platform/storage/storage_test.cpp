// Local storage keeps a few texts across runs. What matters: a value written
// is read back by the next run, a damaged or unreadable file never costs what
// it held, and a write that fails leaves the old value in place.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>

#include "platform/storage/LocalStorage.h"

namespace plenk {
namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// ASSERT_TRUE inside a void helper returns only from the helper; the failure is recorded and the
// calling test keeps running.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Each test gets a fresh temporary folder from dir_, and path() is storage.json inside it.
class FileStorageTest : public ::testing::Test {
 protected:
  QString path() const { return dir_.filePath(QStringLiteral("storage.json")); }
  std::string pathText() const { return path().toStdString(); }
  // Lists both files and folders, without . and .., so tests can show that nothing was created and
  // that no temporary file was left.
  QStringList filesInFolder() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

  QTemporaryDir dir_;
};

// failWrites makes setItem and removeItem return false and keep the stored value. failReads makes
// getItem come back empty even for a key that holds a value.
TEST(MemoryStorage, KeepsValuesAndKeepsTheOldOneWhenAWriteFails) {
  MemoryStorage storage;
  EXPECT_FALSE(storage.getItem("plenk.theme"));
  EXPECT_TRUE(storage.setItem("plenk.theme", "dark"));
  storage.failWrites(true);
  EXPECT_FALSE(storage.setItem("plenk.theme", "light"));
  EXPECT_FALSE(storage.removeItem("plenk.theme"));
  EXPECT_EQ(storage.getItem("plenk.theme"), "dark");
  storage.failReads(true);
  EXPECT_FALSE(storage.getItem("plenk.theme"));
}

TEST_F(FileStorageTest, ValuesSurviveIntoTheNextRun) {
  // The value holds curly quotes, a literal backslash-n, a real newline and non-ASCII text, all of
  // which must come back byte for byte.
  const std::string library = "{\"assets\": [\"“quoted” \\n line\"]}\nsecond line ü 日本";
  {
    FileStorage storage(pathText());
    EXPECT_TRUE(storage.setItem("plenk.theme", "dark"));
    EXPECT_TRUE(storage.setItem("plenk.library.v1", library));
    EXPECT_TRUE(storage.setItem("gone", "soon"));
    EXPECT_TRUE(storage.removeItem("gone"));
    // Removing a key that was never set still counts as success.
    EXPECT_TRUE(storage.removeItem("never there"));
  }
  FileStorage next(pathText());
  EXPECT_EQ(next.getItem("plenk.theme"), "dark");
  EXPECT_EQ(next.getItem("plenk.library.v1"), library);
  EXPECT_FALSE(next.getItem("gone"));
  // Keys compare case-sensitively.
  EXPECT_FALSE(next.getItem("Plenk.Theme"));
}

TEST_F(FileStorageTest, AMissingFileIsAnEmptyStoreAndReadingMakesNoFile) {
  // The folders not/yet do not exist yet.
  FileStorage storage(dir_.filePath(QStringLiteral("not/yet/storage.json")).toStdString());
  EXPECT_FALSE(storage.getItem("plenk.theme"));
  EXPECT_TRUE(filesInFolder().isEmpty());
  // The first write makes the folders it needs.
  EXPECT_TRUE(storage.setItem("plenk.theme", "light"));
  // filePath gives back the path the storage was built with, so a new instance reads what was
  // written.
  EXPECT_EQ(FileStorage(storage.filePath()).getItem("plenk.theme"), "light");
}

TEST_F(FileStorageTest, ADamagedFileGivesWhatTextsItHasAndIsKeptAsideBeforeTheFirstWrite) {
  struct Case {
    const char* content;
    const char* theme;  // what reads back under plenk.theme, or null
  };
  // The cases are a cut-off object, non-JSON text, an array, a bare string, an object with extra
  // non-text members, and a theme that is a number. Only the fifth case yields a value, and only
  // for its text member.
  const Case cases[] = {
      {"{\"plenk.theme\": \"dark\", ", nullptr},
      {"not json at all", nullptr},
      {"[\"plenk.theme\", \"dark\"]", nullptr},
      {"\"dark\"", nullptr},
      {"{\"plenk.theme\": \"dark\", \"count\": 3, \"nested\": {\"a\": 1}}", "dark"},
      {"{\"plenk.theme\": 1}", nullptr},
  };
  // Each case starts with neither storage.json nor a .damaged copy, so the copy checked later
  // belongs to this case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    QFile::remove(path());
    QFile::remove(path() + QStringLiteral(".damaged"));
    writeBytes(path(), c.content);

    FileStorage storage(pathText());
    const std::optional<std::string> theme = storage.getItem("plenk.theme");
    if (c.theme) {
      EXPECT_EQ(theme, c.theme);
    } else {
      EXPECT_FALSE(theme);
    }
    EXPECT_FALSE(storage.getItem("count"));
    // Reading a damaged file leaves it as it was. Only the first setItem copies it to
    // storage.json.damaged and writes a new file.
    EXPECT_EQ(readBytes(path()), QByteArray(c.content)) << "a read alone leaves the file as it was";

    EXPECT_TRUE(storage.setItem("plenk.library.v1", "[]"));
    EXPECT_EQ(readBytes(path() + QStringLiteral(".damaged")), QByteArray(c.content));
    FileStorage next(pathText());
    EXPECT_EQ(next.getItem("plenk.library.v1"), "[]");
    // The next run sees the new key plus whatever text the damaged file gave: "dark" in the fifth
    // case, nothing in the others.
    EXPECT_EQ(next.getItem("plenk.theme"), theme);
  }
}

// The second damaged file goes to .damaged-2 because .damaged is taken. The third write finds a
// sound file, so there is no third copy.
TEST_F(FileStorageTest, EveryDamagedFileGetsACopyOfItsOwn) {
  writeBytes(path(), "first damage");
  EXPECT_TRUE(FileStorage(pathText()).setItem("a", "1"));
  writeBytes(path(), "second damage");
  FileStorage storage(pathText());
  EXPECT_TRUE(storage.setItem("a", "2"));
  EXPECT_TRUE(storage.setItem("a", "3"));
  EXPECT_EQ(readBytes(path() + QStringLiteral(".damaged")), "first damage");
  EXPECT_EQ(readBytes(path() + QStringLiteral(".damaged-2")), "second damage");
  EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".damaged-3")));
}

TEST_F(FileStorageTest, AFileThatCannotBeReadIsNeverReplaced) {
  // A folder where the file should be: it exists, and cannot be read as a file.
  ASSERT_TRUE(QDir().mkpath(path()));
  FileStorage storage(pathText());
  EXPECT_FALSE(storage.getItem("plenk.theme"));
  EXPECT_FALSE(storage.setItem("plenk.theme", "dark"));
  EXPECT_FALSE(storage.getItem("plenk.theme"));
  EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(FileStorageTest, AWriteReplacesTheWholeFileAtOnce) {
  FileStorage storage(pathText());
  ASSERT_TRUE(storage.setItem("plenk.theme", "dark"));
  const QByteArray before = readBytes(path());
  // A second name for the old file: writing in place would change it too.
  const QString oldFile = dir_.filePath(QStringLiteral("old.json"));
  // If the write rewrote the file in place, the hard link would show the new bytes too. It keeps
  // the old bytes, so the new content went into a separate file that replaced the name.
  std::filesystem::create_hard_link(path().toStdString(), oldFile.toStdString());

  ASSERT_TRUE(storage.setItem("plenk.theme", "light"));
  EXPECT_EQ(readBytes(oldFile), before);
  EXPECT_EQ(FileStorage(pathText()).getItem("plenk.theme"), "light");
  EXPECT_EQ(filesInFolder(), (QStringList{QStringLiteral("old.json"), QStringLiteral("storage.json")}))
      << "no temporary file is left behind";
}

TEST_F(FileStorageTest, AFailedWriteKeepsTheOldValue) {
  const QString folder = dir_.filePath(QStringLiteral("data"));
  const QString file = folder + QStringLiteral("/storage.json");
  FileStorage storage(file.toStdString());
  ASSERT_TRUE(storage.setItem("plenk.theme", "dark"));
  // The data folder goes away and a plain file takes its name: nothing can
  // be written below it any more.
  ASSERT_TRUE(QDir(dir_.path()).rename(QStringLiteral("data"), QStringLiteral("moved")));
  writeBytes(folder, "in the way");

  EXPECT_FALSE(storage.setItem("plenk.theme", "light"));
  EXPECT_FALSE(storage.removeItem("plenk.theme"));
  // After the failed write and remove, the object still reports "dark", and the moved file on disk
  // still holds it.
  EXPECT_EQ(storage.getItem("plenk.theme"), "dark");
  EXPECT_EQ(FileStorage(dir_.filePath(QStringLiteral("moved/storage.json")).toStdString()).getItem("plenk.theme"),
            "dark");
}

TEST(MemoryStorage, KeepsTextAsideUnderASecondDatedKeyThatNoLaterWriteTakes) {
  MemoryStorage storage;
  // The kept-aside key is the key, ".damaged-" and the stamp; a second use of the same stamp adds
  // "-2". When writes fail, keepAside returns nothing.
  EXPECT_EQ(storage.keepAside("plenk.library.v1", "not json", "20240501-101500"),
            "plenk.library.v1.damaged-20240501-101500");
  EXPECT_EQ(storage.keepAside("plenk.library.v1", "again", "20240501-101500"),
            "plenk.library.v1.damaged-20240501-101500-2");
  EXPECT_EQ(storage.getItem("plenk.library.v1.damaged-20240501-101500"), "not json");
  EXPECT_EQ(storage.getItem("plenk.library.v1.damaged-20240501-101500-2"), "again");
  storage.failWrites(true);
  EXPECT_FALSE(storage.keepAside("plenk.library.v1", "lost", "20240501-101501"));
}

TEST_F(FileStorageTest, KeepsTextAsideInADatedFileBesideTheStorageFile) {
  FileStorage storage(pathText());
  ASSERT_TRUE(storage.setItem("plenk.library.v1", "[oops"));
  const std::string text = "[oops \xff\n second line";
  // For FileStorage, the text goes to a file named after the key and stamp with a .txt ending,
  // beside the storage file, and its path is returned.
  const auto first = storage.keepAside("plenk.library.v1", text, "20240501-101500");
  ASSERT_TRUE(first);
  const QString expected = dir_.filePath(QStringLiteral("plenk.library.v1.damaged-20240501-101500.txt"));
  // fromNativeSeparators lets the comparison pass where native paths use backslashes.
  EXPECT_EQ(QDir::fromNativeSeparators(QString::fromStdString(*first)), expected);
  EXPECT_EQ(readBytes(expected), QByteArray::fromStdString(text)) << "the bytes exactly, valid text or not";

  // The same second again, and a key or stamp that would name another folder.
  const auto second = storage.keepAside("plenk.library.v1", "second", "20240501-101500");
  ASSERT_TRUE(second);
  EXPECT_EQ(readBytes(QString::fromStdString(*second)), "second");
  EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("plenk.library.v1.damaged-20240501-101500-2.txt"))));
  // Both the key "../up" and the stamp "a/b" contain path separators, yet the file still lands in
  // the storage file's folder.
  const auto odd = storage.keepAside("../up", "odd", "a/b");
  ASSERT_TRUE(odd);
  EXPECT_EQ(QFileInfo(QString::fromStdString(*odd)).absolutePath(), QFileInfo(path()).absolutePath());

  EXPECT_EQ(FileStorage(pathText()).getItem("plenk.library.v1"), "[oops") << "the store itself is untouched";
}

TEST_F(FileStorageTest, KeepingAsideFailsWhereNothingCanBeWritten) {
  const QString folder = dir_.filePath(QStringLiteral("data"));
  writeBytes(folder, "a file where the folder belongs");
  FileStorage storage((folder + QStringLiteral("/storage.json")).toStdString());
  EXPECT_FALSE(storage.keepAside("plenk.library.v1", "text", "20240501-101500"));
  // A storage built with an empty path cannot keep text aside either.
  EXPECT_FALSE(FileStorage("").keepAside("plenk.library.v1", "text", "20240501-101500"));
}

}  // namespace
}  // namespace plenk
