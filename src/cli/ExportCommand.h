#pragma once
// `plenk-cli export FILE OUT.png|OUT.svg|OUT.pdf [--format F] [--scale N]
// [--background COLOUR] [--ids ID,ID...]`: the document's elements (or only
// those ids, in list order) as the PNG, SVG or PDF picture the editor's
// export writes; the format is --format's, else the output's extension's,
// else PNG. Exit 0 on success; 2 with a message on stderr and
// no file written for a bad option or argument, or an output that is the
// document itself or any .plenk or .plenklib file; 1 likewise for a document
// with nothing to draw, an unreadable file or a picture too large to create.

#include <ostream>
#include <string>
#include <vector>

namespace plenk {

int runExportCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace plenk
