// Freehand outliner benchmark: the outline of one stroke of N samples.
// bench/compare/freehand.mjs runs the same stroke through perfect-freehand.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/freehand/Freehand.h"

using namespace plenk::freehand;

namespace {

void BM_FreehandOutline(benchmark::State& state) {
  std::vector<StrokeSample> samples;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i)
    samples.push_back({i * 2.0, 100 + 60 * std::sin(i * 0.05), 0.3 + 0.4 * (0.5 + 0.5 * std::sin(i * 0.02))});
  FreehandOptions o;
  o.size = 9;
  o.thinning = 0.6;
  o.smoothing = 0.5;
  o.streamline = 0.5;
  o.simulatePressure = false;
  for (auto _ : state) {
    std::vector<Point> outline = freehandOutline(samples, o);
    benchmark::DoNotOptimize(outline.data());
  }
}
BENCHMARK(BM_FreehandOutline)->Arg(500);

}  // namespace
