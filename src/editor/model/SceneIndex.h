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
#include <memory>
#include <optional>
#include <vector>

#include "editor/model/ElementIndex.h"
#include "editor/model/Geometry.h"
#include "editor/model/SpatialGrid.h"

namespace plenk {

class SceneIndex {
 public:
  SceneIndex() = default;
  explicit SceneIndex(ElementList elements);
  // The same index, taking the extents `previous` holds for records it
  // shares with `elements` instead of computing them again (a mind node's
  // only when its parent's record is the same too). After an edit of a few
  // elements this costs little more than indexing the ids.
  SceneIndex(ElementList elements, const SceneIndex& previous);

  // Builds the index of a list just read, on the thread that read it, with
  // every element measured on every core first, and keeps it for the window
  // that shows the list (takePrepared): a list of a hundred thousand mind
  // nodes, or a line of a million points, takes far more than a frame to
  // measure and index. One index is kept at a time: preparing another, or
  // taking it, lets it go.
  static void prepare(const ElementList& elements);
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

  // The painted extent of the element at a list position (paintExtent);
  // none when it cannot be told.
  const std::optional<Bounds>& extentAt(std::size_t position) const noexcept { return extents_[position]; }
  // The element's `elementBounds` at a list position, kept so that outlines
  // around many selected elements need not measure their text again.
  const Bounds& boundsAt(std::size_t position) const noexcept { return bounds_[position]; }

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
  // Long connectors' extents in pieces along their lines (empty for others).
  std::vector<std::vector<Bounds>> pieces_;
  SpatialGrid grid_;
  std::optional<std::optional<Rect>> sceneBounds_;  // set by prepare
};

}  // namespace plenk
