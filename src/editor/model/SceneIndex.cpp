#include "editor/model/SceneIndex.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "editor/model/ElementTraits.h"
#include "editor/model/PaintExtent.h"
#include "editor/model/TextMetrics.h"

namespace plenk {

namespace {

// A connector's extent is kept in pieces along it when that leaves most of
// its box out: a long diagonal line then meets only areas it passes through.
std::vector<Bounds> piecesOf(const Element& e, const std::optional<Bounds>& extent) {
  if (!extent || !isConnector(e.elementType())) return {};
  const double side = std::max(extent->width(), extent->height());
  if (!(side > 0) || !std::isfinite(side)) return {};
  std::vector<Bounds> pieces = connectorPieces(e, *extent, side / 16);
  double covered = 0;
  for (const Bounds& b : pieces) covered += b.width() * b.height();
  if (pieces.empty() || !(covered < 0.5 * extent->width() * extent->height())) return {};
  return pieces;
}

}  // namespace

SceneIndex::SceneIndex(ElementList elements) : byId_(std::move(elements)), measurer_(textMeasurerGeneration()) {
  const ElementList& list = byId_.elements();
  extents_.reserve(list.size());
  bounds_.reserve(list.size());
  pieces_.reserve(list.size());
  for (const Element& e : list) {
    bounds_.push_back(elementBounds(e));
    extents_.push_back(paintExtent(e, byId_, bounds_.back()));
    pieces_.push_back(piecesOf(e, extents_.back()));
  }
  grid_ = SpatialGrid(extents_, pieces_);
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
  bounds_.reserve(list.size());
  pieces_.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Element& e = list[i];
    const std::optional<std::size_t> was = sameMeasurer ? positionBefore(i) : std::nullopt;
    if (was && (!traitsOf(e.elementType()).followsParent || sameParent(e))) {
      extents_.push_back(previous.extents_[*was]);
      bounds_.push_back(previous.bounds_[*was]);
      pieces_.push_back(previous.pieces_[*was]);
    } else {
      bounds_.push_back(elementBounds(e));
      extents_.push_back(paintExtent(e, byId_, bounds_.back()));
      pieces_.push_back(piecesOf(e, extents_.back()));
    }
  }
  grid_ = SpatialGrid(extents_, pieces_);
}

namespace {

// The last index prepared: held until the window takes it, then followed
// only as long as the window keeps it.
std::mutex preparedMutex;
std::shared_ptr<const SceneIndex> untaken;
std::weak_ptr<const SceneIndex> taken;

}  // namespace

void SceneIndex::prepare(const ElementList& elements) {
  // Measuring every element on every core first leaves the index only
  // lookups to make.
  const std::optional<Rect> bounds = sceneBoundsOnAllCores(elements.items());
  auto index = std::make_shared<SceneIndex>(elements);
  index->sceneBounds_ = bounds;
  std::lock_guard lock(preparedMutex);
  untaken = std::move(index);
  taken.reset();
}

std::shared_ptr<const SceneIndex> SceneIndex::takePrepared(const ElementList& elements) {
  std::shared_ptr<const SceneIndex> index;
  {
    std::lock_guard lock(preparedMutex);
    if (!untaken || !untaken->isFor(elements) || untaken->measurer_ != textMeasurerGeneration()) return nullptr;
    index = std::move(untaken);
    taken = index;
  }
  return index;
}

std::shared_ptr<const SceneIndex> SceneIndex::prepared(const ElementList& elements) {
  std::lock_guard lock(preparedMutex);
  std::shared_ptr<const SceneIndex> index = untaken ? untaken : taken.lock();
  if (!index || !index->isFor(elements) || index->measurer_ != textMeasurerGeneration()) return nullptr;
  return index;
}

}  // namespace plenk
