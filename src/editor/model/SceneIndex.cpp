#include "editor/model/SceneIndex.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <utility>

#include "editor/model/ElementTraits.h"
#include "editor/model/PaintExtent.h"
#include "editor/model/TextMetrics.h"
#include "platform/base/OnCores.h"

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

// Runs work(from, to) over parts of [0, n) on every core.
template <class Work>
void onAllCores(std::size_t n, const Work& work) {
  constexpr std::size_t kSmallestPart = 2048;
  const std::size_t parts = partsFor(n, kSmallestPart);
  onCores(parts, [&](std::size_t p) { work(n * p / parts, n * (p + 1) / parts); });
}

}  // namespace

SceneIndex::SceneIndex(ElementList elements, Sizing sizing)
    : byId_(std::move(elements)), measurer_(textMeasurerGeneration()) {
  const ElementList& list = byId_.elements();
  extents_.reserve(list.size());
  bounds_.reserve(list.size());
  pieces_.reserve(list.size());
  if (sizing == Sizing::bounded) {
    const std::size_t n = list.size();
    bounds_.resize(n);
    extents_.resize(n);
    pieces_.resize(n);
    std::vector<char> bound(n, 0);
    onAllCores(n, [&](std::size_t from, std::size_t to) {
      BoundedMeasuring measuring;
      for (std::size_t i = from; i < to; ++i) {
        const Element& e = list[i];
        bounds_[i] = elementBounds(e);
        std::optional<Bounds> extent = paintExtent(e, byId_, bounds_[i]);
        bound[i] = measuring.takeBounded();
        // A turned box turns about its own centre, which moves with its
        // width: the exact one lies within the bound's turned box grown on
        // every side by one and a half times its longest side.
        const double angle = e.angle();
        if (bound[i] && extent && angle != 0) {
          const double reach = 1.5 * std::max(extent->width(), extent->height());
          extent = Bounds{extent->minX - reach, extent->minY - reach, extent->maxX + reach, extent->maxY + reach};
        }
        extents_[i] = extent;
        if (!bound[i]) pieces_[i] = piecesOf(e, extent);
      }
    });
    boundedCount_ = static_cast<std::size_t>(std::count(bound.begin(), bound.end(), 1));
    if (boundedCount_ > 0) bounded_.assign(bound.begin(), bound.end());
  } else {
    for (const Element& e : list) {
      bounds_.push_back(elementBounds(e));
      extents_.push_back(paintExtent(e, byId_, bounds_.back()));
      pieces_.push_back(piecesOf(e, extents_.back()));
    }
  }
  grid_ = SpatialGrid(extents_, pieces_);
}

std::optional<Bounds> SceneIndex::extentAt(std::size_t position) const {
  if (bounded_.empty() || !bounded_[position]) return extents_[position];
  const Element& e = byId_.elements()[position];
  return paintExtent(e, byId_, elementBounds(e));
}

Bounds SceneIndex::boundsAt(std::size_t position) const {
  if (bounded_.empty() || !bounded_[position]) return bounds_[position];
  return elementBounds(byId_.elements()[position]);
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
      if (!previous.bounded_.empty() && previous.bounded_[*was]) {
        if (bounded_.empty()) bounded_.resize(list.size());
        bounded_[i] = true;
        ++boundedCount_;
      }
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
// Counts preparations, so that refining stops when another list comes.
std::atomic<std::uint64_t> preparations{0};
std::atomic<bool> refiningStopped{false};
std::function<void()> refinedListener;

// Lists of at least this many elements are indexed bounded when read: below
// it, measuring every text on every core takes about a frame, and the first
// frame shows most of a small scene anyway.
constexpr std::size_t kBoundedFromElements = 4096;
// Refining measures this many elements between looks at whether to stop.
constexpr std::size_t kRefinedPerLook = 512;

// The box for sceneBounds at each position, exact where not bounded.
struct SceneBoxes {
  std::vector<Bounds> boxes;
  std::vector<bool> bounded;
};

// The scene's bounds as sceneBounds gives them, from boxes that are exact or
// at least the exact ones: a bounded box is measured only while it could
// still widen the bounds on one of the four sides.
std::optional<Rect> exactSceneBounds(const ElementList& elements, SceneBoxes boxes) {
  const std::size_t n = elements.size();
  if (n == 0) return std::nullopt;
  const auto exact = [&](std::size_t i) -> const Bounds& {
    if (boxes.bounded[i]) {
      boxes.boxes[i] = rotatedBounds(elements[i]);
      boxes.bounded[i] = false;
    }
    return boxes.boxes[i];
  };
  // Joined as sceneBounds joins: a NaN in a box leaves the bounds as they are.
  const auto joined = [](Bounds all, const Bounds& b) {
    return Bounds{std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
                  std::max(all.maxY, b.maxY)};
  };
  Bounds all = exact(0);
  std::vector<std::size_t> open;
  for (std::size_t i = 1; i < n; ++i) {
    // A turned bound does not hold the turned exact box: measured at once.
    if (boxes.bounded[i] && elements[i].angle() == 0) {
      open.push_back(i);
    } else {
      all = joined(all, exact(i));
    }
  }
  // Each side: the bounded boxes reaching furthest out first, until one
  // stays inside what is known; the rest reach less far.
  using Reach = double (*)(const Bounds&);
  static constexpr Reach kSides[] = {[](const Bounds& b) { return b.maxX; }, [](const Bounds& b) { return -b.minX; },
                                     [](const Bounds& b) { return b.maxY; }, [](const Bounds& b) { return -b.minY; }};
  for (const Reach reach : kSides) {
    std::vector<std::pair<double, std::size_t>> heap;
    heap.reserve(open.size());
    for (const std::size_t i : open) {
      if (boxes.bounded[i]) heap.emplace_back(reach(boxes.boxes[i]), i);
    }
    std::make_heap(heap.begin(), heap.end());
    while (!heap.empty() && heap.front().first > reach(all)) {
      std::pop_heap(heap.begin(), heap.end());
      const std::size_t i = heap.back().second;
      heap.pop_back();
      all = joined(all, exact(i));
    }
  }
  return toRect(all);
}

}  // namespace

