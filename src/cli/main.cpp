// plenk-cli: Plenk's engine without windows, for scripts and CI.

#include <QCoreApplication>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "PlenkVersion.h"
#include "cli/CliCommands.h"
#include "cli/ExportCommand.h"
#include "cli/TerminalText.h"
#include "cli/UpdateCommand.h"
#include "cli/ValidateCommand.h"
#include "host/HostCli.h"
#include "host/PathText.h"

namespace {

constexpr const char* kUsage =
    "usage: plenk-cli COMMAND ...\n"
    "  host COMMAND [ARGS_JSON]   run one host command with a JSON object of arguments\n"
    "  format FILE                print a .plenk document in the file layout\n"
    "  export FILE OUT.png|svg|pdf [--format F] [--scale N] [--background COLOUR] [--ids ID,ID...]\n"
    "                             render the document's elements to a PNG picture\n"
    "  validate FILE... [--json]  check each document against the rules of its kind\n"
    "  update check [--json]      ask the update service whether a newer Plenk exists\n"
    "  update download --to DIR   put the newer Plenk's verified package into DIR\n"
    "  --version                  print the version\n";

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Arguments as path text, so a file name keeps its bytes. Windows gives
  // its command line as UTF-16, which only Qt's copy keeps intact (the
  // application object goes again before a subcommand makes the kind it
  // needs); elsewhere the raw bytes are the names exactly as the system
  // knows them, which Qt would decode lossily.
  std::vector<std::string> args;
#ifdef _WIN32
  {
    QCoreApplication probe(argc, argv);
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) {
      args.push_back(plenk::textFromPath(std::filesystem::path(all[i].toStdWString())));
    }
  }
#else
  for (int i = 1; i < argc; ++i) args.push_back(plenk::textFromPath(std::filesystem::path(argv[i])));
#endif
  if (args.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "host") {
    QCoreApplication app(argc, argv);
    // The host's usage lists its commands; asked for, it goes to standard output.
    if (plenk::asksForHelp(args)) {
      plenk::runHostCli({}, std::cout, std::cout);
      return 0;
    }
    return plenk::runHostCommandCli(args, std::cout, std::cerr);
  }
  if (command == "export") return plenk::runExportCli(args, std::cout, std::cerr);
  if (command == "format") return plenk::runFormatCli(args, std::cout, std::cerr);
  if (command == "validate") return plenk::runValidateCli(args, std::cout, std::cerr);
  if (command == "update") return plenk::runUpdateCli(args, std::cout, std::cerr);
  if (command == "--version") {
    std::cout << "plenk-cli " << plenk::kPlenkVersion << "\n";
    return 0;
  }
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsage;
    return 0;
  }
  std::cerr << "Unknown command: " << plenk::terminalSafe(command) << "\n" << kUsage;
  return 2;
}
