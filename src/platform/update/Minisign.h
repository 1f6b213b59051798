#pragma once
// Checking minisign signatures.
//
// A public key is two lines of text: an untrusted comment and the key line,
// the Base64 of "Ed", an 8-byte key id and the 32-byte Ed25519 key. The
// updater's setting holds that whole text once more in Base64.
//
// A signature file is four lines: an untrusted comment; the Base64 of the
// algorithm ("ED" for the default form, which signs the BLAKE2b-512 hash of
// the file, "Ed" for the legacy form, which signs the file itself), the key
// id and the 64-byte signature; "trusted comment: " and its text; and the
// Base64 of a second signature over the first signature followed by the
// trusted comment's text.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/base/Result.h"

namespace plenk {

using MinisignKeyId = std::array<std::uint8_t, 8>;

struct MinisignPublicKey {
  MinisignKeyId keyId{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = true;
  MinisignKeyId keyId{};
  std::array<std::uint8_t, 64> signature{};
  std::string trustedComment;
  std::array<std::uint8_t, 64> globalSignature{};
};

// The key id as minisign prints it: upper-case hexadecimal, no leading zeros.
std::string keyIdText(const MinisignKeyId& id);

// Accepts the setting's form (Base64 of the two-line text), the two-line
// text itself, or the key line alone.
Result<MinisignPublicKey> parseMinisignPublicKey(std::string_view text);

// The signature file's text.
Result<MinisignSignature> parseMinisignSignature(std::string_view text);

// Standard Base64 (padding required, no white space inside); nothing when
// the text is not that.
Result<std::string> decodeSignatureBase64(std::string_view text);

// Checks a package as it streams by: add() its bytes in order, then
// finish(). The legacy form signs the whole file rather than its hash, so
// for it finish() needs the whole package once more (needsWholePackage()).
class MinisignVerifier {
 public:
  MinisignVerifier(const MinisignPublicKey& key, const MinisignSignature& signature);
  ~MinisignVerifier();
  MinisignVerifier(const MinisignVerifier&) = delete;
  MinisignVerifier& operator=(const MinisignVerifier&) = delete;

  // Refused at once when the signature was made with another key.
  Result<std::monostate> checkKey() const;
  void add(std::string_view bytes);
  bool needsWholePackage() const { return !signature_.prehashed; }
  // wholePackage is read only for the legacy form.
  Result<std::monostate> finish(std::string_view wholePackage = {});

 private:
  struct HashState;
  MinisignPublicKey key_;
  MinisignSignature signature_;
  std::unique_ptr<HashState> hash_;
};

// The whole check of a package held in memory.
Result<std::monostate> verifyMinisign(const MinisignPublicKey& key, const MinisignSignature& signature,
                                      std::string_view package);

}  // namespace plenk
