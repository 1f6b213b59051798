// Keeping a draft of a large scene: what the UI thread pays to hand it over,
// and what the writer's thread pays to serialise and put it in place.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchScene.h"
#include "editor/model/SceneStore.h"
#include "editor/workspace/drafts/DraftWriter.h"

namespace plenk {
namespace {

constexpr unsigned kSeed = 7;

SceneStore& sceneOf(int count) {
  static SceneStore store;
  static int loaded = -1;
  if (loaded != count) {
    store.setElements(bench::makeMixedScene(count, kSeed));
    loaded = count;
  }
  return store;
}

const std::optional<std::string> kPath = std::string("/home/someone/diagrams/plan.plenk");
const std::optional<DiskStamp> kBase = DiskStamp{123456, 1797000000000, 0x1234abcd};

void BM_DraftSnapshot(benchmark::State& state) {
  SceneStore& store = sceneOf(static_cast<int>(state.range(0)));
  QTemporaryDir folder;
  DraftWriter writer{DraftFolder(folder.path().toStdString())};
  std::int64_t now = 1797000000000;
  for (auto _ : state) {
    writer.hand(DraftSnapshot::of(store.state(), kPath, kBase, ++now));
  }
  // Past the timed loop: the writer's work is the other benchmark's figure.
  writer.finish();
}
BENCHMARK(BM_DraftSnapshot)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_DraftWrite(benchmark::State& state) {
  SceneStore& store = sceneOf(static_cast<int>(state.range(0)));
  QTemporaryDir folder;
  const DraftFolder drafts(folder.path().toStdString());
  const DraftSnapshot snapshot = DraftSnapshot::of(store.state(), kPath, kBase, 1797000000000);
  for (auto _ : state) {
    if (!writeDraft(drafts, snapshot)) state.SkipWithError("the draft could not be written");
  }
}
BENCHMARK(BM_DraftWrite)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plenk
