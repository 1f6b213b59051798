#pragma once
// Fast picking in a large scene. The index remembers every element's rotated
// bounds in a uniform grid, so a pick tests only the few elements near the
// point instead of walking the whole list; the answer is always the one
// topmostHit over the list gives.
//
// An index belongs to one element list: build it when the scene changes (the
// list is immutable, so ElementList::sameAs tells whether it still fits) and
// reuse it for every pointer move and click until then. Class, entity and mind
// boxes are sized when the index is built, by a bound where the text is not
// measured yet (BoundedMeasuring): build anew after installing a different
// text measurer.

#include <cstddef>
#include <optional>

#include "editor/model/ElementList.h"
#include "editor/model/Geometry.h"
#include "editor/model/SpatialGrid.h"

namespace plenk {

class HitIndex {
 public:
  HitIndex() = default;
  explicit HitIndex(ElementList elements);

  // True when the index was built for this very list.
  bool isFor(const ElementList& elements) const noexcept { return elements_.sameAs(elements); }
  const ElementList& elements() const noexcept { return elements_; }

  // The index in the list of the topmost element that hitTest accepts.
  std::optional<std::size_t> topmost(Point p, double tolerance) const;

 private:
  ElementList elements_;
  SpatialGrid grid_;  // rotated bounds, by list index
};

}  // namespace plenk
