#pragma once
// Stroking and filling paths of very many subpaths (a connector of thousands
// of points, a combined shape of thousands of outlines) in horizontal bands.
//
// Qt's antialiasing rasteriser works through a path in bands of the surface
// that fit its memory pool, and walks the whole path once for every band: a
// path twice as long is walked twice as often, so its cost grows with the
// square of its length. Painted a band at a time, each band clipped to its
// rows and given only the subpaths that reach into them, the cost grows with
// the length again.
//
// The pixels are the very same: a pixel's coverage comes only from the edges
// in its row, a subpath that stays out of a band has none there, stroking
// and dashing start afresh at every subpath, and each pixel is painted by
// exactly one band, so translucent paint is blended once. Small paths, and
// paths under a turned or sheared transform, are painted directly.

#include <QBrush>
#include <QPainterPath>
#include <QPen>

class QPainter;

namespace plenk::sketch {

void strokePathInBands(QPainter& painter, const QPainterPath& path, const QPen& pen);
void fillPathInBands(QPainter& painter, const QPainterPath& path, const QBrush& brush);

}  // namespace plenk::sketch
