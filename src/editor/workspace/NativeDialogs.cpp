#include "editor/workspace/NativeDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

namespace plenk {

namespace {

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
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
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
  const QString path = QFileDialog::getSaveFileName(parent_ ? parent_->window() : nullptr, QString(),
                                                    QString::fromStdString(suggestedPath), filterText(filters));
  if (done) done(chosen(path));
}

void QtNativeDialogs::message(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Plenk"), QString::fromStdString(text), QMessageBox::Ok,
                  parent_ ? parent_->window() : nullptr);
  box.exec();
}

}  // namespace plenk
