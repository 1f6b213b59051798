#include "editor/model/HitIndex.h"

#include <algorithm>
#include <vector>

#include "editor/model/TextMetrics.h"

namespace plenk {

namespace {

// A point can hit an element only within its rotated bounds grown by the
// tolerance; a box grown by t and then turned reaches at most t x sqrt(2)
// further, and the allowance covers rounding in the turn.
double reach(double tolerance, double allowance) noexcept { return std::max(tolerance, 0.0) * 1.5 + allowance; }

}  // namespace

HitIndex::HitIndex(ElementList elements) : elements_(std::move(elements)) {
  // Texts not measured yet (a huge document just opened) are bounded here
  // rather than shaped on the UI thread: every candidate is tested exactly,
  // so a box larger than its element costs no more than a test.
  BoundedMeasuring measuring;
  std::vector<std::optional<Bounds>> bounds;
  bounds.reserve(elements_.size());
  for (const Element& e : elements_) {
    Bounds b = rotatedBounds(e);
    // A turned box turns about its own centre, which moves with its width:
    // the exact one lies within the bound's turned box grown on every side
    // by one and a half times its longest side.
    if (measuring.takeBounded() && e.angle() != 0) {
      const double grow = 1.5 * std::max(b.width(), b.height());
      b = {b.minX - grow, b.minY - grow, b.maxX + grow, b.maxY + grow};
    }
    bounds.emplace_back(b);
  }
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
