// Where a verified package goes, and the command a user is given for one
// the program could not put in place itself.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/update/PackageInstall.h"

namespace plenk {
namespace {

// Creates the file with one byte in it. An ASSERT in a void helper ends only the helper, so the
// calling test keeps running after a failed open.
void touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
}

// The name is the last path segment with any query removed. An empty segment, "..", a dot-prefixed
// name or a percent-encoded one falls back to "plenk-" plus the version.
TEST(PackageInstall, NamesThePackageAfterItsAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://u.example.com/files/plenk-2.0.0.AppImage", "plenk-2.0.0.AppImage"},
      {"https://u.example.com/files/plenk_2.0.0_x64.msi?token=1", "plenk_2.0.0_x64.msi"},
      {"https://u.example.com/files/", "plenk-2.0.0"},
      {"https://u.example.com/files/..", "plenk-2.0.0"},
      {"https://u.example.com/files/.hidden", "plenk-2.0.0"},
      {"https://u.example.com/files/a%20b", "plenk-2.0.0"},
  };
  for (const auto& [url, name] : cases) {
#ifdef Q_OS_WIN
    // On Windows a name without a dot would gain ".exe". Every name here contains a dot, so for
    // example "plenk-2.0.0" is expected unchanged.
    const QString expected = QString::fromLatin1(name).contains('.') ? name : QString::fromLatin1(name) + ".exe";
#else
    const QString expected = QString::fromLatin1(name);
#endif
    EXPECT_EQ(packageFileName(url, "2.0.0"), expected) << url;
  }
}

#ifndef Q_OS_WIN
TEST(PackageInstall, ReplacesAProgramItMayWriteAndKeepsOneItMayNot) {
  QTemporaryDir dir;
  const QString program = dir.filePath("plenk");
  const QString downloads = dir.filePath("Downloads");
  touch(program);
  // The program file exists in a folder the test can write, so the plan is to overwrite it in
  // place.
  const InstallPlan replace = planInstall(program, "plenk-2.0.0", downloads);
  EXPECT_EQ(replace.way, InstallWay::replaceProgram);
  EXPECT_EQ(replace.destination, program);

  // A program that is not where it says (or not the user's) is left alone.
  const InstallPlan keep = planInstall(dir.filePath("gone/plenk"), "plenk-2.0.0", downloads);
  EXPECT_EQ(keep.way, InstallWay::keepForUser);
  EXPECT_EQ(keep.destination, QDir(downloads).filePath("plenk-2.0.0"));
}
#endif

TEST(PackageInstall, AKeptPackageNeverTakesTheNameOfAFileThere) {
  QTemporaryDir dir;
  const QString downloads = dir.filePath("Downloads");
  // The downloads folder is created here, unlike in the test above, so that a file with the wanted
  // name can already sit in it.
  QDir().mkpath(downloads);
  touch(QDir(downloads).filePath("plenk-2.0.0.AppImage"));
  const InstallPlan plan = planInstall(dir.filePath("gone/plenk"), "plenk-2.0.0.AppImage", downloads);
  EXPECT_NE(plan.way, InstallWay::replaceProgram);
  // The counter goes before the last extension: "plenk-2.0.0.AppImage" becomes
  // "plenk-2.0.0-2.AppImage".
  EXPECT_EQ(plan.destination, QDir(downloads).filePath("plenk-2.0.0-2.AppImage"));
}

TEST(PackageInstall, TheInstallCommandQuotesItsPaths) {
  EXPECT_EQ(manualInstallCommand("/home/u/Downloads/plenk", "/usr/bin/plenk"),
            "sudo install -m 755 '/home/u/Downloads/plenk' '/usr/bin/plenk'");
  // Each path is wrapped in single quotes, and an embedded quote becomes '\'' (close, escaped
  // quote, reopen). The space and the ; then stay part of one shell word.
  EXPECT_EQ(manualInstallCommand("/home/o'neil/Down loads/plenk; rm -rf ~", "/opt/plenk/plenk"),
            "sudo install -m 755 '/home/o'\\''neil/Down loads/plenk; rm -rf ~' '/opt/plenk/plenk'");
}

}  // namespace
}  // namespace plenk
