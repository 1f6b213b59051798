#include "editor/model/SceneIndex.h"

#include "editor/model/PaintExtent.h"

namespace plenk {

SceneIndex::SceneIndex(ElementList elements) : byId_(std::move(elements)) {
  const ElementList& list = byId_.elements();
  extents_.reserve(list.size());
  for (const Element& e : list) extents_.push_back(paintExtent(e, byId_));
  grid_ = SpatialGrid(extents_);
}

}  // namespace plenk
