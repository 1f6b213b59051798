#pragma once
// The subcommands of plenk-cli. Each returns the process exit code.

#include <ostream>
#include <string>
#include <vector>

namespace plenk {

// `format FILE`: parse the document and print it in the file layout.
int runFormatCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Reads a whole file as bytes; false with "Failed to read PATH: REASON" in
// error when it cannot.
bool readInputFile(const std::string& path, std::string& text, std::string& error);

}  // namespace plenk
