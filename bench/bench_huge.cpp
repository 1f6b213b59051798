// Documents holding one huge thing, opened and exported.
//
// BM_OpenHuge/<doc>: from the file's text to the first exact frame of the
// view: parse, load into a SceneStore, fit the camera to a 1920 x 1080 view
// and bring the canvas surface's picture to a direct paint of the request
// (what the workers paint, delivered). The counter uiMaxMs is the longest
// single stretch the benchmark's thread (standing for the UI thread) spent
// in one step: loading, one frame, or one delivery of the workers' reports.
// Parsing runs on a thread of its own in the program, and so does
// preparing what the window needs first (the measured and indexed scene,
// the findings): both count towards the time to the first frame (parseMs)
// but are not stretches of the UI thread, and neither is waiting for the
// workers; readMs is the parsing alone. A huge scene is indexed by bounds of its texts and shows before
// all of them are shaped (SceneIndex::prepare); measuring the rest, which
// starts once the first sharp picture is up, is not part of the time.
// closeMs is what closing the document again costs the UI thread
// (not part of the time).
// BM_ExportHuge/<doc>: the PNG picture of the document at the export's
// default scale, encoded.
//
// Documents:
//   label10MB: a rectangle whose label is one line of 10 MB of words.
//   mindText10MB: a central idea and a branch whose keyword is that line.
//   points100k, points1M: an arrow through 10^5 or 10^6 points of a wave
//   2000 units wide, so the picture keeps its size while the points grow.
//   mindChain100k: 100,000 mind nodes, each the child of the one before.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <numbers>
#include <memory>
#include <string>
#include <thread>

#include "BenchScene.h"
#include "editor/canvas/CanvasController.h"
#include "editor/canvas/CanvasPicture.h"
#include "editor/model/Document.h"
#include "editor/model/SceneStore.h"
#include "editor/render/QtTextMeasurer.h"
#include "editor/render/PngExport.h"
#include "editor/workspace/DocumentCommands.h"

namespace plenk {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

std::string wrapDocument(std::string_view kind, const std::string& elements) {
  return std::string(R"({"type":"plenk","version":1,"diagramType":")") + std::string(kind) +
         R"(","elements":[)" + elements + R"(],"appState":{"viewBackgroundColor":"#ffffff"}})";
}

std::string longLine(std::size_t bytes) {
  static const char* const kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing", "elit"};
  std::string s;
  s.reserve(bytes + 16);
  unsigned state = 1;
  while (s.size() < bytes) {
    state = state * 1103515245u + 12345u;
    s += kWords[(state >> 16) % 8];
    s += ' ';
  }
  s.resize(bytes);
  return s;
}

std::string labelDocument() {
  return wrapDocument("flowchart", R"({"id":"a","type":"rectangle","x":0,"y":0,"width":200,"height":100,)"
                                   R"("strokeColor":"#1e1e24","backgroundColor":"transparent","label":")" +
                                       longLine(10'000'000) + "\"}");
}

std::string mindTextDocument() {
  return wrapDocument("mindmap", R"({"id":"c","type":"mindNode","x":0,"y":0,"width":0,"height":0,"mindLevel":0,)"
                                 R"("mindParent":null,"text":"Centre"},)"
                                 R"({"id":"n","type":"mindNode","x":300,"y":0,"width":0,"height":0,"mindLevel":1,)"
                                 R"("mindParent":"c","branchColor":"#e03131","text":")" +
                                     longLine(10'000'000) + "\"}");
}

std::string pointsDocument(int count) {
  std::string points;
  points.reserve(static_cast<std::size_t>(count) * 20);
  char buf[64];
  for (int i = 0; i < count; ++i) {
    const double x = i * 2000.0 / count;
    const double y = 400 * std::sin(i * 2 * std::numbers::pi * 40 / count);
    std::snprintf(buf, sizeof buf, "%s[%.3f,%.3f]", i ? "," : "", x, y);
    points += buf;
  }
  return wrapDocument("flowchart", R"({"id":"a","type":"arrow","x":0,"y":0,"width":2000,"height":800,)"
                                   R"("strokeColor":"#1e1e24","strokeWidth":2,"roughness":1,"seed":7,)"
                                   R"("endArrowhead":"arrow","points":[)" +
                                       points + "]}");
}

std::string mindChainDocument(int count) {
  std::string elements = R"({"id":"m0","type":"mindNode","x":0,"y":0,"width":0,"height":0,"mindLevel":0,)"
                         R"("mindParent":null,"text":"Centre"})";
  char buf[256];
  for (int i = 1; i < count; ++i) {
    std::snprintf(buf, sizeof buf,
                  R"(,{"id":"m%d","type":"mindNode","x":%d,"y":%d,"width":0,"height":0,"mindLevel":%d,)"
                  R"("mindParent":"m%d","branchColor":"#1971c2","text":"node %d"})",
                  i, (i % 300) * 120, (i / 300) * 60, i, i - 1, i);
    elements += buf;
  }
  return wrapDocument("mindmap", elements);
}

