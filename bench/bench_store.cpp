// Scene store figures: one pointer move of a drag, the memory one recorded
// undo step costs, and telling what a step changed.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <malloc.h>  // malloc_usable_size (glibc), _msize (Windows)

#include "BenchScene.h"
#include "editor/model/ChangeSet.h"
#include "editor/model/SceneStore.h"

// Counts the bytes the heap really hands out (usable size, its rounding
// included) while gCounting is set. Replacing the global allocator affects the
// whole benchmark program; when not counting it costs one relaxed load.
namespace {
std::atomic<bool> gCounting{false};
std::atomic<long long> gLiveBytes{0};

std::size_t blockSize(void* p) {
#if defined(_WIN32)
  return _msize(p);
#else
  return malloc_usable_size(p);
#endif
}
}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  if (gCounting.load(std::memory_order_relaxed)) gLiveBytes.fetch_add(blockSize(p), std::memory_order_relaxed);
  return p;
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  void* p = std::malloc(n ? n : 1);
  if (p && gCounting.load(std::memory_order_relaxed)) gLiveBytes.fetch_add(blockSize(p), std::memory_order_relaxed);
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  if (gCounting.load(std::memory_order_relaxed)) gLiveBytes.fetch_sub(blockSize(p), std::memory_order_relaxed);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace plenk {
namespace {

constexpr unsigned kSceneSeed = 20240611u;

struct DragFixture {
  SceneStore store;
  std::size_t dragged = 0;

  explicit DragFixture(int count) {
    Document doc;
    doc.elements = bench::makeMixedScene(count, kSceneSeed);
    store.loadDocument(doc);
    dragged = doc.elements.size() / 2;
    store.select({std::string(doc.elements[dragged].id())});
  }

  // What the canvas does on a pointer move: a new list in which only the
  // dragged record is replaced. It found the dragged element's place when
  // the gesture started.
  void moveBy(double dx, double dy) {
    std::vector<Element> next = store.state().elements.items();
    const Element& e = next[dragged];
    next[dragged] = e.with({{Field::X, Json(e.x() + dx)}, {Field::Y, Json(e.y() + dy)}});
    store.setElements(ElementList(std::move(next)));
  }
};

void BM_DragStep(benchmark::State& state) {
  DragFixture f(static_cast<int>(state.range(0)));
  std::size_t seen = 0;
  const Subscription listening =
      f.store.subscribe([&](const SceneState&, const SceneState& after) { seen += after.elements.size(); });
  f.store.commit();
  double d = 1;
  for (auto _ : state) {
    f.moveBy(d, -d);
    d = -d;
  }
  benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_DragStep)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HistoryStep(benchmark::State& state) {
  constexpr int kSteps = 200;
  double bytesPerStep = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<DragFixture>(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    gLiveBytes.store(0);
    gCounting.store(true);
    for (int i = 0; i < kSteps; ++i) {
      f->store.commit();
      f->moveBy(1, 1);
    }
    gCounting.store(false);
    bytesPerStep = static_cast<double>(gLiveBytes.load()) / kSteps;
    state.PauseTiming();
    f.reset();
    state.ResumeTiming();
  }
  state.counters["bytes_per_step"] = bytesPerStep;
}
BENCHMARK(BM_HistoryStep)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a repaint after one drag step asks: which ids changed.
void BM_DiffDragStep(benchmark::State& state) {
  DragFixture f(static_cast<int>(state.range(0)));
  const ElementList before = f.store.state().elements;
  f.moveBy(1, 1);
  const ElementList after = f.store.state().elements;
  for (auto _ : state) benchmark::DoNotOptimize(diffElements(before, after));
}
BENCHMARK(BM_DiffDragStep)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Bringing the element in the middle to the front: every later record moves.
void BM_DiffBringToFront(benchmark::State& state) {
  const ElementList before = bench::makeMixedScene(static_cast<int>(state.range(0)), kSceneSeed);
  std::vector<Element> items = before.items();
  const Element raised = items[items.size() / 2];
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(items.size() / 2));
  items.push_back(raised);
  const ElementList after(std::move(items));
  for (auto _ : state) benchmark::DoNotOptimize(diffElements(before, after));
}
BENCHMARK(BM_DiffBringToFront)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plenk