void SceneIndex::prepare(const ElementList& elements) {
  preparations.fetch_add(1);
  std::shared_ptr<SceneIndex> index;
  if (elements.size() < kBoundedFromElements) {
    // Measuring every element on every core first leaves the index only
    // lookups to make.
    const std::optional<Rect> bounds = sceneBoundsOnAllCores(elements.items());
    index = std::make_shared<SceneIndex>(elements);
    index->sceneBounds_ = bounds;
  } else {
    index = std::make_shared<SceneIndex>(elements, Sizing::bounded);
    SceneBoxes boxes;
    boxes.boxes.reserve(elements.size());
    boxes.bounded.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
      boxes.boxes.push_back(rotatedBounds(index->bounds_[i], elements[i].angle()));
      boxes.bounded.push_back(!index->bounded_.empty() && index->bounded_[i]);
    }
    index->sceneBounds_ = exactSceneBounds(elements, std::move(boxes));
  }
  std::lock_guard lock(preparedMutex);
  untaken = std::move(index);
  taken.reset();
}

namespace {

// The prepared index while anything holds it.
std::shared_ptr<const SceneIndex> heldPrepared() {
  std::lock_guard lock(preparedMutex);
  return untaken ? untaken : taken.lock();
}

}  // namespace

bool SceneIndex::refinePrepared(const std::function<bool()>& wanted) {
  const std::uint64_t preparation = preparations.load();
  std::weak_ptr<const SceneIndex> watched = heldPrepared();
  std::vector<std::size_t> open;
  ElementList elements;
  std::optional<std::optional<Rect>> bounds;
  {
    const std::shared_ptr<const SceneIndex> index = watched.lock();
    if (!index || !index->isBounded()) return false;
    elements = index->elements();
    bounds = index->sceneBounds_;
    for (std::size_t i = 0; i < index->bounded_.size(); ++i) {
      if (index->bounded_[i]) open.push_back(i);
    }
  }
  const auto goOn = [&] {
    return !refiningStopped.load() && preparations.load() == preparation && !watched.expired() && wanted();
  };
  // Each thread takes the next piece. The measurer remembers what it
  // measures, so the exact index below only looks widths up.
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    while (goOn()) {
      const std::size_t from = next.fetch_add(kRefinedPerLook);
      if (from >= open.size()) return;
      const std::size_t to = std::min(open.size(), from + kRefinedPerLook);
      for (std::size_t k = from; k < to; ++k) (void)elementBounds(elements[open[k]]);
    }
  };
  onCores(partsFor(open.size(), kRefinedPerLook), [&](std::size_t) { work(); });
  if (!goOn()) return false;
  auto refined = std::make_shared<SceneIndex>(elements);
  refined->sceneBounds_ = bounds;
  std::lock_guard lock(preparedMutex);
  if (!goOn()) return false;
  untaken = std::move(refined);
  // Only posts: called under the lock, so that a listener being replaced is
  // never running.
  if (refinedListener) refinedListener();
  return true;
}

void SceneIndex::stopRefining() { refiningStopped.store(true); }

void SceneIndex::setRefinedListener(std::function<void()> listener) {
  std::lock_guard lock(preparedMutex);
  refinedListener = std::move(listener);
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
