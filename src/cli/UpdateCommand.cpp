/*
 * Implements plenk-cli update. runUpdateCli handles help, accepts only check or download as the
 * first word, makes sure a Qt event loop exists, then hands the remaining words and a single
 * UpdateClient to runCheck or runDownload. Both block on the client's asynchronous answers through
 * waitForAnswer. Text from the service and from arguments passes through terminalSafe before
 * printing, except the JSON answer, which its writer escapes.
 */
#include "cli/UpdateCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

#include "cli/CliCommands.h"
#include "cli/TerminalText.h"
#include "platform/json/JsonWriter.h"
#include "platform/update/PackageInstall.h"
#include "platform/update/UpdateClient.h"
#include "platform/update/WaitForAnswer.h"

namespace plenk {

namespace {

constexpr const char* kUsage =
    "usage: plenk-cli update check [--json]\n"
    "       plenk-cli update download --to DIR\n"
    "Asks the update service for a newer Plenk; download puts its verified package into DIR.\n"
    "The service and its public key come from PLENK_UPDATE_ENDPOINT and PLENK_UPDATE_PUBKEY when set.\n";

// The network runs on an event loop; a command line has none of its own.
void ensureEventLoop() {
  // An application that already exists is reused. Otherwise one is made once and kept for the
  // process, with static argc and argv because QCoreApplication holds on to them.
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "plenk-cli";
  static char* argv[] = {name, nullptr};
  static auto* app = new QCoreApplication(argc, argv);
  (void)app;
}

// Multi-line text from the service, each line made safe for a terminal.
void printLines(std::string_view text, std::ostream& out) {
  // Splits on LF and drops a trailing CR, so CRLF notes print as plain lines. Blank lines inside
  // are kept, but a final newline adds no empty line: for "a\n" the loop prints "a" and stops on
  // the empty rest.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out << terminalSafe(line) << "\n";
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

using Found = Result<std::optional<Release>>;

int runCheck(const std::vector<std::string>& args, UpdateClient& client, std::ostream& out, std::ostream& err) {
  // Only --json is known; any other option or any positional word is a usage error.
  const PlainArguments words = splitArguments(args, {"--json"});
  if (words.unknown || !words.files.empty()) {
    err << (words.unknown ? "Unknown option: " + terminalSafe(*words.unknown) : std::string("Unexpected argument: ") +
                                                                                     terminalSafe(words.files.front()))
        << "\n"
        << kUsage;
    return kUsageError;
  }
  // A failed check exits 2, the same code as a usage error, while download reports the same
  // failure with kUpdateRefused.
  const Found found = waitForAnswer<Found>([&](auto done) { client.check(done); });
  if (!found) {
    err << terminalSafe(found.error()) << "\n";
    return 2;
  }
  const std::optional<Release>& release = *found;
  if (words.has("--json")) {
    // A missing release or notes becomes JSON null rather than an absent key, so the object always
    // carries all three keys.
    const Json answer = Json::object({
        {"available", release.has_value()},
        {"version", release ? Json(release->version) : Json()},
        {"notes", release && release->notes ? Json(*release->notes) : Json()},
    });
    out << writeJson(answer, JsonStyle::Compact) << "\n";
    return 0;
  }
  if (!release) {
    out << "up to date\n";
    return 0;
  }
  out << "update " << terminalSafe(release->version) << " available\n";
  if (release->notes) printLines(*release->notes, out);
  return 0;
}

int runDownload(const std::vector<std::string>& args, UpdateClient& client, std::ostream& out, std::ostream& err) {
  std::optional<std::string> folder;
  // Exactly one --to followed by a value is accepted. A second --to, a --to as the last word, or
  // any other word is rejected.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--to" && i + 1 < args.size() && !folder) {
      folder = args[++i];
    } else {
      err << "Unexpected argument: " << terminalSafe(args[i]) << "\n" << kUsage;
      return kUsageError;
    }
  }
  if (!folder) {
    err << "update download needs --to DIR\n" << kUsage;
    return kUsageError;
  }
  const QString dir = QString::fromStdString(*folder);
  // The folder is checked before any network request, and a missing folder exits kUpdateRefused
  // rather than kUsageError.
  if (!QFileInfo(dir).isDir()) {
    err << "Not a folder: " << terminalSafe(*folder) << "\n";
    return kUpdateRefused;
  }
  const Found found = waitForAnswer<Found>([&](auto done) { client.check(done); });
  if (!found) {
    err << terminalSafe(found.error()) << "\n";
    return kUpdateRefused;
  }
  if (!found->has_value()) {
    out << "up to date\n";
    return 0;
  }
  const Release& release = **found;
  // The file name comes from the release URL and version and is placed inside the chosen folder.
  const QString destination = QDir(dir).filePath(packageFileName(release.url, release.version));
  const Result<QString> saved = waitForAnswer<Result<QString>>(
      [&](auto done) { client.download(release, destination, DownloadEvents{}, done); });
  if (!saved) {
    err << terminalSafe(saved.error()) << "\n";
    return kUpdateRefused;
  }
  // Prints the path the client reports as saved, with native separators.
  out << terminalSafe(QDir::toNativeSeparators(*saved).toStdString()) << "\n";
  return 0;
}

}  // namespace

int runUpdateCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return runUpdateCli(args, updateSettingsFromEnvironment(), out, err);
}

int runUpdateCli(const std::vector<std::string>& args, const UpdateSettings& settings, std::ostream& out,
                 std::ostream& err) {
  if (asksForHelp(args)) {
    out << kUsage;
    return 0;
  }
  // The subcommand must be the first word, so "--json check" is refused. The event loop and client
  // are only set up after this check passes.
  if (args.empty() || (args.front() != "check" && args.front() != "download")) {
    err << kUsage;
    return kUsageError;
  }
  ensureEventLoop();
  UpdateClient client(settings);
  // The subcommand word is dropped, so each handler sees only its own arguments.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  return args.front() == "check" ? runCheck(rest, client, out, err) : runDownload(rest, client, out, err);
}

}  // namespace plenk
