// The update client against a service on this machine: what a check finds,
// what a download puts in place, and every refusal, which leaves nothing
// behind.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "UpdateTestSupport.h"
#include "platform/update/UpdateClient.h"

namespace plenk {
namespace {

using testing::kCheckPath;
using testing::LocalUpdateService;
using testing::ServedAnswer;
using testing::SigningKey;

using Found = Result<std::optional<Release>>;
using Saved = Result<QString>;

// "new Plenk\n" is 10 bytes, so the package is 30,000 bytes. That is well over the 1,000-byte
// limit set by the refusal cases.
const QByteArray kPackage = QByteArray("new Plenk\n").repeated(3000);

// Members are built in declaration order, so app_ creates the application before key_ and
// service_. SetUp runs only after all members exist.
class UpdateClientTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ensureCoreApp(); }

  UpdateSettings settings() const { return testing::localSettings(service_, key_); }

  // A new client is made for each call. waitForAnswer returns once the client has passed its
  // answer to done.
  Found check(const UpdateSettings& s) {
    UpdateClient client(s);
    return waitForAnswer<Found>([&](auto done) { client.check(done); });
  }
  Found check() { return check(settings()); }

  // Offers 2.0.0 with the package at /package, signed by signer.
  void offer(const QByteArray& package, const SigningKey& signer, ServedAnswer served = {}, bool legacy = false) {
    // The description offers 2.0.0 with notes "Faster." and a package address on the same local
    // service.
    service_.serve(kCheckPath, {200, testing::releaseDescription("2.0.0", service_.address("/package").toStdString(),
                                                                 signer.sign(package, legacy), "Faster.")});
    // The body is always set to the package, so callers give only status, length announcement,
    // redirect or stall options.
    served.body = package;
    service_.serve("/package", served);
  }

  struct Download {
    // The failure "not run" starts the record off, so any path that never reaches the download
    // still reports a failure.
    Saved saved = Saved::fail("not run");
    std::vector<std::string> events;
    std::int64_t received = 0;
  };
  Download download(const UpdateSettings& s, const QString& destination) {
    UpdateClient client(s);
    const Found found = waitForAnswer<Found>([&](auto done) { client.check(done); });
    Download d;
    // A failed check, or a check that finds nothing newer, ends here without requesting /package.
    // The failed check's own message is kept.
    if (!found || !found->has_value()) {
      d.saved = Saved::fail(found ? "no update" : found.error());
      return d;
    }
    DownloadEvents events;
    // started records the announced length when there is one. progress sums chunk sizes, and
    // finished is recorded last. All three write into d by reference while d is alive.
    events.started = [&](std::optional<std::int64_t> length) {
      d.events.push_back(length ? "started " + std::to_string(*length) : "started");
    };
    events.progress = [&](std::int64_t chunk) { d.received += chunk; };
    events.finished = [&] { d.events.push_back("finished"); };
    // found holds a Result wrapping an optional, so two dereferences reach the Release.
    d.saved = waitForAnswer<Saved>([&](auto done) { client.download(**found, destination, events, done); });
    return d;
  }
  Download download(const QString& destination) { return download(settings(), destination); }

