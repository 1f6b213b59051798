#pragma once
// What `plenk --help` and `plenk --version` print. Answered before any window
// or display connection exists, so both work on a machine without a screen.

#include <optional>
#include <string>
#include <vector>

namespace plenk {

// The text to print when the arguments ask for the help or the version,
// nothing when the program should start as usual. Arguments after "--" are
// file names.
std::optional<std::string> requestedInfo(const std::vector<std::string>& arguments);

}  // namespace plenk
