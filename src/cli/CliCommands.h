#pragma once
// The subcommands of plenk-cli. Each returns the process exit code.

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace plenk {

// `format FILE`: parse the document and print it in the file layout.
int runFormatCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `plenk-cli host COMMAND [ARGS_JSON]`: the host's own command line, with
// its error texts (which name paths and values from the command line or
// from files) made safe for a terminal line by line.
int runHostCommandCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// True when the arguments ask for help: "--help" or "-h" before any "--".
// Every command then prints its usage on standard output and exits 0.
bool asksForHelp(const std::vector<std::string>& args);

// The words of a command line without options: its files, and the flags
// among `flags` it holds. After "--" every word is a file. The first word
// that looks like an option and is not one of `flags` lands in `unknown`.
struct PlainArguments {
  std::vector<std::string> files;
  std::vector<std::string> flags;
  std::optional<std::string> unknown;

  bool has(std::string_view flag) const;
};
PlainArguments splitArguments(const std::vector<std::string>& args, std::initializer_list<std::string_view> flags);

// Exit status of a command line the command cannot run: an unknown option,
// a missing or extra argument, a value it does not accept.
inline constexpr int kUsageError = 2;

// Reads a whole file as bytes; false with "Failed to read PATH: REASON" in
// error when it cannot.
bool readInputFile(const std::string& path, std::string& text, std::string& error);

}  // namespace plenk
