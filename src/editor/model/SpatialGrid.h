#pragma once
// A uniform grid over numbered boxes, for finding the few that meet an area
// without testing them all. Built once from the boxes by number (a list
// index); immutable afterwards, so any number of threads may query it.
//
// Entries without a finite box are always returned: nothing can be told
// about where they reach. Entries far larger than the usual ones, or far out,
// are kept beside the grid and tested on every query.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "editor/model/Geometry.h"

namespace plenk {

class SpatialGrid {
 public:
  SpatialGrid() = default;
  // boxes[i] is entry i's box; none, or a box with a coordinate that is not
  // finite, makes the entry unbounded.
  explicit SpatialGrid(std::span<const std::optional<Bounds>> boxes);
  // The same, where pieces[i], when not empty, are smaller boxes within
  // entry i's box that cover what it holds (a long diagonal line): the entry
  // then meets an area only when one of its pieces does.
  SpatialGrid(std::span<const std::optional<Bounds>> boxes, std::span<const std::vector<Bounds>> pieces);

  std::size_t size() const noexcept { return boxes_.size(); }

  // The entries whose box meets the area (touching counts) and the unbounded
  // ones, ascending, each once. An area turned inside out (a minimum above
  // its maximum) or with a coordinate that is not a number meets no box;
  // kWholeScene-like infinite areas meet every box.
  std::vector<std::uint32_t> query(const Bounds& area) const;

  // Rounding slack at the scale of the coordinates held, for callers that
  // grow their areas by a margin computed from turned shapes.
  double allowance() const noexcept { return allowance_; }

 private:
  struct Span {
    std::int32_t c0, r0, c1, r1;
  };
  int cellOf(double v, double origin, int limit) const noexcept;

  std::vector<Bounds> boxes_;  // by entry; meaningful for bounded entries only
  std::vector<Span> spans_;    // cells each gridded entry covers
  Bounds area_;                // spans every bounded box
  double allowance_ = 0;
  double cellSize_ = 1;
  int columns_ = 0;  // 0: nothing in the grid
  int rows_ = 0;
  // Entries by cell, each cell's list ascending (CSR layout).
  std::vector<std::uint32_t> cellStart_;
  std::vector<std::uint32_t> cellItems_;
  std::vector<std::uint32_t> large_;      // bounded, kept beside the grid
  // Pieces of entry i are pieces_[pieceStart_[i] .. pieceStart_[i + 1]);
  // empty when no entry has pieces.
  std::vector<std::uint32_t> pieceStart_;
  std::vector<Bounds> pieces_;
  bool meetsPieces(std::uint32_t i, const Bounds& q) const noexcept;
  std::vector<std::uint32_t> unbounded_;  // always returned
};

}  // namespace plenk
