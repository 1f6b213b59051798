// Picking: the topmost element under a point in a large mixed scene, the way
// a click or a hover on the canvas finds its element (pick tolerance 6 at
// zoom 1). The canvas keeps a HitIndex per scene version, so the pick itself
// is what a pointer move costs; the index build and the plain list scan are
// measured beside it. The painter's scene index (ids, painted extents and
// their grid) is built once per scene version as well.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <random>
#include <vector>

#include "BenchScene.h"
#include "editor/model/Geometry.h"
#include "editor/model/HitIndex.h"
#include "editor/model/SceneIndex.h"

namespace plenk::bench {
namespace {

struct PickScene {
  ElementList scene;
  std::vector<Point> points;
};

const PickScene& pickScene(int count) {
  static std::map<int, PickScene> made;
  auto found = made.find(count);
  if (found != made.end()) return found->second;
  useRealFonts();
  PickScene s{makeMixedScene(count, 20240611u), std::vector<Point>(1024)};
  const Rect area = sceneBounds(s.scene).value_or(Rect{0, 0, 1, 1});
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> ux(area.x, area.x + area.width);
  std::uniform_real_distribution<double> uy(area.y, area.y + area.height);
  for (Point& p : s.points) p = {ux(rng), uy(rng)};
  return made.emplace(count, std::move(s)).first->second;
}

template <typename Pick>
void runPicks(benchmark::State& state, const PickScene& s, Pick pick) {
  std::size_t next = 0;
  std::size_t hits = 0;
  for (auto _ : state) {
    const std::optional<std::size_t> hit = pick(s.points[next++ % s.points.size()]);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_HitTestTopmost(benchmark::State& state) {
  const PickScene& s = pickScene(static_cast<int>(state.range(0)));
  const HitIndex index(s.scene);
  runPicks(state, s, [&](Point p) { return index.topmost(p, 6); });
}
BENCHMARK(BM_HitTestTopmost)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HitTestTopmostScan(benchmark::State& state) {
  const PickScene& s = pickScene(static_cast<int>(state.range(0)));
  runPicks(state, s, [&](Point p) { return topmostHit(s.scene, p, 6); });
}
BENCHMARK(BM_HitTestTopmostScan)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HitIndexBuild(benchmark::State& state) {
  const PickScene& s = pickScene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    HitIndex index(s.scene);
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(BM_HitIndexBuild)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SceneIndexBuild(benchmark::State& state) {
  const PickScene& s = pickScene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    SceneIndex index(s.scene);
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(BM_SceneIndexBuild)->Arg(10000)->Unit(benchmark::kMillisecond);

// A drag step's new list indexed from the previous list's index.
void BM_SceneIndexAfterDrag(benchmark::State& state) {
  const PickScene& s = pickScene(static_cast<int>(state.range(0)));
  const SceneIndex previous(s.scene);
  std::vector<Element> items = s.scene.items();
  Element& dragged = items[items.size() / 2];
  dragged = dragged.with({{Field::X, Json(dragged.x() + 5)}, {Field::Y, Json(dragged.y() + 5)}});
  const ElementList next(std::move(items));
  for (auto _ : state) {
    SceneIndex index(next, previous);
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(BM_SceneIndexAfterDrag)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plenk::bench
