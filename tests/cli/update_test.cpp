// plenk-cli update against a service on this machine: what check prints,
// what download leaves in its folder, and the environment's overrides.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>

#include "../platform/update/UpdateTestSupport.h"
#include "cli/UpdateCommand.h"

namespace plenk {
namespace {

using testing::kCheckPath;
using testing::ServedAnswer;

// A 10000-byte package, signed per case with key_ or with another key.
const QByteArray kPackage = QByteArray("new Plenk\n").repeated(1000);

// Each test talks to a LocalUpdateService on this machine. `localSettings` points the command at
// that service and makes key_ the trusted key.
class UpdateCliTest : public ::testing::Test {
 protected:
  // Each call replaces both out_ and err_, so assertions see only the latest run.
  int run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runUpdateCli(args, testing::localSettings(service_, key_), out, err);
    out_ = out.str();
    err_ = err.str();
    return status;
  }

  // Answers the check with release 2.0.0 whose download URL is the same service's
  // /files/plenk-2.0.0, and serves the given bytes there. The signature is passed separately, so a
  // test can pair the package with a mismatched one.
  void offer(const QByteArray& package, const QByteArray& signature,
             std::optional<std::string> notes = "Faster.\nSmaller.") {
    service_.serve(kCheckPath, {200, testing::releaseDescription(
                                         "2.0.0", service_.address("/files/plenk-2.0.0").toStdString(), signature,
                                         std::move(notes))});
    service_.serve("/files/plenk-2.0.0", {200, package});
  }
  // Hidden files are listed too, so any leftover from a refused download would show.
  QStringList leftInFolder() const {
    return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  // Members are built in declaration order, so app_ exists before the key, the service and the
  // folder.
  testing::CoreAppFirst app_;
  testing::SigningKey key_;
  testing::LocalUpdateService service_;
  QTemporaryDir folder_;
  std::string out_, err_;
};

// A 204 answer means no update: plain output says "up to date", and JSON gives false with null
// version and notes. Notes keep their line break, and absent notes become null.
TEST_F(UpdateCliTest, CheckSaysWhatItFound) {
  service_.serve(kCheckPath, {204, {}});
  EXPECT_EQ(run({"check"}), 0);
  EXPECT_EQ(out_, "up to date\n");
  EXPECT_EQ(run({"check", "--json"}), 0);
  EXPECT_EQ(out_, R"({"available":false,"version":null,"notes":null})" "\n");

  offer(kPackage, key_.sign(kPackage));
  EXPECT_EQ(run({"check"}), 0);
  EXPECT_EQ(out_, "update 2.0.0 available\nFaster.\nSmaller.\n");
  EXPECT_EQ(run({"check", "--json"}), 0);
  EXPECT_EQ(out_, R"({"available":true,"version":"2.0.0","notes":"Faster.\nSmaller."})" "\n");
  offer(kPackage, key_.sign(kPackage), std::nullopt);
  EXPECT_EQ(run({"check", "--json"}), 0);
  EXPECT_EQ(out_, R"({"available":true,"version":"2.0.0","notes":null})" "\n");
  EXPECT_TRUE(err_.empty()) << err_;
}

// A 200 answer whose body is not JSON is a failed check: status 2, nothing on standard output, and
// the cause on standard error.
TEST_F(UpdateCliTest, ACheckThatFailsExitsTwo) {
  service_.serve(kCheckPath, {200, "<html>"});
  EXPECT_EQ(run({"check", "--json"}), 2);
  EXPECT_TRUE(out_.empty());
  EXPECT_NE(err_.find("not JSON"), std::string::npos) << err_;
}

// The package is saved under the URL's last segment, and its native path is printed. Once the
// service says 204, download prints "up to date" and still exits 0.
TEST_F(UpdateCliTest, DownloadPutsTheVerifiedPackageInTheFolder) {
  offer(kPackage, key_.sign(kPackage));
  EXPECT_EQ(run({"download", "--to", folder_.path().toStdString()}), 0) << err_;
  const QString saved = folder_.filePath("plenk-2.0.0");
  EXPECT_EQ(out_, QDir::toNativeSeparators(saved).toStdString() + "\n");
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), kPackage);

  service_.serve(kCheckPath, {204, {}});
  EXPECT_EQ(run({"download", "--to", folder_.path().toStdString()}), 0);
  EXPECT_EQ(out_, "up to date\n");
}

// Each refusal leaves the folder empty and standard output silent. The cases are a first byte
// changed after signing, a signature from an unknown key, a description with no signature field,
// and a server error. A target folder that does not exist is refused the same way.
TEST_F(UpdateCliTest, ARefusedDownloadWritesNothingAndExitsThree) {
  const testing::SigningKey other;
  QByteArray tampered = kPackage;
  tampered[0] = 'N';
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { offer(tampered, key_.sign(kPackage)); }, "does not match its signature"},
      {[&] { offer(kPackage, other.sign(kPackage)); }, "signed with another key"},
      {[&] {
         service_.serve(kCheckPath, {200, R"({"version":"2.0.0","url":")" +
                                               service_.address("/files/plenk-2.0.0").toUtf8() + R"("})"});
       },
       "no signature"},
      {[&] { service_.serve(kCheckPath, {500, {}}); }, "HTTP status 500"},
  };
  for (const auto& [prepare, expected] : cases) {
    prepare();
    EXPECT_EQ(run({"download", "--to", folder_.path().toStdString()}), kUpdateRefused) << expected;
    EXPECT_TRUE(out_.empty()) << out_;
    EXPECT_NE(err_.find(expected), std::string::npos) << err_;
    EXPECT_TRUE(leftInFolder().isEmpty()) << expected;
  }
  EXPECT_EQ(run({"download", "--to", folder_.filePath("missing").toStdString()}), kUpdateRefused);
}

// The three-argument `runUpdateCli` uses no test settings, so the service and key come only from
// these variables. The {{target}}, {{arch}} and {{current_version}} placeholders are filled from
// `builtInUpdateSettings`, which is why the served path is built from the same values. Version
// 999.0.0 makes the offer newer than the built-in version.
TEST_F(UpdateCliTest, TheEnvironmentChoosesTheServiceAndKey) {
  const std::string path = "/update/{{target}}/{{arch}}/{{current_version}}";
  qputenv(kUpdateEndpointVariable, service_.address(QString::fromStdString(path)).toUtf8());
  qputenv(kUpdatePublicKeyVariable, QByteArray::fromStdString(key_.publicKeySetting()));
  const UpdateSettings settings = builtInUpdateSettings();
  const QString filled = QStringLiteral("/update/%1/%2/%3")
                             .arg(QString::fromStdString(settings.target), QString::fromStdString(settings.arch),
                                  QString::fromStdString(settings.currentVersion));
  service_.serve(filled, {200, testing::releaseDescription("999.0.0", service_.address("/p").toStdString(),
                                                           key_.sign(kPackage))});
  service_.serve("/p", {200, kPackage});
  std::ostringstream out, err;
  const int status = runUpdateCli({"download", "--to", folder_.path().toStdString()}, out, err);
  // The variables are cleared before any assertion, so they never reach later tests.
  qunsetenv(kUpdateEndpointVariable);
  qunsetenv(kUpdatePublicKeyVariable);
  EXPECT_EQ(status, 0) << err.str();
  // The saved file is named "p", the last segment of the package URL.
  EXPECT_EQ(leftInFolder(), QStringList{"p"});
}

}  // namespace
}  // namespace plenk
