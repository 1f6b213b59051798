#pragma once
// The editing surface's own background, behind everything the painter draws:
// white, with a round dot of 1 logical pixel radius at the centre of every
// 22-unit cell of the world. Cells have their corners at multiples of 22 world
// units, so the lattice pans and zooms with the scene while the dots keep
// their size on screen.

#include <QColor>
#include <QPainter>
#include <QRectF>

#include "editor/model/Camera.h"

namespace plenk {

inline constexpr double kGridCell = 22;       // world units
inline constexpr double kGridDotRadius = 1;   // logical pixels
// Below this cell size on screen the dots would all but touch: the grid is
// shown as the flat tint the dots give from afar, their covered share of the
// cell mixed into the white.
inline constexpr double kGridSmallestCell = 4;  // logical pixels

// The dot colour before the dark-theme filter: #e4e4ec light, #f0f0f4 dark.
QColor gridDotColour(bool dark);

// Paints the background into `logicalArea` (logical pixels of the painter's
// device, whose painter must have no world transform of its own) and nothing
// outside it. A dot's pixels depend only on the camera and where it lies,
// never on the area asked for, so areas painted one by one join seamlessly.
void paintDotGrid(QPainter& painter, const Camera& camera, const QRectF& logicalArea, bool dark);

}  // namespace plenk