const std::string& documentText(int which) {
  static const std::function<std::string()> kMakers[] = {labelDocument, mindTextDocument,
                                                         [] { return pointsDocument(100'000); },
                                                         [] { return pointsDocument(1'000'000); },
                                                         [] { return mindChainDocument(100'000); }};
  static std::string texts[std::size(kMakers)];
  if (texts[which].empty()) texts[which] = kMakers[which]();
  return texts[which];
}

enum Doc { kLabel, kMindText, kPoints100k, kPoints1M, kMindChain };

// A document open in the window: its store, controller and picture.
struct Opened {
  SceneStore store;
  CanvasController controller{store};
  CanvasPicture surface;
  Result<Document> document = Result<Document>::fail("");
};

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void openHuge(benchmark::State& state, Doc which) {
  bench::useRealFonts();
  const std::string& text = documentText(which);
  double longest = 0;
  // The longest stretch of each kind of step.
  double parse = 0, read = 0, load = 0, frame = 0, deliver = 0, close = 0;
  for (auto _ : state) {
    // No line measured or shaped by an earlier iteration is taken from the
    // measurer's widths or the shared store of shapes (the font engines' own
    // caches stay warm, as in a running program).
    installQtTextMeasurer().forgetMeasurements();
    const auto start = std::chrono::steady_clock::now();
    // Each step the UI thread runs in one go, timed on its own.
    const auto timed = [&](double& kind, const auto& run) {
      const auto t = std::chrono::steady_clock::now();
      run();
      const double ms = msSince(t);
      kind = std::max(kind, ms);
      longest = std::max(longest, ms);
    };
    auto opened = std::make_unique<Opened>();
    SceneStore& store = opened->store;
    CanvasController& controller = opened->controller;
    CanvasPicture& surface = opened->surface;
    Result<Document>& document = opened->document;
    timed(load, [&] { controller.resize(kWidth, kHeight); });
    {
      // On a thread of its own, as the program reads a file: what it
      // allocates comes from that thread's memory, not the UI thread's.
      const auto t = std::chrono::steady_clock::now();
      double readOnly = 0;
      std::thread reader([&] {
        document = parseDocument(text);
        readOnly = msSince(t);
        if (document) prepareReadDocument(*document);
      });
      reader.join();
      parse = std::max(parse, msSince(t));
      read = std::max(read, readOnly);
    }
    if (!document) {
      state.SkipWithError("the document does not parse");
      return;
    }
    // Loading fits the camera to the scene.
    timed(load, [&] { store.loadDocument(*document); });
    timed(frame, [&] { surface.update(controller.paintRequest(1)); });
    while (!surface.isSettled()) {
      timed(deliver, [] { QCoreApplication::processEvents(); });
      if (!surface.isSettled()) QThread::msleep(1);
    }
    state.SetIterationTime(msSince(start) / 1000);
    // Not part of the opening: the document closed again, on the UI thread.
    const auto t = std::chrono::steady_clock::now();
    opened.reset();
    close = std::max(close, msSince(t));
    // Measuring the rest of the scene stops with it; nothing it measured is
    // left for the next opening.
    CanvasPicture::waitForRefining();
  }
  state.counters["uiMaxMs"] = longest;
  state.counters["parseMs"] = parse;
  state.counters["readMs"] = read;
  state.counters["loadFitMs"] = load;
  state.counters["frameMs"] = frame;
  state.counters["deliverMs"] = deliver;
  state.counters["closeMs"] = close;
}

void exportHuge(benchmark::State& state, Doc which) {
  bench::useRealFonts();
  const Result<Document> document = parseDocument(documentText(which));
  if (!document) {
    state.SkipWithError("the document does not parse");
    return;
  }
  for (auto _ : state) {
    const Result<QImage> image = renderPngImage(document->elements);
    if (!image) {
      state.SkipWithError(image.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(encodePng(*image).size());
  }
}

void BM_OpenHuge_label10MB(benchmark::State& s) { openHuge(s, kLabel); }
void BM_OpenHuge_mindText10MB(benchmark::State& s) { openHuge(s, kMindText); }
void BM_OpenHuge_points1M(benchmark::State& s) { openHuge(s, kPoints1M); }
void BM_OpenHuge_mindChain100k(benchmark::State& s) { openHuge(s, kMindChain); }
void BM_ExportHuge_points100k(benchmark::State& s) { exportHuge(s, kPoints100k); }
void BM_ExportHuge_points1M(benchmark::State& s) { exportHuge(s, kPoints1M); }

BENCHMARK(BM_OpenHuge_label10MB)->Name("BM_OpenHuge/label10MB")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHuge_mindText10MB)->Name("BM_OpenHuge/mindText10MB")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHuge_points1M)->Name("BM_OpenHuge/points1M")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHuge_mindChain100k)->Name("BM_OpenHuge/mindChain100k")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportHuge_points100k)->Name("BM_ExportHuge/points100k")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportHuge_points1M)->Name("BM_ExportHuge/points1M")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plenk
