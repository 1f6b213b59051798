#include <sstream>

#include "cli/CliCommands.h"
#include "cli/TerminalText.h"
#include "host/HostCli.h"

namespace plenk {

int runHostCommandCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The JSON result on standard output is escaped by its writer.
  std::ostringstream errors;
  const int status = runHostCli(args, out, errors);
  std::istringstream lines(errors.str());
  for (std::string line; std::getline(lines, line);) err << terminalSafe(line) << "\n";
  return status;
}

}  // namespace plenk
