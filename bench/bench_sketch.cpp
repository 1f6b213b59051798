// Sketch generator benchmarks: generating the operations of one shape (not
// drawing them). bench/compare/sketch.mjs runs the same shapes and options
// through the roughjs generator.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/sketch/Sketch.h"

using namespace plenk::sketch;

namespace {

// A fixed seed makes each run generate the same operations, so timings compare like with like.
SketchOptions benchOptions(bool filled) {
  SketchOptions o;
  o.seed = 42;
  o.roughness = 1;
  o.strokeColor = "#1e1e1e";
  o.strokeWidth = 2;
  // Only filled shapes get the hachure fill options; the polyline is measured as a stroke alone.
  if (filled) {
    o.fillColor = "#a5d8ff";
    o.fillStyle = FillStyle::Hachure;
    o.fillWeight = 1;
    o.hachureGap = 8;
    o.hachureAngle = -41;
  }
  return o;
}

void BM_SketchRectangleHachure(benchmark::State& state) {
  const SketchOptions o = benchOptions(true);
  for (auto _ : state) {
    SketchDrawable d = sketchRectangle(10, 20, 200, 120, o);
    // DoNotOptimize on the ops keeps the generation from being optimised away.
    benchmark::DoNotOptimize(d.ops.data());
  }
}
BENCHMARK(BM_SketchRectangleHachure);

void BM_SketchEllipseHachure(benchmark::State& state) {
  const SketchOptions o = benchOptions(true);
  for (auto _ : state) {
    SketchDrawable d = sketchEllipse(110, 80, 200, 120, o);
    benchmark::DoNotOptimize(d.ops.data());
  }
}
BENCHMARK(BM_SketchEllipseHachure);

void BM_SketchPolyline(benchmark::State& state) {
  const SketchOptions o = benchOptions(false);
  std::vector<Point> pts;
  // The points form a sine wave 10 units apart and are built once, outside the timed loop.
  for (int i = 0; i < state.range(0); ++i) pts.push_back({i * 10.0, 50 + 40 * std::sin(i * 0.3)});
  for (auto _ : state) {
    SketchDrawable d = sketchPolyline(pts, o);
    benchmark::DoNotOptimize(d.ops.data());
  }
}
// One hundred points.
BENCHMARK(BM_SketchPolyline)->Arg(100);

}  // namespace
