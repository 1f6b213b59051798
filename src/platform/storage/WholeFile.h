#pragma once
// Two small pieces every store of the user's data folder needs: putting a
// whole file in place in one step, and finding a free name for a copy kept
// aside ("x.kept", "x.kept-2", ...).

#include <QString>
#include <optional>
#include <string_view>

namespace plenk {

// How many copies of one thing are kept aside before giving up.
inline constexpr int kMostCopiesAside = 100;

// Writes bytes to a temporary file beside path and renames it over path
// (synced first), so path holds either its old content or all of the new.
bool saveWholeFile(const QString& path, std::string_view bytes);

// base + ending when no such file exists, else base + "-2" + ending, "-3",
// ... up to kMostCopiesAside; nothing when every one is taken.
std::optional<QString> freeCopyName(const QString& base, const QString& ending = QString());

}  // namespace plenk
