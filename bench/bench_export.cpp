// Pictures of the 10,000-element bench scene, and what a copy costs the UI
// thread.
//
// BM_ExportPng/10000, BM_ExportSvg/10000, BM_ExportPdf/10000: the whole
// scene as the file the export writes (PNG encoded, SVG text, PDF bytes).
// The scene spreads over about 22,000 units a side, more pixels than a PNG
// may have at the menu's scales, so all three are made at scale 0.5.
// BM_CopySelection/1000: Ctrl+C of 1,000 selected elements up to the moment
// the UI thread is free again: the store's copy, the system clipboard told
// what is on offer, and the previous copy (with its pictures) let go. The
// pictures are then made on a worker, which the benchmark waits for after
// the timed copy.

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThreadPool>

#include "BenchScene.h"
#include "editor/canvas/clipboard/ClipboardPayload.h"
#include "editor/canvas/clipboard/SystemClipboard.h"
#include "editor/canvas/keys/KeyHandler.h"
#include "editor/model/SceneStore.h"
#include "editor/render/PngExport.h"
#include "editor/render/VectorExport.h"

namespace plenk {
namespace {

constexpr double kBenchExportScale = 0.5;

void exportAs(benchmark::State& state, PictureFormat format) {
  bench::useRealFonts();
  const ElementList elements = bench::makeMixedScene(static_cast<int>(state.range(0)), 1);
  for (auto _ : state) {
    const Result<QByteArray> bytes = renderPicture(format, elements, kBenchExportScale, "#ffffff");
    if (!bytes) {
      state.SkipWithError(bytes.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(bytes->size());
  }
}

void BM_ExportPng(benchmark::State& s) { exportAs(s, PictureFormat::png); }
void BM_ExportSvg(benchmark::State& s) { exportAs(s, PictureFormat::svg); }
void BM_ExportPdf(benchmark::State& s) { exportAs(s, PictureFormat::pdf); }

void BM_CopySelection(benchmark::State& state) {
  bench::useRealFonts();
  SceneStore store;
  SystemClipboard system(store, {});
  store.setElements(bench::makeMixedScene(static_cast<int>(state.range(0)), 1));
  std::vector<std::string> ids;
  for (const Element& e : store.state().elements) ids.emplace_back(e.id());
  store.select(ids);
  const KeyPress ctrlC{Qt::Key_C, QStringLiteral("c"), true};
  // What an earlier copy left on the clipboard, pictures made, is replaced
  // by the timed one, as when a user copies again.
  handleKey(ctrlC, CommandHooks{store});
  QThreadPool::globalInstance()->waitForDone();
  for (auto _ : state) handleKey(ctrlC, CommandHooks{store});
  // The pictures of a copy this large take far longer than the copy.
  QThreadPool::globalInstance()->waitForDone();
}

BENCHMARK(BM_ExportPng)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportSvg)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPdf)->Arg(10000)->Unit(benchmark::kMillisecond);
// The pictures made after each copy take far longer than the copy itself, so
// the copy is timed once rather than piling pictures up behind each other.
BENCHMARK(BM_CopySelection)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plenk
