/*
 * Decides where a verified package goes and what runs once the program ends. packageFileName picks
 * a plain name for the package. planInstall then chooses one of three ways: replace the program's
 * file, keep the package in the downloads folder, or (on Windows) run it as an installer.
 * startAfterUpdate starts either the installer or the program again. Names in the downloads folder
 * go through freeCopyName so that an existing file there keeps its name.
 */
#include "platform/update/PackageInstall.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/storage/WholeFile.h"

namespace plenk {

namespace {

bool isPlainFileName(const QString& name) {
  // Only ASCII letters, digits, '.', '-' and '_' are allowed, up to 200 characters, with no
  // leading dot. Such a name holds no folder separator and cannot be "." or "..".
  if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.size() > 200) return false;
  for (const QChar c : name) {
    const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                    (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                    c == QLatin1Char('-') || c == QLatin1Char('_');
    if (!ok) return false;
  }
  return true;
}

// Quoted for a POSIX shell: inside single quotes nothing is special but
// the quote itself.
QString shellQuoted(const QString& text) {
  QString quoted = text;
  // Each quote becomes '\'', which closes the quoting, adds an escaped quote and reopens it: it's
  // becomes 'it'\''s'.
  quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A name in folder that holds no file yet: the user's own files there are
// never replaced ("plenk-2.0.0.msi", then "plenk-2.0.0-2.msi", ...).
QString freeNameIn(const QString& folder, const QString& name) {
  const QFileInfo info(name);
  // Only the last suffix is split off: "plenk-2.0.0.msi" gives base "plenk-2.0.0" and ending
  // ".msi"; a name without a dot has an empty ending.
  const QString ending = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  const QString base = QDir(folder).filePath(name.left(name.size() - ending.size()));
  // When every numbered name up to kMostCopiesAside is taken, the plain name in folder is used.
  return freeCopyName(base, ending).value_or(QDir(folder).filePath(name));
}

}  // namespace

QString packageFileName(const std::string& url, const std::string& version) {
  const QString name = QUrl(QString::fromStdString(url)).fileName();
  // The last part of the address is used when it is plain. Otherwise the name is made from the
  // version, and a version that is not plain itself gives "plenk-update".
  if (isPlainFileName(name)) return name;
  QString fallback = QStringLiteral("plenk-") + QString::fromStdString(version);
  if (!isPlainFileName(fallback)) fallback = QStringLiteral("plenk-update");
#ifdef Q_OS_WIN
  fallback += QStringLiteral(".exe");
#endif
  return fallback;
}

QString userDownloadsFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  // An empty downloads location falls back to the home folder.
  if (folder.isEmpty()) folder = QDir::homePath();
  return folder;
}

InstallPlan planInstall(const QString& programFile, const QString& packageName, const QString& downloadsFolder) {
  InstallPlan plan;
  plan.programFile = programFile;
#ifdef Q_OS_WIN
  plan.way = InstallWay::runInstaller;
  plan.destination = freeNameIn(downloadsFolder, packageName);
#else
  const QFileInfo program(programFile);
  const QFileInfo folder(program.absolutePath());
  // Replacing needs the program to be a regular file that the user may write, in a folder the user
  // may also write; anything else keeps the package for the user.
  if (program.isFile() && program.isWritable() && folder.isWritable()) {
    plan.way = InstallWay::replaceProgram;
    plan.destination = program.absoluteFilePath();
  } else {
    plan.way = InstallWay::keepForUser;
    plan.destination = freeNameIn(downloadsFolder, packageName);
  }
#endif
  return plan;
}

QString manualInstallCommand(const QString& package, const QString& programFile) {
  // Both paths are quoted, so spaces or quotes in them each reach install as one argument.
  return QStringLiteral("sudo install -m 755 ") + shellQuoted(package) + QLatin1Char(' ') + shellQuoted(programFile);
}

bool startAfterUpdate(const InstallPlan& plan, const QStringList& arguments) {
  switch (plan.way) {
    case InstallWay::runInstaller:
      // An .msi (in any letter case) runs through msiexec /i with a native path; any other
      // installer is started itself with /passive.
      if (plan.destination.endsWith(QLatin1String(".msi"), Qt::CaseInsensitive)) {
        return QProcess::startDetached(QStringLiteral("msiexec"),
                                       {QStringLiteral("/i"), QDir::toNativeSeparators(plan.destination),
                                        QStringLiteral("/passive")});
      }
      return QProcess::startDetached(plan.destination, {QStringLiteral("/passive")});
    case InstallWay::replaceProgram:
    case InstallWay::keepForUser:
      break;
  }
  // For replaceProgram and keepForUser, the program file is started again with the caller's
  // arguments.
  return QProcess::startDetached(plan.programFile, arguments);
}

}  // namespace plenk
