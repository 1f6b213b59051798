#pragma once
// The look of the Explorer and its menus in the palette's colours.

#include <QString>

namespace plenk {

struct Palette;

QString explorerStyleSheet(const Palette& palette);

}  // namespace plenk
