#pragma once
// What the update service answers with 200: a JSON object with the offered
// `version`, its `notes` (may be missing), the package's `url` and
// `signature`, the package's minisign signature file in Base64.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.h"
#include "platform/update/Minisign.h"

namespace plenk {

struct Release {
  std::string version;
  std::optional<std::string> notes;
  std::string url;
  MinisignSignature signature;
};

// The release offered, nothing when it is not newer than currentVersion, or
// why the description cannot be used. The signature is read here, so an
// update whose signature is broken is never offered.
Result<std::optional<Release>> readReleaseDescription(std::string_view body, std::string_view currentVersion);

// Whether the updater may fetch from an address: HTTPS anywhere, plain HTTP
// only on this machine (tests and local services).
bool isAllowedUpdateAddress(std::string_view address);

}  // namespace plenk
