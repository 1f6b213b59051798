#pragma once
// How far painting an element can reach, from the model alone: a generous
// world box holding every pixel its paint may touch (rough strokes straying
// off the geometry, pen widths, arrowheads, labels wider than their shape,
// end labels, a mind node's ribbon to its parent), turned with the element.
// And which world boxes a change between two lists leaves to repaint.
//
// Class, entity and mind boxes are sized through the installed text measurer:
// compute extents anew after installing a different one.

#include <limits>
#include <optional>
#include <vector>

#include "editor/model/ChangeSet.h"
#include "editor/model/ElementIndex.h"
#include "editor/model/Geometry.h"

namespace plenk {

// The world box the element's paint stays within, or none when that cannot be
// told (numbers that are not finite): such an element is always painted.
// byId resolves the parent of a mind node; it should index the element's list.
std::optional<Bounds> paintExtent(const Element& element, const ElementIndex& byId);
// The same, given the element's `elementBounds` already worked out.
std::optional<Bounds> paintExtent(const Element& element, const ElementIndex& byId, const Bounds& bounds);
// What the element paints while its text is being typed over it: the typed
// text is left out (the text field shows it), so typing damages little.
std::optional<Bounds> paintExtentWhileEdited(const Element& element, const ElementIndex& byId);

// What a line or arrow paints, as boxes along its segments no longer than
// `pieceLength`, each grown by what its strokes, heads and labels reach and
// kept within `extent` (its painted extent): far less than its box when it
// runs diagonally; runs of short segments share a piece. None when it has no usable points or is no connector.
std::vector<Bounds> connectorPieces(const Element& element, const Bounds& extent, double pieceLength);

// The answer "repaint everything": a box without limits.
inline constexpr Bounds kWholeScene{-std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::infinity()};

// The world boxes to repaint when `before` becomes `after`: the painted
// extents of removed and changed elements in `before` and of added and
// changed ones in `after`, and those of every mind node (on either side)
// whose parent is among them, since its ribbon runs to the parent. Every
// element holding a reported id counts, repeated ids included.
//
// When any of them has no finite extent the answer is exactly {kWholeScene}.
// No change gives no boxes. The boxes may overlap; they come in no
// particular order.
std::vector<Bounds> damagedExtents(const ElementIndex& before, const ElementIndex& after,
                                   const ChangeSet& changes);
// The same, indexing both lists first (one pass over each).
std::vector<Bounds> damagedExtents(const ElementList& before, const ElementList& after,
                                   const ChangeSet& changes);
// The same from the extents two scene indexes already hold: no extent is
// computed again.
class SceneIndex;
std::vector<Bounds> damagedExtents(const SceneIndex& before, const SceneIndex& after, const ChangeSet& changes);

}  // namespace plenk
