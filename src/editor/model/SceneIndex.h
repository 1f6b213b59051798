#pragma once
// Everything a paint of one element list looks up, built once per list:
// elements by id, each element's painted extent, and a grid of those extents
// for finding what meets a part of the world. Immutable once built, so a
// paint on any thread may share it.
//
// Extents of class, entity and mind boxes come from the text measurer
// installed when the index is built; an index built after installing another
// measures everything again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/model/ElementIndex.h"
#include "editor/model/Geometry.h"
#include "editor/model/SpatialGrid.h"

namespace plenk {

class SceneIndex {
 public:
  // How boxes sized by their text are sized while indexing: exactly, or for
  // texts not measured yet by a bound (BoundedMeasuring), which costs a small
  // part of shaping them.
  enum class Sizing { exact, bounded };

  SceneIndex() = default;
  explicit SceneIndex(ElementList elements, Sizing sizing = Sizing::exact);
  // The same index, taking the extents `previous` holds for records it
  // shares with `elements` instead of computing them again (a mind node's
  // only when its parent's record is the same too). After an edit of a few
  // elements this costs little more than indexing the ids.
  SceneIndex(ElementList elements, const SceneIndex& previous);

  // Builds the index of a list just read, on the thread that read it, and
  // keeps it for the window that shows the list (takePrepared): a list of a
  // hundred thousand mind nodes, or a line of a million points, takes far
  // more than a frame to measure and index. A small list is measured on
  // every core first. A large one is indexed bounded, with its bounds
  // (preparedSceneBounds) still exact: only boxes that could reach the edge
  // of the scene are measured, and the first frame measures only what it
  // shows. One index is kept at a time: preparing another, or taking it,
  // lets it go.
  static void prepare(const ElementList& elements);
  // Measures exactly, on every core of the calling thread's priority, what
  // the index last prepared left bounded; then keeps an exact index of the
  // list in its place (for `prepared`) and calls the refined listener. Stops
  // early when another list is prepared, when nothing holds the prepared
  // index any more, when `wanted` says no, or on stopRefining. Returns
  // whether it refined.
  static bool refinePrepared(const std::function<bool()>& wanted = [] { return true; });
  // Makes a running refinePrepared stop soon; call before the measurer goes.
  static void stopRefining();
  // Called, on the refining thread, once a refined index is kept.
  static void setRefinedListener(std::function<void()> listener);
  // The index prepared for this very list, handed over once; else null.
  // Once taken, it stays reachable through `prepared` while its taker keeps it.
  static std::shared_ptr<const SceneIndex> takePrepared(const ElementList& elements);
  // The index prepared for this very list while it is kept anywhere; else null.
  static std::shared_ptr<const SceneIndex> prepared(const ElementList& elements);
  // The scene's bounds (sceneBounds), when the index was prepared.
  const std::optional<std::optional<Rect>>& preparedSceneBounds() const noexcept { return sceneBounds_; }

  // True when the index was built for this very list (not merely an equal one).
  bool isFor(const ElementList& elements) const noexcept { return byId_.isFor(elements); }
  // textMeasurerGeneration() when it was built: boxes sized by text are stale under another.
  std::uint64_t measurerGeneration() const noexcept { return measurer_; }
  const ElementList& elements() const noexcept { return byId_.elements(); }
  const ElementIndex& byId() const noexcept { return byId_; }

  // Whether some boxes were indexed by bounds rather than exactly (Sizing):
  // their extents in the grid are at least the exact ones, and extentAt and
  // boundsAt measure them when asked.
  bool isBounded() const noexcept { return boundedCount_ > 0; }

  // The painted extent of the element at a list position (paintExtent);
  // none when it cannot be told.
  std::optional<Bounds> extentAt(std::size_t position) const;
  // The element's `elementBounds` at a list position, kept so that outlines
  // around many selected elements need not measure their text again.
  Bounds boundsAt(std::size_t position) const;
  // The same without measuring: for a box indexed by its bound, that bound,
  // which holds the exact bounds. For overviews of a scene being measured.
  const Bounds& keptBoundsAt(std::size_t position) const noexcept { return bounds_[position]; }

  // The list positions, in list order, of the elements whose painted extent
  // meets the world box (touching counts), and of those without a finite
  // extent. A long line or arrow counts only where the box meets the band
  // along its segments that its paint can reach, not all of its extent.
  std::vector<std::uint32_t> elementsMeeting(const Bounds& world) const { return grid_.query(world); }

 private:
  ElementIndex byId_;
  std::uint64_t measurer_ = 0;  // textMeasurerGeneration() when built
  std::vector<std::optional<Bounds>> extents_;
  std::vector<Bounds> bounds_;
  // Which entries hold bounds rather than exact sizes (empty when none do).
  std::vector<bool> bounded_;
  std::size_t boundedCount_ = 0;
  // Long connectors' extents in pieces along their lines (empty for others).
  std::vector<std::vector<Bounds>> pieces_;
  SpatialGrid grid_;
  std::optional<std::optional<Rect>> sceneBounds_;  // set by prepare
};

}  // namespace plenk
