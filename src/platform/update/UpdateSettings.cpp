/*
 * Builds the update settings: built-in values for the endpoint and the public key, the platform
 * chosen by compile-time macros, and the program's version from the build. Two environment
 * variables can replace the endpoint and the key. fillEndpoint then puts target, arch and version
 * into the endpoint's placeholders, in that order.
 */
#include "platform/update/UpdateSettings.h"

#include <QByteArray>
#include <QtGlobal>

namespace plenk {

namespace {

// The maker's update service and the public half of its signing key. The
// key's id is 4D4B43EEC7F0D6C8; whoever publishes updates holds the secret half.
constexpr const char* kBuiltInEndpoint = "https://updates.plenk.app/update/{{target}}/{{arch}}/{{current_version}}";
// Kept as Base64 of the key's text, the form UpdateSettings::publicKey expects.
constexpr const char* kBuiltInPublicKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgNEQ0QjQzRUVDN0YwRDZDOApSV1RJMXZESDdrTkxUYnZiZi93SjAxRzN6Q2QzWW5MV1RNOTZOa3IrNWJFaXRZZnhMQlF6VjBOOQo=";

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains its own placeholder
  // is not replaced again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

std::string_view programVersion() { return PLENK_PROGRAM_VERSION; }

UpdateSettings builtInUpdateSettings() {
  UpdateSettings settings;
  settings.endpoint = kBuiltInEndpoint;
  settings.publicKey = kBuiltInPublicKey;
  settings.currentVersion = std::string(programVersion());
#ifdef Q_OS_WIN
  // Any build that is not Windows reports "linux", and any processor that is not 64-bit ARM
  // reports "x86_64".
  settings.target = "windows";
#else
  settings.target = "linux";
#endif
#if defined(Q_PROCESSOR_ARM_64)
  settings.arch = "aarch64";
#else
  settings.arch = "x86_64";
#endif
  return settings;
}

UpdateSettings updateSettingsFromEnvironment() {
  UpdateSettings settings = builtInUpdateSettings();
  // A variable that is set but empty counts as unset, so the built-in value is kept.
  if (const QByteArray endpoint = qgetenv(kUpdateEndpointVariable); !endpoint.isEmpty()) {
    settings.endpoint = endpoint.toStdString();
  }
  if (const QByteArray key = qgetenv(kUpdatePublicKeyVariable); !key.isEmpty()) settings.publicKey = key.toStdString();
  return settings;
}

std::string fillEndpoint(const UpdateSettings& settings) {
  std::string address = replaceAll(settings.endpoint, "{{target}}", settings.target);
  address = replaceAll(std::move(address), "{{arch}}", settings.arch);
  // The version is filled in last, so a placeholder that appears inside the target or arch text
  // would still be replaced.
  return replaceAll(std::move(address), "{{current_version}}", settings.currentVersion);
}

}  // namespace plenk
