#include "editor/model/HitIndex.h"

#include <algorithm>
#include <cmath>

namespace plenk {

namespace {

double roundingAllowance(const Bounds& b) noexcept {
  return std::max({std::abs(b.minX), std::abs(b.maxX), std::abs(b.minY), std::abs(b.maxY), 1.0}) * 1e-9;
}

// A point can hit an element only within its rotated bounds grown by the
// tolerance; a box grown by t and then turned reaches at most t x sqrt(2)
// further, and the allowance covers rounding in the turn.
double reach(double tolerance, double allowance) noexcept { return std::max(tolerance, 0.0) * 1.5 + allowance; }

bool usable(const Bounds& b) noexcept {
  return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
}

// Elements covering more cells than this are kept out of the grid.
constexpr double kMaxCellsPerElement = 64;

}  // namespace

HitIndex::HitIndex(ElementList elements) : elements_(std::move(elements)) {
  const std::size_t n = elements_.size();
  bounds_.reserve(n);
  for (const Element& e : elements_) bounds_.push_back(rotatedBounds(e));

  // The grid spans the usual elements; cells about twice the size of an
  // average element's share of the area keep a cell's list short.
  bool any = false;
  for (const Bounds& b : bounds_) {
    if (!usable(b)) continue;
    area_ = any ? Bounds{std::min(area_.minX, b.minX), std::min(area_.minY, b.minY), std::max(area_.maxX, b.maxX),
                         std::max(area_.maxY, b.maxY)}
                : b;
    any = true;
  }
  allowance_ = roundingAllowance(area_);
  const double w = std::max(area_.width(), 1.0);
  const double h = std::max(area_.height(), 1.0);
  const double cells = std::clamp(static_cast<double>(n), 1.0, 1048576.0);
  cellSize_ = std::max(std::sqrt(w * h / cells) * 2, 1e-3);
  columns_ = static_cast<int>(std::clamp(std::ceil(w / cellSize_), 1.0, 4096.0));
  rows_ = static_cast<int>(std::clamp(std::ceil(h / cellSize_), 1.0, 4096.0));
  cellSize_ = std::max(w / columns_, h / rows_);

  struct Span {
    int c0, r0, c1, r1;
  };
  std::vector<Span> spans(n);
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
  auto cellOf = [&](double v, double origin, int limit) {
    return static_cast<int>(std::clamp(std::floor((v - origin) / cellSize_), 0.0, limit - 1.0));
  };
  for (std::size_t i = 0; i < n; ++i) {
    const Bounds& b = bounds_[i];
    if (!usable(b)) {
      everywhere_.push_back(static_cast<std::uint32_t>(i));
      spans[i] = {1, 1, 0, 0};
      continue;
    }
    Span s{cellOf(b.minX, area_.minX, columns_), cellOf(b.minY, area_.minY, rows_),
           cellOf(b.maxX, area_.minX, columns_), cellOf(b.maxY, area_.minY, rows_)};
    if (static_cast<double>(s.c1 - s.c0 + 1) * (s.r1 - s.r0 + 1) > kMaxCellsPerElement) {
      everywhere_.push_back(static_cast<std::uint32_t>(i));
      s = {1, 1, 0, 0};
    }
    spans[i] = s;
    for (int r = s.r0; r <= s.r1; ++r) {
      for (int c = s.c0; c <= s.c1; ++c) ++counts[static_cast<std::size_t>(r) * columns_ + c + 1];
    }
  }
  for (std::size_t k = 1; k < counts.size(); ++k) counts[k] += counts[k - 1];
  cellStart_ = counts;
  cellItems_.resize(counts.back());
  for (std::size_t i = 0; i < n; ++i) {
    const Span& s = spans[i];
    for (int r = s.r0; r <= s.r1; ++r) {
      for (int c = s.c0; c <= s.c1; ++c) cellItems_[counts[static_cast<std::size_t>(r) * columns_ + c]++] = static_cast<std::uint32_t>(i);
    }
  }
}

std::optional<std::size_t> HitIndex::topmost(Point p, double tolerance) const {
  if (elements_.empty()) return std::nullopt;
  // Cells within reach of the point (the tolerance may widen the search).
  const double margin = reach(tolerance, allowance_);
  std::vector<std::uint32_t> candidates(everywhere_);
  if (columns_ > 0 && std::isfinite(p.x) && std::isfinite(p.y) &&
      p.x >= area_.minX - margin - cellSize_ && p.x <= area_.maxX + margin + cellSize_ &&
      p.y >= area_.minY - margin - cellSize_ && p.y <= area_.maxY + margin + cellSize_) {
    auto cellOf = [&](double v, double origin, int limit) {
      return static_cast<int>(std::clamp(std::floor((v - origin) / cellSize_), 0.0, limit - 1.0));
    };
    const int c0 = cellOf(p.x - margin, area_.minX, columns_);
    const int c1 = cellOf(p.x + margin, area_.minX, columns_);
    const int r0 = cellOf(p.y - margin, area_.minY, rows_);
    const int r1 = cellOf(p.y + margin, area_.minY, rows_);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        const std::size_t cell = static_cast<std::size_t>(r) * columns_ + c;
        candidates.insert(candidates.end(), cellItems_.begin() + cellStart_[cell],
                          cellItems_.begin() + cellStart_[cell + 1]);
      }
    }
  }
  std::sort(candidates.begin(), candidates.end(), std::greater<>());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  for (const std::uint32_t i : candidates) {
    const Bounds& b = bounds_[i];
    if (usable(b) && !pointInBounds(p, b, reach(tolerance, std::max(allowance_, roundingAllowance(b))))) continue;
    if (hitTest(elements_[i], p, tolerance)) return i;
  }
  return std::nullopt;
}

}  // namespace plenk