  QStringList leftInFolder() const {
    // Hidden files are listed too, so a dot-named partial file left by the client would show up.
    return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  QString target() const { return folder_.filePath("plenk"); }

  testing::CoreAppFirst app_;
  SigningKey key_;
  LocalUpdateService service_;
  QTemporaryDir folder_;
};

TEST_F(UpdateClientTest, FindsWhatIsNewer) {
  offer(kPackage, key_);
  const Found found = check();
  ASSERT_TRUE(found) << found.error();
  ASSERT_TRUE(found->has_value());
  EXPECT_EQ((*found)->version, "2.0.0");
  EXPECT_EQ((*found)->notes, "Faster.");
  // The placeholders were filled in.
  EXPECT_EQ(service_.requested(), std::vector<QString>{kCheckPath});
}

TEST_F(UpdateClientTest, NothingNewerIsNoUpdate) {
  const QByteArray signature = key_.sign(kPackage);
  const std::string url = service_.address("/package").toStdString();
  // The installed version is 1.0.0. A 204 with no body, an older version, the same version, and
  // 1.0.0-rc.1 (which is below 1.0.0) all count as nothing newer rather than as errors.
  const std::pair<const char*, ServedAnswer> cases[] = {
      {"204", {204, {}}},
      {"older", {200, testing::releaseDescription("0.9.0", url, signature)}},
      {"equal", {200, testing::releaseDescription("1.0.0", url, signature)}},
      {"pre-release of the same", {200, testing::releaseDescription("1.0.0-rc.1", url, signature)}},
  };
  for (const auto& [name, answer] : cases) {
    service_.serve(kCheckPath, answer);
    const Found found = check();
    ASSERT_TRUE(found) << name << ": " << found.error();
    EXPECT_FALSE(found->has_value()) << name;
  }
}

TEST_F(UpdateClientTest, RefusesUnusableDescriptions) {
  const std::string signature = key_.sign(kPackage).toBase64().toStdString();
  const std::string url = service_.address("/package").toStdString();
  const auto json = [](const std::string& text) { return ServedAnswer{200, QByteArray::fromStdString(text)}; };
  // Each answer must fail the check with the given substring. The package address in one case is
  // remote plain HTTP, so it is refused while checking, before any download.
  const std::pair<ServedAnswer, const char*> cases[] = {
      {json("<html>busy</html>"), "not JSON"},
      {json("[1, 2]"), "not a JSON object"},
      {json(R"({"version":"2.0.0","signature":")" + signature + R"("})"), "no package address"},
      {json(R"({"version":"2.0.0","url":")" + url + R"("})"), "no signature"},
      {json(R"({"version":"2.0.0","url":")" + url + R"(","signature":""})"), "no signature"},
      {json(R"({"version":"two","url":")" + url + R"(","signature":")" + signature + R"("})"), "no valid version"},
      {json(R"({"version":2,"url":")" + url + R"(","signature":")" + signature + R"("})"), "no valid version"},
      {json(R"({"version":"2.0.0","url":")" + url + R"(","signature":"@@@"})"), "malformed"},
      {json(R"({"version":"2.0.0","url":")" + url + R"(","signature":"dW50cnVzdGVkIGNvbW1lbnQ6IHgK"})"),
       "cut short"},
      {json(R"({"version":"2.0.0","url":"http://example.com/p","signature":")" + signature + R"("})"),
       "not a secure"},
      {ServedAnswer{500, "oops"}, "HTTP status 500"},
  };
  for (const auto& [answer, expected] : cases) {
    service_.serve(kCheckPath, answer);
    const Found found = check();
    ASSERT_FALSE(found) << expected;
    EXPECT_NE(found.error().find(expected), std::string::npos) << found.error();
  }
}

TEST_F(UpdateClientTest, RefusesInsecureAddressesAndRedirects) {
  UpdateSettings plain = settings();
  // A remote plain-HTTP endpoint is refused; the expected substring matches the one for insecure
  // package addresses.
  plain.endpoint = "http://updates.example.com/update/{{target}}";
  const Found insecure = check(plain);
  ASSERT_FALSE(insecure);
  EXPECT_NE(insecure.error().find("not a secure"), std::string::npos) << insecure.error();

  // A 302 from the local service pointing at a remote plain-HTTP address.
  service_.serve(kCheckPath, {302, {}, true, "http://updates.example.com/elsewhere"});
  const Found redirected = check();
  ASSERT_FALSE(redirected);
  EXPECT_NE(redirected.error().find("redirected to an address that is not secure"), std::string::npos)
      << redirected.error();

  // A redirect on this machine is followed.
  offer(kPackage, key_);
  // The redirect target is a loopback http address. UpdateAddresses accepts that, so this redirect
  // is followed.
  service_.serve("/moved", {302, {}, true, service_.address(kCheckPath).toUtf8()});
  UpdateSettings moved = settings();
  moved.endpoint = service_.address("/moved").toStdString();
  const Found followed = check(moved);
  ASSERT_TRUE(followed) << followed.error();
  EXPECT_TRUE(followed->has_value());
}

TEST_F(UpdateClientTest, GivesUpOnASilentService) {
  // The service is told to stay silent. With a 200 ms limit, the error states the limit in
  // milliseconds.
  service_.serve(kCheckPath, {200, {}, true, {}, /*silent=*/true});
  UpdateSettings s = settings();
  s.checkTimeout = std::chrono::milliseconds(200);
  const Found found = check(s);
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error(), "The update service did not answer within 200 milliseconds.");
}

TEST_F(UpdateClientTest, DownloadsAndPutsInPlace) {
  // Four runs: with or without an announced length, and with a hashed or legacy signature. Without
  // a length, started carries no number.
  for (const bool announced : {true, false}) {
    for (const bool legacy : {false, true}) {
      ServedAnswer served;
      served.announceLength = announced;
      offer(kPackage, key_, served, legacy);
      const Download d = download(target());
      ASSERT_TRUE(d.saved) << d.saved.error();
      EXPECT_EQ(*d.saved, target());
      const std::vector<std::string> expected{
          announced ? "started " + std::to_string(kPackage.size()) : std::string("started"), "finished"};
      EXPECT_EQ(d.events, expected);
      // Progress chunks must add up to the whole 30,000 bytes whether or not the length was
      // announced.
      EXPECT_EQ(d.received, kPackage.size());
      QFile file(target());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), kPackage);
      // Only the target may remain, and it is removed at the end so the next run starts from an
      // empty folder.
      EXPECT_EQ(leftInFolder(), QStringList{"plenk"}) << "announced " << announced << " legacy " << legacy;
      QFile::remove(target());
    }
  }
}

