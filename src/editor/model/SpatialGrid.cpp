#include "editor/model/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace plenk {

namespace {

// Touching counts; a comparison with a value that is not a number fails.
bool meets(const Bounds& b, const Bounds& q) noexcept {
  return b.minX <= q.maxX && q.minX <= b.maxX && b.minY <= q.maxY && q.minY <= b.maxY;
}

// Entries covering more cells than this are kept beside the grid.
constexpr double kMaxCellsPerEntry = 64;

// Boxes reaching beyond this distance from the origin are kept beside the
// grid, so that the grid's area, and its cell arithmetic, stays finite.
constexpr double kGridReach = 1e12;

bool withinGridReach(const Bounds& b) noexcept {
  return std::max({std::abs(b.minX), std::abs(b.minY), std::abs(b.maxX), std::abs(b.maxY)}) <= kGridReach;
}

Bounds unite(const Bounds& a, const Bounds& b) noexcept {
  return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

}  // namespace

int SpatialGrid::cellOf(double v, double origin, int limit) const noexcept {
  return static_cast<int>(std::clamp(std::floor((v - origin) / cellSize_), 0.0, limit - 1.0));
}

SpatialGrid::SpatialGrid(std::span<const std::optional<Bounds>> boxes) {
  const std::size_t n = boxes.size();
  boxes_.resize(n);
  spans_.assign(n, Span{1, 1, 0, 0});  // an empty span: in no cell
  std::vector<std::uint32_t> gridded;
  gridded.reserve(n);
  Bounds all;  // every bounded box, for the rounding allowance
  bool any = false;
  bool anyGridded = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!boxes[i] || !isFinite(*boxes[i])) {
      unbounded_.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    const Bounds& b = *boxes[i];
    boxes_[i] = b;
    all = any ? unite(all, b) : b;
    any = true;
    if (!withinGridReach(b)) {
      large_.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    gridded.push_back(static_cast<std::uint32_t>(i));
    area_ = anyGridded ? unite(area_, b) : b;
    anyGridded = true;
  }
  allowance_ = std::max({std::abs(all.minX), std::abs(all.maxX), std::abs(all.minY), std::abs(all.maxY), 1.0}) * 1e-9;
  if (!anyGridded) return;

  // The grid spans the bounded boxes; cells about twice the size of an
  // average entry's share of the area keep a cell's list short.
  const double w = std::max(area_.width(), 1.0);
  const double h = std::max(area_.height(), 1.0);
  const double cells = std::clamp(static_cast<double>(gridded.size()), 1.0, 1048576.0);
  cellSize_ = std::max(std::sqrt(w * h / cells) * 2, 1e-3);
  columns_ = static_cast<int>(std::clamp(std::ceil(w / cellSize_), 1.0, 4096.0));
  rows_ = static_cast<int>(std::clamp(std::ceil(h / cellSize_), 1.0, 4096.0));
  cellSize_ = std::max(w / columns_, h / rows_);

  std::vector<std::uint32_t> counts(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
  for (const std::uint32_t i : gridded) {
    const Bounds& b = boxes_[i];
    const Span s{cellOf(b.minX, area_.minX, columns_), cellOf(b.minY, area_.minY, rows_),
                 cellOf(b.maxX, area_.minX, columns_), cellOf(b.maxY, area_.minY, rows_)};
    if (static_cast<double>(s.c1 - s.c0 + 1) * (s.r1 - s.r0 + 1) > kMaxCellsPerEntry) {
      large_.push_back(i);
      continue;
    }
    spans_[i] = s;
    for (int r = s.r0; r <= s.r1; ++r) {
      for (int c = s.c0; c <= s.c1; ++c) ++counts[static_cast<std::size_t>(r) * columns_ + c + 1];
    }
  }
  for (std::size_t k = 1; k < counts.size(); ++k) counts[k] += counts[k - 1];
  cellStart_ = counts;
  cellItems_.resize(counts.back());
  for (const std::uint32_t i : gridded) {
    const Span& s = spans_[i];
    for (int r = s.r0; r <= s.r1; ++r) {
      for (int c = s.c0; c <= s.c1; ++c) cellItems_[counts[static_cast<std::size_t>(r) * columns_ + c]++] = i;
    }
  }
}

SpatialGrid::SpatialGrid(std::span<const std::optional<Bounds>> boxes, std::span<const std::vector<Bounds>> pieces)
    : SpatialGrid(boxes) {
  bool any = false;
  for (const auto& p : pieces) any = any || !p.empty();
  if (!any || pieces.size() != boxes.size()) return;
  pieceStart_.reserve(boxes.size() + 1);
  pieceStart_.push_back(0);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Only bounded entries are judged by their pieces.
    if (boxes[i] && isFinite(*boxes[i])) pieces_.insert(pieces_.end(), pieces[i].begin(), pieces[i].end());
    pieceStart_.push_back(static_cast<std::uint32_t>(pieces_.size()));
  }
}

bool SpatialGrid::meetsPieces(std::uint32_t i, const Bounds& q) const noexcept {
  if (pieceStart_.empty()) return true;
  const std::uint32_t from = pieceStart_[i], to = pieceStart_[i + 1];
  if (from == to) return true;
  for (std::uint32_t k = from; k < to; ++k) {
    if (meets(pieces_[k], q)) return true;
  }
  return false;
}

std::vector<std::uint32_t> SpatialGrid::query(const Bounds& q) const {
  std::vector<std::uint32_t> out(unbounded_);
  // Also false for an area with a coordinate that is not a number.
  if (!(q.minX <= q.maxX && q.minY <= q.maxY)) return out;
  for (const std::uint32_t i : large_) {
    if (meets(boxes_[i], q) && meetsPieces(i, q)) out.push_back(i);
  }
  if (columns_ > 0 && meets(area_, q)) {
    const int c0 = cellOf(q.minX, area_.minX, columns_);
    const int c1 = cellOf(q.maxX, area_.minX, columns_);
    const int r0 = cellOf(q.minY, area_.minY, rows_);
    const int r1 = cellOf(q.maxY, area_.minY, rows_);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        const std::size_t cell = static_cast<std::size_t>(r) * columns_ + c;
        for (std::uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
          const std::uint32_t i = cellItems_[k];
          // An entry in several of these cells is taken in the first of them only.
          const Span& s = spans_[i];
          if (c != std::max(s.c0, c0) || r != std::max(s.r0, r0)) continue;
          if (meets(boxes_[i], q) && meetsPieces(i, q)) out.push_back(i);
        }
      }
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace plenk
