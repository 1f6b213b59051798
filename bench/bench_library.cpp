// The asset library: merging a shared library file into a full library (the
// file read, its assets copied with fresh ids and merged by group and name,
// as one import from the Explorer does it; the stored list is written out on
// a worker afterwards), painting thumbnails on the workers, and the panel's
// first frame over a large library.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <ctime>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "LightTheme.h"
#include "NoDialogs.h"
#include "editor/feedback/NoticeStore.h"
#include "editor/library/LibraryCommands.h"
#include "editor/library/LibraryFormat.h"
#include "editor/library/LibraryPanel.h"
#include "editor/library/LibraryStore.h"
#include "editor/library/LibraryThumbnails.h"
#include "editor/render/QtTextMeasurer.h"
#include "editor/model/SceneStore.h"
#include "editor/render/PngExport.h"
#include "editor/workspace/DocumentCommands.h"
#include "editor/workspace/NativeDialogs.h"
#include "editor/workspace/WorkspaceHost.h"
#include "editor/workspace/WorkspaceStore.h"
#include "platform/storage/LocalStorage.h"

namespace plenk {
namespace {

// Processor time of every thread of the process, in milliseconds: on a busy
// machine the real time of work spread over the workers says little.
double processMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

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
  double busy = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MemoryStorage storage;
    storage.setItem(kLibraryStorageKey, stored);
    auto library = std::make_unique<LibraryStore>(storage, notices, unused);
    library->storeInBackground();
    state.ResumeTiming();

    const double start = processMs();
    Result<std::vector<Asset>> parsed = parseLibrary(file, unused);
    added = library->importAssets(std::move(parsed.value()));
    benchmark::DoNotOptimize(added);
    busy += processMs() - start;

    state.PauseTiming();
    QThreadPool::globalInstance()->waitForDone();
    library.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  if (added != count / 2) state.SkipWithError("the merge took the wrong assets");
  state.counters["all_threads_ms"] = busy / static_cast<double>(state.iterations());
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
  state.counters["stored_MB"] = static_cast<double>(stored.size()) / 1e6;
}
BENCHMARK(BM_LibraryImport)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Thumbnails of freshly made assets of 50 elements each, painted on the
// workers with nothing cached, until every card has its picture. No text
// measured by an earlier iteration is taken from the measurer's widths or
// the shared store of shapes (the font engines stay warm, as in a running
// program).
void BM_LibraryThumbnails(benchmark::State& state) {
  bench::useRealFonts();
  const int count = static_cast<int>(state.range(0));
  std::vector<ElementList> assets;
  for (int i = 0; i < count; ++i) assets.push_back(bench::makeMixedScene(50, 7000 + static_cast<unsigned>(i)));

  double busy = 0;
  for (auto _ : state) {
    state.PauseTiming();
    installQtTextMeasurer().forgetMeasurements();
    auto thumbnails = std::make_unique<LibraryThumbnails>(2);
    std::vector<std::string> urls(assets.size());
    int answered = 0;
    state.ResumeTiming();
    const double start = processMs();

    for (std::size_t i = 0; i < assets.size(); ++i) {
      thumbnails->paintThumbnail(assets[i], [&urls, &answered, i](std::string url) {
        urls[i] = std::move(url);
        ++answered;
      });
    }
    thumbnails->waitForWorkers();
    while (answered < count) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    for (const std::string& url : urls) {
      if (!thumbnails->pictureOf(url)) state.SkipWithError("a card has no picture");
    }
    busy += processMs() - start;

    state.PauseTiming();
    thumbnails.reset();
    state.ResumeTiming();
  }
  state.counters["all_threads_ms"] = busy / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LibraryThumbnails)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();


// The panel opened over a library of `count` assets, up to its first frame
// drawn; the cards' pictures are already made, as after the first opening.
void BM_LibraryPanelOpen(benchmark::State& state) {
  bench::useRealFonts();
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    state.SkipWithError("needs a widgets application");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  std::vector<std::string> thumbnailTexts;
  for (unsigned i = 0; i < 16; ++i) thumbnailTexts.push_back(renderThumbnail(bench::makeMixedScene(6, 900 + i)));
  MemoryStorage storage;
  storage.setItem(kLibraryStorageKey, serializeStoredAssets(makeAssets(count, 3, thumbnailTexts)));
  NoticeStore notices;
  SceneStore scene;
  bench::NoDialogs dialogs;
  WorkspaceHost host(nullptr);
  WorkspaceStore workspace(host, dialogs, scene);
  LibraryStore library(storage, notices, [](const ElementList&) { return std::string(); });
  LibraryCommands commands(library, workspace, host, dialogs);
  LibraryThumbnails thumbnails(1);
  for (const std::string& text : thumbnailTexts) thumbnails.pictureOf(text);
  thumbnails.waitForWorkers();
  QCoreApplication::processEvents();

  bench::LightTheme theme;
  QWidget area;
  area.resize(1000, 800);
  QImage frame(LibraryPanel::kWidth, 800, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    auto* panel =
        new LibraryPanel(LibraryPanelServices{library, commands, scene, notices, thumbnails, {}}, theme.store, &area);
    panel->placeIn(area.rect());
    panel->render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
    state.PauseTiming();
    delete panel;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LibraryPanelOpen)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace plenk