TEST_F(UpdateClientTest, AReplacedFileKeepsItsPermissions) {
  QFile old(target());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old Plenk");
  old.close();
  // Owner read, write and execute plus group read and execute. Afterwards only the owner's execute
  // bit is checked.
  const auto runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
  ASSERT_TRUE(QFile::setPermissions(target(), runnable));
  offer(kPackage, key_);
  const Download d = download(target());
  ASSERT_TRUE(d.saved) << d.saved.error();
  QFile file(target());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), kPackage);
  EXPECT_TRUE(QFile::permissions(target()) & QFile::ExeOwner);
}

TEST_F(UpdateClientTest, RefusedDownloadsLeaveNothingBehind) {
  const SigningKey other;
  QByteArray tampered = kPackage;
  tampered[10] = '!';
  const QString url = service_.address("/package");

  struct Case {
    const char* name;
    std::function<void(UpdateSettings&)> prepare;
    const char* expected;
    bool packageAsked = true;
  };
  // packageAsked tells whether /package must appear among this case's requests. With another key,
  // the check itself fails, so the download is never started.
  const Case cases[] = {
      {"tampered",
       [&](UpdateSettings&) {
         service_.serve(kCheckPath,
                        {200, testing::releaseDescription("2.0.0", url.toStdString(), key_.sign(kPackage))});
         // The signature covers kPackage but the served bytes differ at index 10. The mismatch can
         // only show after the download, so /package is requested.
         service_.serve("/package", {200, tampered});
       },
       "does not match its signature"},
      {"another key", [&](UpdateSettings&) { offer(kPackage, other); }, "signed with another key", false},
      {"larger than allowed",
       [&](UpdateSettings& s) {
         offer(kPackage, key_);
         // 1,000 bytes is far below the 30,000-byte package, whether or not the service announces
         // its length.
         s.maxPackageBytes = 1000;
       },
       "too large"},
      {"larger than allowed, unannounced",
       [&](UpdateSettings& s) {
         ServedAnswer served;
         served.announceLength = false;
         offer(kPackage, key_, served);
         s.maxPackageBytes = 1000;
       },
       "too large"},
      {"stalled",
       [&](UpdateSettings& s) {
         ServedAnswer served;
         // The service stops sending after stallAfter. With stallTimeout at 200 ms, the client
         // must give up and report the quiet time.
         served.stallAfter = 100;
         offer(kPackage, key_, served);
         s.stallTimeout = std::chrono::milliseconds(200);
       },
       "received nothing for 200 milliseconds"},
      {"redirected to plain HTTP elsewhere",
       [&](UpdateSettings&) {
         // Here the package address, not the check, redirects to remote plain HTTP.
         offer(kPackage, key_, {302, {}, true, "http://downloads.example.com/plenk"});
       },
       "redirected to an address that is not secure"},
      {"missing", [&](UpdateSettings&) { offer(kPackage, key_, {404, {}}); }, "HTTP status 404"},
  };
  for (const Case& c : cases) {
    UpdateSettings s = settings();
    c.prepare(s);
    // Remembers how many requests came before, so the search for /package looks only at this
    // case's requests.
    const std::size_t before = service_.requested().size();
    const Download d = download(s, target());
    ASSERT_FALSE(d.saved) << c.name;
    EXPECT_NE(d.saved.error().find(c.expected), std::string::npos) << c.name << ": " << d.saved.error();
    // Even after a partial or refused download, the folder must hold no file at all.
    EXPECT_TRUE(leftInFolder().isEmpty()) << c.name << ": " << leftInFolder().join(", ").toStdString();
    const bool asked = std::find(service_.requested().begin() + std::ptrdiff_t(before), service_.requested().end(),
                                 QStringLiteral("/package")) != service_.requested().end();
    EXPECT_EQ(asked, c.packageAsked) << c.name;
  }
}

TEST(UpdateAddresses, OnlyHttpsOrThisMachine) {
  const std::pair<const char*, bool> cases[] = {
      {"https://updates.example.com/x", true}, {"HTTPS://updates.example.com/x", true},
      {"http://127.0.0.1:8080/x", true},       {"http://localhost/x", true},
      {"http://[::1]:99/x", true},             {"http://updates.example.com/x", false},
      {"http://127.0.0.1.example.com/x", false}, {"ftp://127.0.0.1/x", false},
      {"file:///etc/passwd", false},           {"not an address", false},
      {"", false},
  };
  for (const auto& [address, allowed] : cases) EXPECT_EQ(isAllowedUpdateAddress(address), allowed) << address;
}

}  // namespace
}  // namespace plenk
