#pragma once
// `plenk-cli validate FILE... [--json]`: runs the rules of each document's
// kind, as the validation panel does, so diagrams can be checked in a build.
//
// Plain output: one line per finding, `FILE: error|warning: MESSAGE [ID]`
// (no brackets when the finding names no element), errors first, then one
// summary line. Texts from the document are made safe for a terminal and
// long quoted ones cut short (TerminalText.h); JSON keeps them exact.
// With --json: one array entry per checked file, in the order given:
// {"file", "diagramType", "issues": [{"severity", "message", "elementId"}]},
// elementId null for findings about the whole diagram.
// A file that cannot be read or parsed gets a message on stderr and no entry;
// the others are still checked.
//
// Exit status: 2 when any file could not be read or parsed (or the arguments
// are wrong), else 1 when any file has an error, else 0 (warnings allowed).

#include <ostream>
#include <string>
#include <vector>

namespace plenk {

int runValidateCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace plenk
