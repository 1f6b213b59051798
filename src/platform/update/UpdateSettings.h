#pragma once
// Where updates come from and what they must be signed with. The built-in
// values are below; packagers and tests replace them with the environment
// variables PLENK_UPDATE_ENDPOINT and PLENK_UPDATE_PUBKEY.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace plenk {

inline constexpr const char* kUpdateEndpointVariable = "PLENK_UPDATE_ENDPOINT";
inline constexpr const char* kUpdatePublicKeyVariable = "PLENK_UPDATE_PUBKEY";

struct UpdateSettings {
  // An address with the placeholders {{target}}, {{arch}} and {{current_version}}.
  std::string endpoint;
  // A minisign public key: Base64 of its two-line text.
  std::string publicKey;
  // The running program's version, filled into the endpoint and compared
  // with the one offered.
  std::string currentVersion;
  std::string target;  // "linux" or "windows"
  std::string arch;    // "x86_64" or "aarch64"
  // How long the service may take to answer a check, and how long a
  // download may go without receiving anything.
  std::chrono::milliseconds checkTimeout{30000};
  std::chrono::milliseconds stallTimeout{30000};
  // The largest package accepted, whatever the service announces.
  std::int64_t maxPackageBytes = std::int64_t(512) * 1024 * 1024;
  // The largest release description read.
  std::int64_t maxDescriptionBytes = std::int64_t(1) * 1024 * 1024;
};

// The program's version, as the build gives it.
std::string_view programVersion();

// The built-in settings for this build and platform.
UpdateSettings builtInUpdateSettings();
// The built-in settings with the environment's overrides applied.
UpdateSettings updateSettingsFromEnvironment();

// The endpoint with its placeholders filled in.
std::string fillEndpoint(const UpdateSettings& settings);

}  // namespace plenk
