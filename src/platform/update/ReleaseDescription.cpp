/*
 * Reads the update service's JSON answer into a Release, refusing it at the first field that is
 * missing or wrong. The checks run in order: a JSON object, a semantic version, an allowed package
 * address, then a signature that is Base64 of a minisign signature file. Only after all of them
 * pass is the version compared with the running one, so a malformed answer is reported even when
 * it offers nothing newer.
 */
#include "platform/update/ReleaseDescription.h"

#include <QHostAddress>
#include <QUrl>

#include "platform/json/JsonReader.h"
#include "platform/update/SemanticVersion.h"

namespace plenk {

namespace {

using ReleaseResult = Result<std::optional<Release>>;

bool isLoopbackHost(const QString& host) {
  if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

}  // namespace

bool isAllowedUpdateAddress(std::string_view address) {
  // Strict parsing refuses addresses that tolerant parsing would repair, and an address without a
  // host is refused.
  const QUrl url(QString::fromUtf8(address.data(), qsizetype(address.size())), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

ReleaseResult readReleaseDescription(std::string_view body, std::string_view currentVersion) {
  const Result<Json> parsed = parseJson(body);
  if (!parsed) return ReleaseResult::fail("The update service's answer is not JSON: " + parsed.error());
  const Json& description = *parsed;
  if (!description.isObject()) return ReleaseResult::fail("The update service's answer is not a JSON object.");

  const Json& version = description["version"];
  const auto offered = parseSemanticVersion(version.stringOr(""));
  // Both must hold: the field is a string, and its text parses as a semantic version.
  if (!version.isString() || !offered) {
    return ReleaseResult::fail("The update service's answer has no valid version.");
  }
  const Json& url = description["url"];
  if (!url.isString() || url.asString().empty()) {
    return ReleaseResult::fail("The update service's answer has no package address (url).");
  }
  if (!isAllowedUpdateAddress(url.asString())) {
    return ReleaseResult::fail("The update's package address is not a secure (HTTPS) address.");
  }
  const Json& signature = description["signature"];
  if (!signature.isString() || signature.asString().empty()) {
    return ReleaseResult::fail("The update has no signature.");
  }
  // The field holds the whole signature file encoded once more in Base64, so it is decoded before
  // it is parsed.
  const Result<std::string> signatureText = decodeSignatureBase64(signature.asString());
  if (!signatureText) return ReleaseResult::fail("The update's signature is malformed: it is not Base64.");
  Result<MinisignSignature> read = parseMinisignSignature(*signatureText);
  if (!read) return ReleaseResult::fail(read.error());

  // A version that is not newer is no update, whatever else it says.
  const auto running = parseSemanticVersion(currentVersion);
  // Equal or older versions give an empty optional rather than an error. When the running version
  // does not parse, no comparison is made and the offer is taken as an update.
  if (running && !(*offered > *running)) return std::optional<Release>();

  Release release;
  // The release keeps the version's text as sent, not the parsed form.
  release.version = version.asString();
  // Notes are optional, and a notes field that is not a string is ignored rather than refused.
  if (const Json& notes = description["notes"]; notes.isString()) release.notes = notes.asString();
  release.url = url.asString();
  release.signature = std::move(read).value();
  return std::optional<Release>(std::move(release));
}

}  // namespace plenk
