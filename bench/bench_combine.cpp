// Shape combination: the union of two overlapping 64-point ellipses, the same
// input bench/compare/combine.mjs gives the reference clipper.

#include <benchmark/benchmark.h>

#include <vector>

#include "editor/model/Combine.h"

namespace plenk {
namespace {

Element ellipse(double x, double y, double w, double h) {
  return Element(Json::object({{"id", "e"}, {"type", "ellipse"}, {"x", x}, {"y", y}, {"width", w}, {"height", h},
                               {"angle", 0}, {"strokeColor", "#1e1e1e"}, {"backgroundColor", "transparent"},
                               {"fillStyle", "hachure"}, {"seed", 1}}));
}

// Outlines, clipping and building the path element: everything the combine
// command does apart from replacing the operands in the scene.
void BM_Combine_union(benchmark::State& state) {
  // Centres (100, 100) and (160, 130), half-axes 100 x 60.
  const std::vector<Element> operands = {ellipse(0, 40, 200, 120), ellipse(60, 70, 200, 120)};
  for (auto _ : state) {
    std::optional<Element> path = combineElements(operands, CombineOperation::Union);
    benchmark::DoNotOptimize(path);
  }
}
BENCHMARK(BM_Combine_union)->Name("BM_Combine/union")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plenk
