#pragma once
// `plenk-cli host COMMAND [ARGS_JSON]`: one host command from a script.
// Success prints the result as compact JSON and returns 0; the command's own
// failure prints its error text and returns 1; an unknown command or unusable
// arguments print the reason and the usage and return 2.

#include <ostream>
#include <string>
#include <vector>

namespace plenk {

// args: the words after "host" (COMMAND and optionally ARGS_JSON, a JSON
// object that defaults to {}).
int runHostCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace plenk
