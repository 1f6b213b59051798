#pragma once
// A minisign key pair made for one test by the minisign tool, signing
// packages as a publisher would, and the release description that offers
// such a package.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/json/JsonWriter.h"

namespace plenk::testing {

class SigningKey {
 public:
  SigningKey() {
    run({"-G", "-W", "-p", path("key.pub"), "-s", path("key.sec")});
    QFile pub(path("key.pub"));
    EXPECT_TRUE(pub.open(QIODevice::ReadOnly));
    publicKeyText_ = pub.readAll();
  }

  // The updater setting's form: the two-line key text in Base64.
  std::string publicKeySetting() const { return publicKeyText_.toBase64().toStdString(); }
  const QByteArray& publicKeyText() const { return publicKeyText_; }

  // The signature file minisign writes for package: the default (hashed)
  // form, or the legacy one.
  QByteArray sign(const QByteArray& package, bool legacy = false) const {
    QFile file(path("package"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(package);
    file.close();
    QFile::remove(path("package.minisig"));
    QStringList args{"-S", "-s", path("key.sec"), "-m", path("package"), "-x", path("package.minisig"), "-t",
                     "plenk test release"};
    if (legacy) args << "-l";
    run(args);
    QFile signature(path("package.minisig"));
    EXPECT_TRUE(signature.open(QIODevice::ReadOnly));
    return signature.readAll();
  }

 private:
  QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  static void run(const QStringList& args) {
    QProcess minisign;
    minisign.start(QStringLiteral("minisign"), args);
    minisign.closeWriteChannel();
    ASSERT_TRUE(minisign.waitForFinished(-1)) << "minisign could not run";
    ASSERT_EQ(minisign.exitCode(), 0) << minisign.readAllStandardError().toStdString();
  }

  QTemporaryDir dir_;
  QByteArray publicKeyText_;
};

// A release description as the service sends it.
inline QByteArray releaseDescription(const std::string& version, const std::string& url, const QByteArray& signature,
                                     std::optional<std::string> notes = std::nullopt) {
  JsonObject members;
  members.emplace_back("version", Json(version));
  if (notes) members.emplace_back("notes", Json(*notes));
  members.emplace_back("url", Json(url));
  members.emplace_back("signature", Json(signature.toBase64().toStdString()));
  return QByteArray::fromStdString(writeJson(Json(std::move(members)), JsonStyle::Compact));
}

}  // namespace plenk::testing
