/*
 * Implements the dialogs with Qt, each shown modally and parented to the widget's window when
 * there is one, otherwise to nothing. Every chooser turns Qt's empty answer into nothing before
 * calling done. saveFile adds the extension and replace check that the Qt dialog itself misses,
 * using withExtension.
 */
#include "editor/workspace/NativeDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <optional>

#include "platform/storage/LocalPaths.h"

namespace plenk {

namespace {

// One filter {"Plenk diagram", {"plenk"}} becomes "Plenk diagram (*.plenk)"; several are joined
// with ";;", the separator Qt's file dialogs split on.
QString filterText(const std::vector<FileFilter>& filters) {
  QStringList parts;
  for (const FileFilter& filter : filters) {
    QStringList patterns;
    for (const std::string& extension : filter.extensions) {
      patterns << QStringLiteral("*.") + QString::fromStdString(extension);
    }
    parts << QString::fromStdString(filter.name) + QStringLiteral(" (") + patterns.join(' ') + QStringLiteral(")");
  }
  return parts.join(QStringLiteral(";;"));
}

std::optional<std::string> chosen(const QString& path) {
  // Qt answers an empty string when the user cancels.
  if (path.isEmpty()) return std::nullopt;
  return localPathBytes(path);
}

}  // namespace

void QtNativeDialogs::chooseFolder(PathChosen done) {
  const QString path = QFileDialog::getExistingDirectory(parent_ ? parent_->window() : nullptr, QString());
  if (done) done(chosen(path));
}

void QtNativeDialogs::openFile(const std::optional<std::string>& startDir, const std::vector<FileFilter>& filters,
                               PathChosen done) {
  const QString path = QFileDialog::getOpenFileName(parent_ ? parent_->window() : nullptr, QString(),
                                                    startDir ? QString::fromStdString(*startDir) : QString(),
                                                    filterText(filters));
  if (done) done(chosen(path));
}

void QtNativeDialogs::saveFile(const std::string& suggestedPath, const std::vector<FileFilter>& filters,
                               PathChosen done) {
  // A no-op stands in for a missing callback so each return below can answer through done.
  if (!done) done = [](const std::optional<std::string>&) {};
  // Only the first filter's first extension is enforced; with no filters or no extensions the
  // picked name is kept as typed.
  const std::string extension =
      filters.empty() || filters.front().extensions.empty() ? std::string() : filters.front().extensions.front();
  QWidget* window = parent_ ? parent_->window() : nullptr;
  QFileDialog dialog(window, QString(), QString(), filterText(filters));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The dialog adds the extension before it checks for an existing file,
  // so "report" is asked about when "report.plenk" exists.
  if (!extension.empty()) dialog.setDefaultSuffix(QString::fromStdString(extension));
  const QFileInfo suggested(QString::fromStdString(suggestedPath));
  // A bare suggested name keeps the dialog's own starting folder; only a name with a separator
  // moves the dialog to that folder.
  if (suggestedPath.find('/') != std::string::npos || suggestedPath.find('\\') != std::string::npos) {
    dialog.setDirectory(suggested.absolutePath());
  }
  dialog.selectFile(suggested.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return done(std::nullopt);
  const std::string picked = localPathBytes(dialog.selectedFiles().constFirst());
  if (picked.empty()) return done(std::nullopt);
  // Picking "notes.txt" for "plenk" yields "notes.txt.plenk": the dialog skipped its default
  // suffix because the name already had one, so the existing-file check below is the only one this
  // path gets.
  const std::string path = extension.empty() ? picked : withExtension(picked, extension);
  // A name that ends in another extension only gets ours now, past the
  // dialog's own check: ask here, keeping the file unless told otherwise.
  if (path != picked && QFileInfo::exists(QString::fromStdString(path))) {
    const QString name = QFileInfo(QString::fromStdString(path)).fileName();
    const auto answer = QMessageBox::warning(
        window, QStringLiteral("Plenk"),
        QStringLiteral("“%1” already exists.\nDo you want to replace it?").arg(name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // Anything but Yes answers nothing, so the existing file stays untouched.
    if (answer != QMessageBox::Yes) return done(std::nullopt);
  }
  done(path);
}

// Compares ASCII letters only, ignoring case: "Report.PLENK" with "plenk" is returned unchanged,
// while "report" becomes "report.plenk".
std::string withExtension(std::string path, const std::string& extension) {
  const std::string ending = "." + extension;
  const auto lower = [](std::string text) {
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
  };
  // The size check keeps substr in range for paths shorter than the ending.
  if (path.size() >= ending.size() && lower(path.substr(path.size() - ending.size())) == lower(ending)) return path;
  return path + ending;
}

// Blocks until the user presses OK.
void QtNativeDialogs::message(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Plenk"), QString::fromStdString(text), QMessageBox::Ok,
                  parent_ ? parent_->window() : nullptr);
  box.exec();
}

}  // namespace plenk
