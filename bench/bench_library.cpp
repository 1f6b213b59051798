// Merging a shared library file into a full library: the file read, its
// assets copied with fresh ids, the merge by group and name and the list
// stored again, as one import from the Explorer does it.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchScene.h"
#include "editor/feedback/NoticeStore.h"
#include "editor/library/LibraryFormat.h"
#include "editor/library/LibraryStore.h"
#include "editor/render/PngExport.h"
#include "platform/storage/LocalStorage.h"

namespace plenk {
namespace {

// `count` assets of six mixed elements each, with painted thumbnails; half of
// their names (the even ones) are shared by every set.
std::vector<Asset> makeAssets(int count, unsigned seed, const std::vector<std::string>& thumbnails) {
  std::vector<Asset> assets;
  assets.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Asset asset;
    asset.id = "asset-" + std::to_string(seed) + "-" + std::to_string(i);
    asset.name = "Shape " + std::to_string(i % 2 == 0 ? i : i + static_cast<int>(seed) * count);
    asset.category = "Group " + std::to_string(i % 12);
    asset.elements = bench::makeMixedScene(6, seed * 10000 + static_cast<unsigned>(i));
    asset.thumbnail = thumbnails[static_cast<std::size_t>(i) % thumbnails.size()];
    asset.width = 200;
    asset.height = 120;
    assets.push_back(std::move(asset));
  }
  return assets;
}

void BM_LibraryImport(benchmark::State& state) {
  bench::useRealFonts();
  const int count = static_cast<int>(state.range(0));
  std::vector<std::string> thumbnails;
  for (unsigned i = 0; i < 16; ++i) thumbnails.push_back(renderThumbnail(bench::makeMixedScene(6, 500 + i)));
  const std::string stored = serializeStoredAssets(makeAssets(count, 1, thumbnails));
  const std::string file = serializeLibrary(makeAssets(count, 2, thumbnails), "shared");
  NoticeStore notices;
  const ThumbnailMaker unused = [](const ElementList&) { return std::string(); };

  int added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MemoryStorage storage;
    storage.setItem(kLibraryStorageKey, stored);
    auto library = std::make_unique<LibraryStore>(storage, notices, unused);
    state.ResumeTiming();

    Result<std::vector<Asset>> parsed = parseLibrary(file, unused);
    added = library->importAssets(*parsed);
    benchmark::DoNotOptimize(added);

    state.PauseTiming();
    library.reset();
    state.ResumeTiming();
  }
  if (added != count / 2) state.SkipWithError("the merge took the wrong assets");
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
  state.counters["stored_MB"] = static_cast<double>(stored.size()) / 1e6;
}
BENCHMARK(BM_LibraryImport)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace plenk
