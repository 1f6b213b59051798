#pragma once
// Stroking and filling large paths in horizontal bands of the surface: paths
// of very many subpaths (a connector of thousands of points, a combined shape
// of thousands of outlines), long outlines (a freehand stroke), and the few
// long edges of a very tall shape (the sides of a box with a thousand rows).
//
// Qt's antialiasing rasteriser works through a path in bands of the surface
// that fit its memory pool, and walks the whole path, every row of every
// edge, once for every band: a path twice as long is walked twice as often,
// so its cost grows with the square of its length. Painted a band at a time,
// each band clipped to its rows and given only the part of the path that
// reaches into them, the cost grows with the length again.
//
// The pixels are the very same where the path is handed over in whole
// subpaths or whole edges: a pixel's coverage comes only from the edges in
// its row, a subpath that stays out of a band has none there, stroking and
// dashing start afresh at every subpath, and each pixel is painted by exactly
// one band, so translucent paint is blended once. A stroke with few long
// subpaths is turned into the outline Qt would fill for it and filled in
// bands. Only an outline too tall to fill in one call in good time has its
// long edges cut to the bands, and there a pixel may differ from one call by
// a level or two of 255 for each cut edge through it: less than moving the
// drawing by 1/64 of a pixel changes (see BandedPaint.cpp). Small paths,
// paths under a turned or sheared transform, pens Qt strokes its own way
// (cosmetic, or at most a device pixel wide) and brushes other than a plain
// colour are painted directly.

#include <QBrush>
#include <QPainterPath>
#include <QPen>

class QPainter;

namespace plenk::sketch {

void strokePathInBands(QPainter& painter, const QPainterPath& path, const QPen& pen);
void fillPathInBands(QPainter& painter, const QPainterPath& path, const QBrush& brush);

}  // namespace plenk::sketch
