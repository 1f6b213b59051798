// Paths Qt hands over as text find their files again by their bytes.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/LocalPaths.h"

namespace plenk {
namespace {

#ifndef _WIN32
// A folder and a file whose names hold a byte that is not UTF-8 (Latin-1
// "é"), next to a name that only differs by it. Qt shows each with a
// replacement character; mapped back, the path names the very bytes.
TEST(LocalPathBytes, FindsNamesThatAreNotUtf8AgainByTheirText) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string root = QFile::encodeName(dir.path()).toStdString();
  const std::string folder = root + "/caf\xe9";
  const std::string file = folder + "/men\xfc.plenk";
  std::filesystem::create_directory(folder);
  std::filesystem::create_directory(root + "/cafe");
  std::ofstream(file) << "{}";
  const auto shown = [](const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); };
  ASSERT_TRUE(shown(file).contains(QChar::ReplacementCharacter));

  EXPECT_EQ(localPathBytes(shown(folder)), folder);
  EXPECT_EQ(localPathBytes(shown(file)), file);
  // A new file in such a folder, as a save dialog returns it.
  EXPECT_EQ(localPathBytes(shown(folder + "/new.plenk")), folder + "/new.plenk");
  // UTF-8 paths pass as they are, and so does a name nothing matches.
  EXPECT_EQ(localPathBytes(shown(root + "/cafe")), root + "/cafe");
  const QString nowhere = shown(root + "/gone\xe9/x.plenk");
  EXPECT_EQ(localPathBytes(nowhere), nowhere.toStdString());
  // Opened through localFilePath, the shown path reaches the file.
  EXPECT_TRUE(std::filesystem::is_regular_file(localFilePath(shown(file))));
}

// Two names that show as the same text cannot be told apart: the text stays.
TEST(LocalPathBytes, LeavesANameItCannotTellApartAsText) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string root = QFile::encodeName(dir.path()).toStdString();
  std::filesystem::create_directory(root + "/a\xe9");
  std::filesystem::create_directory(root + "/a\xe8");
  const QString shown = QFile::decodeName(QByteArray::fromStdString(root + "/a\xe9"));
  EXPECT_EQ(localPathBytes(shown), shown.toStdString());
}
#endif

}  // namespace
}  // namespace plenk
