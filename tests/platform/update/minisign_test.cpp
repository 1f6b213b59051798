// Signatures made by the minisign tool itself, in both of its forms, checked
// by our reader; and everything that must not pass.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "SigningKey.h"
#include "platform/update/Minisign.h"

namespace plenk {
namespace {

using testing::SigningKey;

// Each copy of the line is 26 bytes, so the package is 13,000 bytes. That is enough for the
// streaming test to split it into many 777-byte pieces.
const QByteArray kPackage = QByteArray("Plenk 2.0.0 package bytes\n").repeated(500);

// Reads the key from its Base64 setting form. A parse failure is recorded as a test failure, but
// an empty key is still returned so the caller continues and fails its own check instead of
// reading an empty Result.
MinisignPublicKey keyOf(const SigningKey& key) {
  const auto parsed = parseMinisignPublicKey(key.publicKeySetting());
  EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error());
  return parsed ? *parsed : MinisignPublicKey{};
}

// Parse errors come back as a failed Result carrying the parser's own message. Callers can
// therefore match messages from either stage through one function.
Result<std::monostate> verify(const SigningKey& key, const QByteArray& signature, const QByteArray& package) {
  const auto read = parseMinisignSignature(signature.toStdString());
  if (!read) return Result<std::monostate>::fail(read.error());
  return verifyMinisign(keyOf(key), *read, package.toStdString());
}

TEST(Minisign, ReadsTheKeyInEachForm) {
  const SigningKey key;
  const std::string setting = key.publicKeySetting();
  const auto fromSetting = parseMinisignPublicKey(setting);
  const auto fromText = parseMinisignPublicKey(key.publicKeyText().toStdString());
  const auto fromLine = parseMinisignPublicKey(key.publicKeyText().split('\n')[1].toStdString());
  ASSERT_TRUE(fromSetting && fromText && fromLine);
  EXPECT_EQ(fromSetting->key, fromText->key);
  EXPECT_EQ(fromSetting->key, fromLine->key);
  // The comment line names the key id as minisign prints it.
  EXPECT_TRUE(key.publicKeyText().contains(QByteArray::fromStdString(keyIdText(fromSetting->keyId))));

  // The empty string, plain text and two Base64 strings must all be refused. Only the refusal is
  // checked, not its message.
  for (const char* bad : {"", "not a key", "dW50cnVzdGVkIGNvbW1lbnQ6", "RWQAAAAAAAAAAA=="}) {
    EXPECT_FALSE(parseMinisignPublicKey(bad)) << bad;
  }
}

TEST(Minisign, AcceptsBothFormsMinisignWrites) {
  const SigningKey key;
  // Without -l, minisign signs a hash of the file; with -l (legacy), it signs the file itself. The
  // parser's prehashed flag must mirror that choice.
  for (const bool legacy : {false, true}) {
    const QByteArray signature = key.sign(kPackage, legacy);
    const auto read = parseMinisignSignature(signature.toStdString());
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->prehashed, !legacy);
    const auto checked = verify(key, signature, kPackage);
    EXPECT_TRUE(checked) << (legacy ? "legacy: " : "hashed: ") << (checked ? "" : checked.error());
  }
}

TEST(Minisign, StreamedPiecesGiveTheSameAnswer) {
  const SigningKey key;
  const auto signature = parseMinisignSignature(key.sign(kPackage).toStdString());
  ASSERT_TRUE(signature);
  MinisignVerifier verifier(keyOf(key), *signature);
  const std::string bytes = kPackage.toStdString();
  // 13,000 bytes in steps of 777 give 16 full pieces and a last piece of 568 bytes. This shows
  // that piece boundaries do not change the verdict.
  for (std::size_t at = 0; at < bytes.size(); at += 777) verifier.add(std::string_view(bytes).substr(at, 777));
  // The verdict comes only from finish, after every piece has been added.
  EXPECT_TRUE(verifier.finish());
}

TEST(Minisign, RefusesWhatDoesNotHold) {
  const SigningKey key;
  const SigningKey other;
  for (const bool legacy : {false, true}) {
    const QByteArray signature = key.sign(kPackage, legacy);
    QByteArray tampered = kPackage;
    // One byte inside the package changes, while the signature stays the one made over the
    // original bytes.
    tampered[100] = 'X';
    const auto changedPackage = verify(key, signature, tampered);
    ASSERT_FALSE(changedPackage);
    EXPECT_EQ(changedPackage.error(), "The update's package does not match its signature.");

    // A second key pair made by minisign, given the first key's signature. Only part of the
    // message is fixed here, so it is found by substring.
    const auto otherKey = verify(other, signature, kPackage);
    ASSERT_FALSE(otherKey);
    EXPECT_NE(otherKey.error().find("signed with another key"), std::string::npos) << otherKey.error();

    // The trusted comment is signed too: changing it is caught.
    QByteArray comment = signature;
    // Appends a character to the trusted comment passed with -t in SigningKey::sign. The package
    // and the signature line stay untouched, so only the check covering the comment can fail.
    comment.replace("plenk test release", "plenk test release!");
    const auto changedComment = verify(key, comment, kPackage);
    ASSERT_FALSE(changedComment);
    EXPECT_EQ(changedComment.error(), "The update's trusted comment does not match its signature.");
  }
}

TEST(Minisign, RefusesMalformedSignatures) {
  const SigningKey key;
  const QByteArray good = key.sign(kPackage);
  // A minisign signature file has four lines: untrusted comment, Base64 signature, trusted comment
  // and global signature. The trailing newline adds an empty fifth element.
  const QList<QByteArray> lines = good.split('\n');
  // Decodes the signature line, changes its second byte (part of the two-byte algorithm tag), and
  // re-encodes it. The file stays well-formed apart from the algorithm.
  const QByteArray wrongAlgorithm = [&] {
    QByteArray line = QByteArray::fromBase64(lines[1]);
    line[1] = 'X';
    return lines[0] + "\n" + line.toBase64() + "\n" + lines[2] + "\n" + lines[3] + "\n";
  }();
  // Each case pairs a broken file with a substring its error must contain. "No comment line" puts
  // the signature line where the untrusted comment belongs.
  const struct {
    const char* name;
    QByteArray text;
    const char* expected;
  } cases[] = {
      {"empty", "", "The update has no signature."},
      {"only the first line", lines[0] + "\n", "cut short"},
      {"cut after the trusted comment", lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n", "cut short"},
      {"half a signature line", lines[0] + "\n" + lines[1].left(40) + "\n" + lines[2] + "\n" + lines[3],
       "signature line"},
      {"no comment line", lines[1] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3], "comment line"},
      {"garbage", "untrusted comment: x\n!!!\ntrusted comment: y\n!!!\n", "not Base64"},
      {"unknown algorithm", wrongAlgorithm, "algorithm"},
      {"no trusted comment", lines[0] + "\n" + lines[1] + "\n" + "comment: y\n" + lines[3], "trusted comment"},
  };
  // Every case must be refused by the parser itself, before any key or package is involved.
  for (const auto& c : cases) {
    const auto read = parseMinisignSignature(c.text.toStdString());
    ASSERT_FALSE(read) << c.name;
    EXPECT_NE(read.error().find(c.expected), std::string::npos) << c.name << ": " << read.error();
  }
  // Windows line ends are still the same signature.
  QByteArray crlf = good;
  // Each newline becomes CR LF. Verification must still succeed, so the parser has to drop the
  // carriage returns before decoding.
  crlf.replace("\n", "\r\n");
  EXPECT_TRUE(verify(key, crlf, kPackage));
}

}  // namespace
}  // namespace plenk
