/*
 * Parses minisign public keys and signature files, and checks packages against them with
 * libsodium. Both parsers split the text into lines, Base64-decode the key or signature line, and
 * copy fixed byte ranges out of it: two algorithm bytes, the 8-byte key id at offset 2, then the
 * key or signature at offset 10. MinisignVerifier holds a BLAKE2b-512 state that add() feeds only
 * for the prehashed form. finish() checks the key id, then the package signature, then the trusted
 * comment's global signature, and it stops at the first failure with its message.
 */
#include "platform/update/Minisign.h"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace plenk {

namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
// Decoded line sizes: 2 algorithm bytes plus an 8-byte id plus a 32-byte key gives 42; with a
// 64-byte signature instead of the key it gives 74.
constexpr std::size_t kKeyLineBytes = 2 + 8 + 32;
constexpr std::size_t kSignatureLineBytes = 2 + 8 + 64;

bool sodiumReady() {
  // sodium_init runs once per process, and the static keeps its outcome for later calls; a
  // negative result means libsodium could not start.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Strips spaces, tabs, CR and LF from both ends only; white space inside the text stays.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

// The text's lines without their line ends ("\n" or "\r\n").
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    // A final newline adds no empty last line, because the remaining text is then empty and the
    // loop stops, so "a\nb\n" gives two lines; empty lines in the middle are kept.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

// substr clamps to the string's length, so when s is shorter than prefix the comparison is simply
// unequal.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

Result<MinisignPublicKey> keyFromLine(std::string_view line) {
  const Result<std::string> bytes = decodeSignatureBase64(trimmed(line));
  // Keys accept only the "Ed" algorithm bytes. A failed decode, a wrong length or other leading
  // bytes all give the same message.
  if (!bytes || bytes->size() != kKeyLineBytes || bytes->compare(0, 2, "Ed") != 0) {
    return Result<MinisignPublicKey>::fail("The update public key is not a minisign public key.");
  }
  MinisignPublicKey key;
  std::memcpy(key.keyId.data(), bytes->data() + 2, key.keyId.size());
  std::memcpy(key.key.data(), bytes->data() + 10, key.key.size());
  return key;
}

Result<MinisignPublicKey> keyFromText(std::string_view text) {
  const std::vector<std::string_view> all = lines(trimmed(text));
  // The trimmed text must be exactly two lines and the first must be an untrusted comment; that
  // comment's own text is never read.
  if (all.size() != 2 || !startsWith(all[0], kUntrustedPrefix)) {
    return Result<MinisignPublicKey>::fail("The update public key is not a minisign public key.");
  }
  return keyFromLine(all[1]);
}

Error malformed(std::string_view what) {
  return Error{"The update's signature is malformed: " + std::string(what) + "."};
}

}  // namespace

std::string keyIdText(const MinisignKeyId& id) {
  // minisign prints the id as a little-endian number, without leading zeros.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  // Walks the bytes from last to first. For example, an id whose first two bytes are 01 02 and
  // whose other bytes are zero gives "0000000000000201", which loses its leading zeros to become
  // "201".
  for (std::size_t i = id.size(); i-- > 0;) {
    text += kHex[id[i] >> 4];
    text += kHex[id[i] & 15];
  }
  const std::size_t first = text.find_first_not_of('0');
  return first == std::string::npos ? "0" : text.substr(first);
}

Result<std::string> decodeSignatureBase64(std::string_view text) {
  if (!sodiumReady()) return Result<std::string>::fail("The signature library could not start.");
  // Every 4 Base64 characters give at most 3 bytes, plus 3 spare. For example, the 56 characters
  // of a key line leave room for 45 bytes, and length then reports the 42 actually written.
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // No characters are ignored (nullptr), and end must reach the end of the text, so trailing junk
  // or inner white space is refused instead of being cut off.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                        nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return Result<std::string>::fail("not Base64");
  }
  bytes.resize(length);
  return bytes;
}

Result<MinisignPublicKey> parseMinisignPublicKey(std::string_view text) {
  text = trimmed(text);
  // The forms are tried in order: the two-line text itself, then Base64 that decodes to such text,
  // then the text taken as a lone key line.
  if (startsWith(text, kUntrustedPrefix)) return keyFromText(text);
  const Result<std::string> decoded = decodeSignatureBase64(text);
  if (!decoded) return Result<MinisignPublicKey>::fail("The update public key is not a minisign public key.");
  if (startsWith(*decoded, kUntrustedPrefix)) return keyFromText(*decoded);
  return keyFromLine(text);
}

