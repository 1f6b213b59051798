#pragma once
// Small line icons of the window frame, drawn in code so they stay sharp at
// every scale factor.

#include <QColor>
#include <QIcon>

namespace plenk {

enum class SidebarIconAction { collapse, expand };

// A side panel outline with a chevron pointing the way the panel will move.
QIcon sidebarIcon(SidebarIconAction action, const QColor& color);

}  // namespace plenk
