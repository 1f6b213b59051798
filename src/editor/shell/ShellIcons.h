#pragma once
// Small line icons of the window frame, drawn in code so they stay sharp at
// every scale factor.

#include <QColor>
#include <QIcon>

namespace plenk {

// The buttons floating over the canvas: a checklist for validation and a
// shelf of books for the asset library.
enum class FloatingIcon { validate, library };
QIcon floatingIcon(FloatingIcon which, const QColor& color);

}  // namespace plenk
