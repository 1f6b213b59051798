// BM_PaintScene/N: one full paint of a mixed scene of N elements (every type,
// a tenth filled, some rotated, some labelled), all in view, on a 1920 x 1080
// ARGB32_Premultiplied surface at dpr 1, warm: one paint before the timed ones
// fills the caches (shapes, text lines, outlines, scene index), as when a
// canvas repaints its scene.
// BM_PaintSceneCold/N: the same with the caches emptied before every paint.
// BM_PaintRegion/N: see there.
// BM_PaintSceneZoomedIn/N: the camera zoomed in on the scene's centre so that
// about a twentieth of the scene is in view.
// With PLENK_BENCH_UNTUNED set, the painter's shortcuts (cache, culling, lean
// state) are off: the figures of a paint without them.
// With PLENK_BENCH_DUMP_DIR set, the
// scene document and its camera are written there for bench/compare/paint.mjs.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchScene.h"
#include "editor/model/Document.h"
#include "editor/model/Geometry.h"
#include "editor/render/PaintTuning.h"
#include "editor/render/RenderCaches.h"
#include "editor/render/ScenePainter.h"

namespace plenk {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

PaintRequest paintRequestFor(int count) {
  bench::useRealFonts();
  if (std::getenv("PLENK_BENCH_UNTUNED")) setPaintTuning({false, false, false});
  PaintRequest request;
  request.elements = bench::makeMixedScene(count, 7);
  const Rect b = sceneBounds(request.elements).value_or(Rect{0, 0, 1, 1});
  // Everything in view: the scene's bounds fitted into the surface.
  const double zoom = std::min(kWidth / std::max(b.width, 1.0), kHeight / std::max(b.height, 1.0));
  request.camera = Camera{b.x + b.width / 2 - kWidth / 2.0 / zoom, b.y + b.height / 2 - kHeight / 2.0 / zoom, zoom};
  request.dpr = 1;
  request.width = kWidth;
  request.height = kHeight;
  if (const char* dir = std::getenv("PLENK_BENCH_DUMP_DIR")) {
    const std::string base = std::string(dir) + "/paint-" + std::to_string(count);
    std::ofstream(base + ".plenk", std::ios::binary)
        << serializeDocument(request.elements, Json("freestyle"), Json("#ffffff"));
    std::ofstream camera(base + ".camera.json", std::ios::binary);
    camera.precision(17);
    camera << "{\"x\":" << request.camera.x << ",\"y\":" << request.camera.y << ",\"zoom\":" << request.camera.zoom
        << ",\"width\":" << kWidth << ",\"height\":" << kHeight << "}\n";
  }
  return request;
}

void BM_PaintScene(benchmark::State& state) {
  const PaintRequest request = paintRequestFor(static_cast<int>(state.range(0)));
  QImage surface(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  paintScene(surface, request);  // warm: what a canvas repainting its scene keeps is kept
  for (auto _ : state) {
    paintScene(surface, request);
    benchmark::DoNotOptimize(surface.constBits());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_PaintSceneCold(benchmark::State& state) {
  const PaintRequest request = paintRequestFor(static_cast<int>(state.range(0)));
  QImage surface(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    state.PauseTiming();
    clearPaintCaches();
    state.ResumeTiming();
    paintScene(surface, request);
    benchmark::DoNotOptimize(surface.constBits());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PaintSceneCold)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PaintSceneZoomedIn(benchmark::State& state) {
  PaintRequest request = paintRequestFor(static_cast<int>(state.range(0)));
  const Rect b = sceneBounds(request.elements).value_or(Rect{0, 0, 1, 1});
  // The view at the fitted zoom covers at least the scene; zoom in until it
  // covers a twentieth of the scene's area, about its centre.
  const double fitted = request.camera.zoom;
  const double viewArea = (kWidth / fitted) * (kHeight / fitted);
  const double zoom = fitted * std::sqrt(viewArea / (0.05 * std::max(b.width * b.height, 1.0)));
  request.camera = Camera{b.x + b.width / 2 - kWidth / 2.0 / zoom, b.y + b.height / 2 - kHeight / 2.0 / zoom, zoom};
  QImage surface(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    paintScene(surface, request);
    benchmark::DoNotOptimize(surface.constBits());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PaintSceneZoomedIn)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same scene without any text (labels, texts, notes' words, box rows):
// shows how much of a paint is text layout and drawing.
void BM_PaintSceneWithoutText(benchmark::State& state) {
  PaintRequest request = paintRequestFor(static_cast<int>(state.range(0)));
  std::vector<Element> bare;
  for (const Element& e : request.elements) {
    const std::string_view type = e.type();
    if (type == "text" || type == "object" || type == "entity" || type == "mindNode") continue;
    bare.push_back(e.without(Field::Label).without(Field::Text).without(Field::StartLabel).without(Field::EndLabel));
  }
  request.elements = ElementList(std::move(bare));
  QImage surface(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    paintScene(surface, request);
    benchmark::DoNotOptimize(surface.constBits());
  }
}
BENCHMARK(BM_PaintSceneWithoutText)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PaintScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// BM_PaintRegion/N: a 256 x 256 pixel rectangle of the scene around one
// element near its middle, at the camera of BM_PaintScene, warm: what a canvas
// repaints when one element changes.
void BM_PaintRegion(benchmark::State& state) {
  const PaintRequest request = paintRequestFor(static_cast<int>(state.range(0)));
  const Element& target = request.elements[request.elements.size() / 2];
  const Bounds b = elementBounds(target);
  const double s = request.camera.zoom * request.dpr;
  const int cx = static_cast<int>(((b.minX + b.maxX) / 2 - request.camera.x) * s);
  const int cy = static_cast<int>(((b.minY + b.maxY) / 2 - request.camera.y) * s);
  const DeviceRect region{std::clamp(cx - 128, 0, kWidth - 256), std::clamp(cy - 128, 0, kHeight - 256), 256, 256};
  QImage surface(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&surface);
  RenderCaches caches;
  paintScene(painter, request, PaintScope{}, &caches);
  for (auto _ : state) {
    paintRegion(painter, request, region, &caches);
    benchmark::DoNotOptimize(surface.constBits());
  }
  // How many elements the region's paint took on, against how many truly show there.
  const Bounds world{request.camera.x + region.x / s, request.camera.y + region.y / s,
                     request.camera.x + (region.x + region.width) / s, request.camera.y + (region.y + region.height) / s};
  const SceneIndex index(request.elements);
  state.counters["painted"] = static_cast<double>(index.elementsMeeting(world).size());
  int inside = 0;
  for (const Element& e : request.elements) {
    const Bounds b = elementBounds(e);
    inside += b.maxX >= world.minX && b.minX <= world.maxX && b.maxY >= world.minY && b.minY <= world.maxY;
  }
  state.counters["inRegion"] = inside;
}
BENCHMARK(BM_PaintRegion)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plenk
