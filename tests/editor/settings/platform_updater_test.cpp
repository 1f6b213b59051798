// The update store with our real updater against a service on this machine:
// the silent check at start, an update installed over a scratch program
// file, a package kept for the user, and a refusal that leaves everything as
// it was.

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include "../../platform/update/UpdateTestSupport.h"
#include "../shell/WidgetsApp.h"
#include "editor/settings/PlatformUpdater.h"
#include "editor/settings/UpdateStore.h"

namespace plenk {
namespace {

using testing::kCheckPath;
using testing::ServedAnswer;

// The old program is a short marker that programBytes can tell apart from the new one after an
// install.
const QByteArray kOldProgram = "old Plenk";
// Ten bytes repeated 2000 times make a 20000-byte package, which differs from kOldProgram in both
// size and content.
const QByteArray kNewProgram = QByteArray("new Plenk\n").repeated(2000);

class PlatformUpdaterTest : public ::testing::Test {
 protected:
  // Each test starts with install/plenk holding kOldProgram, so there is an executable for the
  // updater to replace.
  PlatformUpdaterTest() {
    QDir(folder_.path()).mkpath("install");
    QFile program(programFile());
    program.open(QIODevice::WriteOnly);
    program.write(kOldProgram);
    program.close();
    // Owner-only read, write and execute; InstallsOverTheProgramFile later checks that the execute
    // bit survives the replacement.
    QFile::setPermissions(programFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QString programFile() const { return folder_.filePath("install/plenk"); }
  QString downloads() const { return folder_.filePath("downloads"); }
  QByteArray programBytes() const {
    QFile file(programFile());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }
  // Hidden files are listed too, so a dot-named leftover next to the program would also break the
  // comparisons.
  QStringList leftIn(const QString& dir) const {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  // The signature is passed separately from the package so a test can serve bytes that differ from
  // what was signed. The description points the package URL at /plenk on the same local service.
  void offer(const QByteArray& package, const QByteArray& signature) {
    service_.serve(kCheckPath, {200, testing::releaseDescription("2.0.0", service_.address("/plenk").toStdString(),
                                                                 signature, "Faster.")});
    service_.serve("/plenk", {200, package});
  }

  // Runs the event loop until the store leaves `busy`.
  void waitWhile(UpdateStatus busy) {
    QEventLoop loop;
    const auto connection = QObject::connect(&store_, &UpdateStore::changed, &loop, [&] {
      if (store_.state().status != busy) loop.quit();
    });
    // changed may already have fired before the loop exists, so the loop runs only while the store
    // is still busy; otherwise it would wait for a signal that never comes.
    if (store_.state().status == busy) loop.exec();
    QObject::disconnect(connection);
  }

  // Members are built in declaration order. The application comes first. settings_ needs service_
  // and key_. updater_ needs settings_ and folder_ through programFile().
  testing::WidgetsAppFirst app_;
  testing::SigningKey key_;
  testing::LocalUpdateService service_;
  QTemporaryDir folder_;
  UpdateSettings settings_ = testing::localSettings(service_, key_);
  PlatformUpdater updater_{settings_, programFile(), downloads()};
  // The confirmer always lets the restart go ahead at once.
  UpdateStore store_{updater_, [](std::function<void(bool)> mayGo) { mayGo(true); }};
};

TEST_F(PlatformUpdaterTest, ASilentCheckThatFailsShowsNothing) {
  const ServedAnswer failures[] = {{500, "down"}, {200, "not json"}, {200, {}, true, {}, /*silent=*/true}};
  for (const ServedAnswer& failure : failures) {
    // Each answer gets a fresh updater and store with a 200 ms check timeout, so a case that never
    // answers still ends quickly.
    settings_.checkTimeout = std::chrono::milliseconds(200);
    PlatformUpdater updater(settings_, programFile(), downloads());
    UpdateStore store(updater, [](std::function<void(bool)> mayGo) { mayGo(true); });
    service_.serve(kCheckPath, failure);
    store.check(/*silent=*/true);
    QEventLoop loop;
    QObject::connect(&store, &UpdateStore::changed, &loop, &QEventLoop::quit);
    // Quits on the first change, which for a silent check is its end.
    if (store.state().status == UpdateStatus::checking) loop.exec();
    EXPECT_EQ(store.state().status, UpdateStatus::idle) << failure.status;
    // A failure is never reported as "up to date" either.
    EXPECT_FALSE(store.state().upToDate);
  }
}

TEST_F(PlatformUpdaterTest, InstallsOverTheProgramFile) {
  offer(kNewProgram, key_.sign(kNewProgram));
  store_.check();
  waitWhile(UpdateStatus::checking);
  ASSERT_EQ(store_.state().status, UpdateStatus::available) << store_.state().error.value_or("");
  EXPECT_EQ(store_.state().notes, "Faster.");
  store_.install();
  waitWhile(UpdateStatus::downloading);
  ASSERT_EQ(store_.state().status, UpdateStatus::ready) << store_.state().error.value_or("");
  // An empty keptAt means the update replaced the program in place.
  EXPECT_FALSE(store_.state().keptAt);
  EXPECT_EQ(programBytes(), kNewProgram);
  EXPECT_TRUE(QFile::permissions(programFile()) & QFile::ExeOwner);
  // Nothing else, such as a temporary or backup file, is left beside the program.
  EXPECT_EQ(leftIn(folder_.filePath("install")), QStringList{"plenk"});
}

TEST_F(PlatformUpdaterTest, KeepsThePackageForTheUserWhenTheProgramIsNotTheirs) {
  // A program in a folder the user may not write; where the user may write
  // anywhere (root), a program the user cannot reach stands in for it.
  const QString installFolder = folder_.filePath("install");
  QFile::setPermissions(installFolder, QFile::ReadOwner | QFile::ExeOwner);
  const bool readOnly = !QFileInfo(installFolder).isWritable();
  const QString program = readOnly ? programFile() : folder_.filePath("elsewhere/plenk");
  PlatformUpdater updater(settings_, program, downloads());
  UpdateStore store(updater, [](std::function<void(bool)> mayGo) { mayGo(true); });
  offer(kNewProgram, key_.sign(kNewProgram));
  // A local copy of waitWhile is needed because the fixture's version watches store_, not this
  // store.
  const auto waitWhile = [&](UpdateStatus busy) {
    QEventLoop loop;
    QObject::connect(&store, &UpdateStore::changed, &loop, [&] {
      if (store.state().status != busy) loop.quit();
    });
    if (store.state().status == busy) loop.exec();
  };
  store.check();
  waitWhile(UpdateStatus::checking);
  store.install();
  waitWhile(UpdateStatus::downloading);
  // Write access comes back before the asserts, so a failing ASSERT still leaves a folder that
  // QTemporaryDir can remove.
  QFile::setPermissions(installFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  ASSERT_EQ(store.state().status, UpdateStatus::ready) << store.state().error.value_or("");
  // The kept package takes the program file's name inside the downloads folder.
  const QString kept = QDir(downloads()).filePath("plenk");
  EXPECT_EQ(store.state().keptAt, QDir::toNativeSeparators(kept).toStdString());
  // Both paths are single-quoted in the suggested command.
  EXPECT_EQ(store.state().installCommand, ("sudo install -m 755 '" + kept + "' '" + program + "'").toStdString());
  EXPECT_EQ(programBytes(), kOldProgram);
  EXPECT_EQ(leftIn(downloads()), QStringList{"plenk"});
}

TEST_F(PlatformUpdaterTest, ARefusedPackageChangesNothing) {
  QByteArray tampered = kNewProgram;
  // One byte is changed, but the original bytes are signed, so the served package no longer
  // matches its signature.
  tampered[3] = 'X';
  offer(tampered, key_.sign(kNewProgram));
  store_.check();
  waitWhile(UpdateStatus::checking);
  store_.install();
  waitWhile(UpdateStatus::downloading);
  EXPECT_EQ(store_.state().status, UpdateStatus::error);
  EXPECT_EQ(store_.state().error, "The update's package does not match its signature.");
  EXPECT_EQ(programBytes(), kOldProgram);
  // A refused package leaves no partial file beside the program.
  EXPECT_EQ(leftIn(folder_.filePath("install")), QStringList{"plenk"});
  // Nothing to restart into.
  store_.restart();
}

}  // namespace
}  // namespace plenk
