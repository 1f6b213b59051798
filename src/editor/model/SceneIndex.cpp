#include "editor/model/SceneIndex.h"

#include "editor/model/PaintExtent.h"
#include "editor/model/TextMetrics.h"

namespace plenk {

SceneIndex::SceneIndex(ElementList elements) : byId_(std::move(elements)), measurer_(textMeasurerGeneration()) {
  const ElementList& list = byId_.elements();
  extents_.reserve(list.size());
  for (const Element& e : list) extents_.push_back(paintExtent(e, byId_));
  grid_ = SpatialGrid(extents_);
}

SceneIndex::SceneIndex(ElementList elements, const SceneIndex& previous)
    : byId_(std::move(elements), previous.byId_), measurer_(textMeasurerGeneration()) {
  const ElementList& list = byId_.elements();
  const ElementList& old = previous.elements();
  const bool sameMeasurer = previous.measurer_ == measurer_;
  // Where `previous` holds the very same record, if it does.
  auto positionBefore = [&](std::size_t i) -> std::optional<std::size_t> {
    const Element& e = list[i];
    if (i < old.size() && old[i].sameAs(e)) return i;
    const std::optional<std::size_t> at = previous.byId_.positionOf(e.id());
    if (at && old[*at].sameAs(e)) return at;
    return std::nullopt;
  };
  // A mind node's extent reaches its parent's box.
  auto sameParent = [&](const Element& node) {
    const std::string_view parent = node.string(Field::MindParent);
    const Element* now = byId_.find(parent);
    const Element* then = previous.byId_.find(parent);
    return now == then || (now && then && now->sameAs(*then));
  };
  extents_.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Element& e = list[i];
    const std::optional<std::size_t> was = sameMeasurer ? positionBefore(i) : std::nullopt;
    if (was && (e.kind() != ElementType::MindNode || sameParent(e))) {
      extents_.push_back(previous.extents_[*was]);
    } else {
      extents_.push_back(paintExtent(e, byId_));
    }
  }
  grid_ = SpatialGrid(extents_);
}

}  // namespace plenk
