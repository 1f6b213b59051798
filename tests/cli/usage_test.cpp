// Every command answers a wrong command line the same way: its usage on
// standard error and exit status 2; asked for help, its usage on standard
// output and exit status 0, whatever else the line holds.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/CliCommands.h"
#include "cli/ExportCommand.h"
#include "cli/UpdateCommand.h"
#include "cli/ValidateCommand.h"

namespace plenk {
namespace {

using Command = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

// The usage string is matched as a prefix. It must appear on standard output when the status is 0,
// and on standard error otherwise.
struct Case {
  const char* usage;
  Command command;
  std::vector<std::string> args;
  int status;
};

TEST(CliUsage, WrongLinesExitTwoAndHelpExitsZero) {
  const char* exportUsage = "usage: plenk-cli export FILE OUT.png";
  const char* formatUsage = "usage: plenk-cli format FILE";
  const char* validateUsage = "usage: plenk-cli validate FILE...";
  const char* updateUsage = "usage: plenk-cli update check [--json]";
  // `runUpdateCli` is overloaded, and one form also takes settings. The cast picks the
  // three-argument form that matches Command.
  const Command update = static_cast<Command>(runUpdateCli);
  // Help wins over everything else on the line. For example, "--json -h missing.plenk" exits 0
  // without reading the missing file, and "-h --scale 9" exits 0 despite the option after it.
  const Case cases[] = {
      {exportUsage, runExportCli, {}, 2},
      {exportUsage, runExportCli, {"d.plenk"}, 2},
      {exportUsage, runExportCli, {"d.plenk", "o.png", "extra"}, 2},
      {exportUsage, runExportCli, {"d.plenk", "o.png", "--scale", "5"}, 2},
      {exportUsage, runExportCli, {"d.plenk", "o.png", "--scale"}, 2},
      {exportUsage, runExportCli, {"d.plenk", "o.png", "--background", "blue-ish"}, 2},
      {exportUsage, runExportCli, {"d.plenk", "o.png", "--ids", ","}, 2},
      {exportUsage, runExportCli, {"d.plenk", "o.png", "--colour", "red"}, 2},
      {formatUsage, runFormatCli, {}, 2},
      {formatUsage, runFormatCli, {"a.plenk", "b.plenk"}, 2},
      {formatUsage, runFormatCli, {"--json", "a.plenk"}, 2},
      {validateUsage, runValidateCli, {}, 2},
      {validateUsage, runValidateCli, {"--yaml", "a.plenk"}, 2},
      {exportUsage, runExportCli, {"--help"}, 0},
      {exportUsage, runExportCli, {"d.plenk", "-h", "--scale", "9"}, 0},
      {formatUsage, runFormatCli, {"--help"}, 0},
      {formatUsage, runFormatCli, {"a.plenk", "-h"}, 0},
      {validateUsage, runValidateCli, {"--help"}, 0},
      {validateUsage, runValidateCli, {"--json", "-h", "missing.plenk"}, 0},
      {updateUsage, update, {}, 2},
      {updateUsage, update, {"install"}, 2},
      {updateUsage, update, {"check", "--yaml"}, 2},
      {updateUsage, update, {"check", "now"}, 2},
      {updateUsage, update, {"download"}, 2},
      {updateUsage, update, {"download", "--to"}, 2},
      {updateUsage, update, {"download", "--to", "a", "b"}, 2},
      {updateUsage, update, {"check", "--help"}, 0},
      {updateUsage, update, {"download", "-h"}, 0},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    // Labels each failure with the usage and the printed argument list, so a failing row can be
    // identified.
    const std::string line = c.usage + std::string(" ") + ::testing::PrintToString(c.args);
    EXPECT_EQ(c.command(c.args, out, err), c.status) << line;
    // On status 0 the usage belongs on standard output and standard error must stay empty;
    // otherwise the two swap roles.
    const std::string& shown = c.status == 0 ? out.str() : err.str();
    const std::string& quiet = c.status == 0 ? err.str() : out.str();
    EXPECT_NE(shown.find(c.usage), std::string::npos) << line << "\n" << shown;
    EXPECT_TRUE(quiet.empty()) << line << "\n" << quiet;
  }
}

// An option after a file still asks for help. After "--", "--help" is a file name. Longer words or
// repeated letters are not taken as help.
TEST(CliUsage, HelpAfterTheEndOfOptionsIsAFile) {
  EXPECT_TRUE(asksForHelp({"a.plenk", "--help"}));
  EXPECT_FALSE(asksForHelp({"--", "--help"}));
  EXPECT_FALSE(asksForHelp({"--helpful", "-hh"}));
}

TEST(CliHost, ErrorTextsCannotActOnTheTerminal) {
  std::ostringstream out, err;
  EXPECT_EQ(runHostCommandCli({"read_diagram_file", R"({"path":"/nonexistent/x\u001b]0;owned\u0007\u001b[2J.plenk"})"},
                              out, err),
            1);
  EXPECT_EQ(err.str().rfind("Failed to read /nonexistent/x\\x1B]0;owned\\x07\\x1B[2J.plenk: ", 0), 0u) << err.str();
  EXPECT_EQ(err.str().find('\x1b'), std::string::npos);
  EXPECT_EQ(err.str().find('\x07'), std::string::npos);
}

}  // namespace
}  // namespace plenk