Result<MinisignSignature> parseMinisignSignature(std::string_view text) {
  using R = Result<MinisignSignature>;
  // Refusing blank text first means lines() returns at least one line, so all[0] exists.
  if (trimmed(text).empty()) return R::fail("The update has no signature.");
  const std::vector<std::string_view> all = lines(text);
  if (!startsWith(all[0], kUntrustedPrefix)) return R(malformed("it does not start with a comment line"));
  if (all.size() < 4) return R(malformed("it is cut short"));
  // Lines after the fourth may only be blank, so a file may end with extra newlines.
  for (std::size_t i = 4; i < all.size(); ++i) {
    if (!trimmed(all[i]).empty()) return R(malformed("it has more than four lines"));
  }
  MinisignSignature signature;
  const Result<std::string> line = decodeSignatureBase64(trimmed(all[1]));
  if (!line) return R(malformed("its signature line is not Base64"));
  if (line->size() != kSignatureLineBytes) return R(malformed("its signature line has the wrong length"));
  // Any algorithm pair other than "ED" or "Ed" rejects the signature before the key id or the
  // comment is read.
  if (line->compare(0, 2, "ED") == 0) {
    signature.prehashed = true;
  } else if (line->compare(0, 2, "Ed") == 0) {
    signature.prehashed = false;
  } else {
    return R(malformed("its algorithm is unknown"));
  }
  std::memcpy(signature.keyId.data(), line->data() + 2, signature.keyId.size());
  std::memcpy(signature.signature.data(), line->data() + 10, signature.signature.size());
  if (!startsWith(all[2], kTrustedPrefix)) return R(malformed("its trusted comment is missing"));
  // The comment is kept exactly as it follows the prefix, without trimming, because the global
  // signature covers those bytes.
  signature.trustedComment = std::string(all[2].substr(kTrustedPrefix.size()));
  const Result<std::string> global = decodeSignatureBase64(trimmed(all[3]));
  if (!global || global->size() != signature.globalSignature.size()) {
    return R(malformed("its trusted comment's signature is not valid Base64 of 64 bytes"));
  }
  std::memcpy(signature.globalSignature.data(), global->data(), signature.globalSignature.size());
  return signature;
}

// Defined here so the header needs no libsodium include; the verifier owns it through hash_.
struct MinisignVerifier::HashState {
  crypto_generichash_state state;
};

MinisignVerifier::MinisignVerifier(const MinisignPublicKey& key, const MinisignSignature& signature)
    : key_(key), signature_(signature), hash_(std::make_unique<HashState>()) {
  sodiumReady();
  // The state is set up for every signature, though add() feeds it only in the prehashed form.
  crypto_generichash_init(&hash_->state, nullptr, 0, crypto_generichash_BYTES_MAX);
}

MinisignVerifier::~MinisignVerifier() = default;

Result<std::monostate> MinisignVerifier::checkKey() const {
  if (signature_.keyId != key_.keyId) {
    return Result<std::monostate>::fail("The update was signed with another key (" + keyIdText(signature_.keyId) +
                                        ", not " + keyIdText(key_.keyId) + ").");
  }
  return std::monostate{};
}

void MinisignVerifier::add(std::string_view bytes) {
  // In the legacy form nothing is kept here, and finish() reads the whole package instead.
  if (!signature_.prehashed) return;
  crypto_generichash_update(&hash_->state, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

Result<std::monostate> MinisignVerifier::finish(std::string_view wholePackage) {
  using R = Result<std::monostate>;
  if (!sodiumReady()) return R::fail("The signature library could not start.");
  // The key id is compared before any signature is checked, so a package signed with another key
  // gets the message that names both ids.
  if (R key = checkKey(); !key) return key;
  bool matches = false;
  if (signature_.prehashed) {
    unsigned char digest[crypto_generichash_BYTES_MAX];
    // The digest covers exactly the bytes given to add(), in their order.
    crypto_generichash_final(&hash_->state, digest, sizeof digest);
    matches = crypto_sign_verify_detached(signature_.signature.data(), digest, sizeof digest, key_.key.data()) == 0;
  } else {
    matches = crypto_sign_verify_detached(signature_.signature.data(),
                                          reinterpret_cast<const unsigned char*>(wholePackage.data()),
                                          wholePackage.size(), key_.key.data()) == 0;
  }
  if (!matches) return R::fail("The update's package does not match its signature.");
  // The global signature covers the 64 signature bytes followed by the trusted comment's text, so
  // that sequence is rebuilt here byte for byte.
  std::string signedComment(reinterpret_cast<const char*>(signature_.signature.data()), signature_.signature.size());
  signedComment += signature_.trustedComment;
  if (crypto_sign_verify_detached(signature_.globalSignature.data(),
                                  reinterpret_cast<const unsigned char*>(signedComment.data()), signedComment.size(),
                                  key_.key.data()) != 0) {
    return R::fail("The update's trusted comment does not match its signature.");
  }
  return std::monostate{};
}

Result<std::monostate> verifyMinisign(const MinisignPublicKey& key, const MinisignSignature& signature,
                                      std::string_view package) {
  MinisignVerifier verifier(key, signature);
  // finish() runs checkKey again; checking here first avoids hashing a package whose key id
  // already differs.
  if (auto checked = verifier.checkKey(); !checked) return checked;
  verifier.add(package);
  return verifier.finish(package);
}

}  // namespace plenk
