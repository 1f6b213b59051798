#pragma once
// `plenk-cli update check [--json]` and `plenk-cli update download --to DIR`:
// the program's own update check and download, for administrators and
// tests, with the same settings and overrides (PLENK_UPDATE_ENDPOINT,
// PLENK_UPDATE_PUBKEY) as the program.
//
// check prints "up to date", or "update VERSION available" followed by the
// release notes; with --json one object {"available", "version", "notes"}
// (null where there is nothing). Exit 0, or the failure on stderr and exit 2.
//
// download puts the verified package into DIR and prints its path (or
// "up to date" when there is nothing newer), exit 0; on any refusal it
// leaves nothing in DIR and exits 3 with the reason on stderr.

#include <ostream>
#include <string>
#include <vector>

#include "platform/update/UpdateSettings.h"

namespace plenk {

inline constexpr int kUpdateRefused = 3;

int runUpdateCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same with the given settings in place of the environment's (tests).
int runUpdateCli(const std::vector<std::string>& args, const UpdateSettings& settings, std::ostream& out,
                 std::ostream& err);

}  // namespace plenk
