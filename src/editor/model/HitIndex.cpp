#include "editor/model/HitIndex.h"

#include <algorithm>
#include <vector>

namespace plenk {

namespace {

// A point can hit an element only within its rotated bounds grown by the
// tolerance; a box grown by t and then turned reaches at most t x sqrt(2)
// further, and the allowance covers rounding in the turn.
double reach(double tolerance, double allowance) noexcept { return std::max(tolerance, 0.0) * 1.5 + allowance; }

}  // namespace

HitIndex::HitIndex(ElementList elements) : elements_(std::move(elements)) {
  std::vector<std::optional<Bounds>> bounds;
  bounds.reserve(elements_.size());
  for (const Element& e : elements_) bounds.emplace_back(rotatedBounds(e));
  grid_ = SpatialGrid(bounds);
}

std::optional<std::size_t> HitIndex::topmost(Point p, double tolerance) const {
  if (elements_.empty()) return std::nullopt;
  // Elements whose bounds come within reach of the point (the tolerance may
  // widen the search), and those without finite bounds.
  const double margin = reach(tolerance, grid_.allowance());
  const std::vector<std::uint32_t> candidates = grid_.query({p.x - margin, p.y - margin, p.x + margin, p.y + margin});
  for (auto i = candidates.rbegin(); i != candidates.rend(); ++i) {
    if (hitTest(elements_[*i], p, tolerance)) return *i;
  }
  return std::nullopt;
}

}  // namespace plenk
