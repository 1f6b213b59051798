#pragma once
// What happens with a verified package.
//
// On Linux the package is the program's file itself. Where the user may
// write the program's file (and its folder), the package replaces it in one
// step and the next start runs the new version. Otherwise the package is kept
// in the user's downloads folder, and the user is told where and given the
// command that installs it.
//
// On Windows the package is an installer (an .msi, or an .exe installer
// that takes /passive), kept beside the other downloads; it runs in its
// passive mode, showing its progress and asking nothing, when the program
// restarts.

#include <QString>
#include <QStringList>
#include <string>

namespace plenk {

enum class InstallWay {
  replaceProgram,  // the package is put in place of the program's file
  keepForUser,     // the package is kept for the user to install
  runInstaller,    // the package is an installer run at restart
};

struct InstallPlan {
  InstallWay way = InstallWay::replaceProgram;
  QString destination;  // where the verified package goes
  QString programFile;
};

// The name a package is saved under: the last part of its address when that
// is a plain file name, else one made from the version.
QString packageFileName(const std::string& url, const std::string& version);

// Where a verified package goes, for the program file at programFile. A
// package kept in the downloads folder takes a name no file there has yet.
InstallPlan planInstall(const QString& programFile, const QString& packageName, const QString& downloadsFolder);

// The user's downloads folder (their home folder when there is none).
QString userDownloadsFolder();

// The command that installs a package kept for the user.
QString manualInstallCommand(const QString& package, const QString& programFile);

// Starts the program anew with these arguments, or, for an installer, starts
// the installer in its passive mode. The caller then ends the program.
bool startAfterUpdate(const InstallPlan& plan, const QStringList& arguments);

}  // namespace plenk
