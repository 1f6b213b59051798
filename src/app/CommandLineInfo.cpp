/*
 * Scans the arguments for a request for help or the version and returns the text to print. main
 * can then answer before any Qt application or window is created.
 */
#include "app/CommandLineInfo.h"

#include "PlenkVersion.h"

namespace plenk {
namespace {

constexpr const char* kHelp =
    "usage: plenk [FILE...] [--view=presentation]\n"
    "Plenk, a diagram editor with a hand-drawn look.\n"
    "\n"
    "  FILE                 a diagram (.plenk) to open or an asset library (.plenklib)\n"
    "                       to import; several open in turn and the last diagram stays\n"
    "                       open. Other arguments are ignored.\n"
    "  --view=presentation  show the presentation view in this window\n"
    "  --version            print the version and exit\n"
    "  -h, --help           print this help and exit\n"
    "\n"
    "Every start opens a window of its own.\n";

}  // namespace

// The first matching word wins, so "--version -h" prints the version. Scanning stops at "--", so
// in "-- --help" the word "--help" is a file name and the result is nothing.
std::optional<std::string> requestedInfo(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") return std::string(kHelp);
    if (argument == "--version") return "plenk " + std::string(kPlenkVersion) + "\n";
  }
  return std::nullopt;
}

}  // namespace plenk
