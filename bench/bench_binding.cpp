// Re-routing bound connectors while a shape is dragged.
//
// BM_RerouteAfterMove/N: the mixed N-element scene with its own connectors
// bound, more arrows bound between its shapes until 3,000 lines are bound,
// ten of them to one rectangle; every line routed once. Each step moves the
// rectangle (untimed) and times re-routing the lines that follow it, the
// lines indexed once for the drag.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "editor/model/Binding.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/Geometry.h"

namespace plenk {
namespace {

constexpr std::size_t kBoundLines = 3000;
constexpr int kLinesOnTarget = 10;

Json bindingTo(std::string_view id) { return Json::object({{"elementId", Json(std::string(id))}}); }

Element arrowBetween(const Element& from, const Element& to) {
  const Point a = boundsCenter(elementBounds(from));
  const Point b = boundsCenter(elementBounds(to));
  return createElement("arrow", a.x, a.y, Style{})
      .with({{Field::Points, pointsToJson({{0, 0}, {b.x - a.x, b.y - a.y}})},
             {Field::StartBinding, bindingTo(from.id())},
             {Field::EndBinding, bindingTo(to.id())}});
}

struct RerouteScene {
  ElementList elements;
  std::size_t target = 0;  // the rectangle the ten arrows end on
};

RerouteScene rerouteScene(int count) {
  std::vector<Element> items = bench::makeMixedScene(count, 7).items();
  std::vector<std::size_t> shapes;
  std::size_t bound = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (isBindable(items[i])) shapes.push_back(i);
    if (items[i].has(Field::StartBinding) || items[i].has(Field::EndBinding)) ++bound;
  }
  std::size_t target = items.size() / 2;
  while (target < items.size() && items[target].type() != "rectangle") ++target;
  std::vector<Element> added;
  for (int k = 0; k < kLinesOnTarget; ++k) added.push_back(arrowBetween(items[shapes[static_cast<std::size_t>(k) * 7]], items[target]));
  bound += added.size();
  // The rest join neighbours in list order: they may lie anywhere.
  for (std::size_t k = 0; bound < kBoundLines && k + 1 < shapes.size(); ++k, ++bound) {
    if (shapes[k] == target || shapes[k + 1] == target) continue;
    added.push_back(arrowBetween(items[shapes[k]], items[shapes[k + 1]]));
  }
  items.insert(items.end(), added.begin(), added.end());
  return {rerouteBoundLines(ElementList(std::move(items))), target};
}

void BM_RerouteAfterMove(benchmark::State& state) {
  const RerouteScene scene = rerouteScene(static_cast<int>(state.range(0)));
  const Element& target = scene.elements[scene.target];
  const std::vector<std::string> moving{std::string(target.id())};
  const BoundLineIndex index(scene.elements);
  int i = 0;
  for (auto _ : state) {
    std::vector<Element> items = scene.elements.items();
    items[scene.target] = target.with({{Field::X, target.x() + 40 * (i % 5)}, {Field::Y, target.y() - 30 * (i % 3)}});
    ++i;
    const ElementList moved(std::move(items));
    const auto start = std::chrono::steady_clock::now();
    const ElementList routed = rerouteLinesOf(moved, moving, index);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(routed);
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK(BM_RerouteAfterMove)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plenk
