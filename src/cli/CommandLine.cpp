/*
 * Shared argument helpers for the plenk-cli subcommands: a check for help, and a split of the
 * words into files, known flags and the first unknown option.
 */
#include <algorithm>

#include "cli/CliCommands.h"

namespace plenk {

bool asksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

bool PlainArguments::has(std::string_view flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

PlainArguments splitArguments(const std::vector<std::string>& args, std::initializer_list<std::string_view> flags) {
  PlainArguments words;
  bool optionsEnd = false;
  for (const std::string& arg : args) {
    // Once "--" has been seen, every word is a file. Before that, any word shorter than two
    // characters or not starting with '-' is a file too, including a lone "-".
    if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
      words.files.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
      words.flags.push_back(arg);
    } else if (!words.unknown) {
      words.unknown = arg;
    }
  }
  return words;
}

}  // namespace plenk
