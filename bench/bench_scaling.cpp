// How the cost of text and geometry grows with what a user can make long: each
// benchmark runs at n and 10 n, and the two medians should differ by about ten
// (at most n log n). Texts are new on every run, as when one is pasted, and
// exports start with the painter's caches and the remembered widths emptied,
// as when a document is opened.
//
// BM_WrapLongWord/N: one N-character word (a pasted token) wrapped in a note 50
// units wide, in the default font at the notes' size.
// BM_ScaleWrapLongWordInFont/F/N: the same in each font preset F.
// BM_ScaleWrapWords/N, BM_ScaleWrapJapanese/N: N characters of words, and of
// Japanese without spaces, wrapped in a note of the size a click makes.
// BM_ScaleMeasureText/N: measuring a text of N characters in lines of 40.
// BM_ScaleExport<What>/N: exporting one element with N of something: the
// characters of a note's text, of a shape's label, of a connector's label or
// of a mind-map keyword; the points of a connector or a freehand stroke; the
// members of a class or an entity box; the outlines of a combined path. Boxes
// are exported at half and keywords at a quarter of a pixel per unit, so that
// the largest pictures can be made.
// BM_ScaleFreehandOutline/N: the outline of a freehand stroke of N points.
// BM_ScaleDocumentRead/N, BM_ScaleDocumentWrite/N: a mixed document of N
// elements; BM_ScaleDocumentReadStroke/N: one stroke of N points.

#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "editor/model/Document.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/MindMetrics.h"
#include "editor/model/Style.h"
#include "editor/model/TextMetrics.h"
#include "editor/render/PaintTuning.h"
#include "editor/render/PngExport.h"
#include "editor/render/QtTextMeasurer.h"
#include "platform/freehand/Freehand.h"

namespace plenk {
namespace {

constexpr double kNoteFontSize = 16;
constexpr double kNotePaddings = 16;
constexpr double kClickNoteWidth = 180;

// Pseudo-random picks, so that texts do not repeat themselves: a text made of
// one phrase over and over would be measured from remembered widths.
class Picks {
 public:
  explicit Picks(std::uint32_t seed) : engine_(seed) {}
  std::size_t operator()(std::size_t below) { return std::uniform_int_distribution<std::size_t>(0, below - 1)(engine_); }

 private:
  std::mt19937 engine_;
};

// A base64-like token: letters of every width, digits and signs, no space.
std::string token(std::size_t length, std::uint32_t seed = 1) {
  static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  Picks pick(seed);
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out += kAlphabet[pick(kAlphabet.size())];
  return out;
}

std::string words(std::size_t length, std::uint32_t seed = 1) {
  static constexpr std::string_view kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "a", "lazy",
                                                "dog", "while", "seven", "wizards", "quietly", "hex", "Grüße"};
  Picks pick(seed);
  std::string out;
  while (out.size() < length) {
    out += kWords[pick(std::size(kWords))];
    out += ' ';
  }
  out.resize(length);
  return out;
}

std::string japanese(std::size_t characters, std::uint32_t seed = 1) {
  static constexpr std::string_view kText[] = {"日", "本", "語", "の", "文", "章", "を", "書",
                                               "き", "ま", "す", "。", "東", "京", "ア", "イ"};
  Picks pick(seed);
  std::string out;
  for (std::size_t i = 0; i < characters; ++i) out += kText[pick(std::size(kText))];
  return out;
}

// Words in lines of 40 characters.
std::string lines(std::size_t length, std::uint32_t seed = 1) {
  std::string out = words(length, seed);
  for (std::size_t i = 40; i < out.size(); i += 41) out[i] = '\n';
  return out;
}

std::size_t sizeArg(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

// Each run lays out a text never seen before (made outside the timing), as
// when one is pasted: the fonts are loaded, the widths are not known.
// Seeds are never used twice in one process, so no run, repetition or other
// benchmark meets a text whose widths are remembered.
std::uint32_t nextSeed() {
  static std::uint32_t seed = 0;
  return ++seed;
}

template <typename Make, typename Lay>
void freshTexts(benchmark::State& state, const Make& make, const Lay& lay) {
  bench::useRealFonts();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string text = make(sizeArg(state), nextSeed());
    state.ResumeTiming();
    benchmark::DoNotOptimize(lay(text));
  }
  state.SetComplexityN(state.range(0));
}

auto wrapIn(double noteWidth) {
  return [noteWidth](const std::string& text) {
    return wrapText(text, noteWidth - kNotePaddings, kNoteFontSize, kDefaultFontFamily);
  };
}

void BM_WrapLongWord(benchmark::State& state) {
  freshTexts(state, token, wrapIn(50));
}
void BM_ScaleWrapWords(benchmark::State& state) {
  freshTexts(state, words, wrapIn(kClickNoteWidth));
}
void BM_ScaleWrapJapanese(benchmark::State& state) {
  freshTexts(state, japanese, wrapIn(kClickNoteWidth));
}
void BM_ScaleMeasureText(benchmark::State& state) {
  freshTexts(state, lines, [](const std::string& text) {
    return measureText(text, kTextDefaultFontSize, kDefaultFontFamily);
  });
}
BENCHMARK(BM_WrapLongWord)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same in each font preset (0 "Hand", 1 "Normal", 2 "Code"): exact widths
// need every piece shaped on its own, and shaping costs differ by font.
void BM_ScaleWrapLongWordInFont(benchmark::State& state) {
  const std::string_view family = kFontPresets[static_cast<std::size_t>(state.range(0))].fontFamily;
  bench::useRealFonts();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string text = token(static_cast<std::size_t>(state.range(1)), nextSeed());
    state.ResumeTiming();
    benchmark::DoNotOptimize(wrapText(text, 50 - kNotePaddings, kNoteFontSize, family));
  }
}
BENCHMARK(BM_ScaleWrapLongWordInFont)->ArgsProduct({{0, 1, 2}, {2000, 20000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleWrapWords)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleWrapJapanese)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleMeasureText)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One export of the element at `scale` device pixels per unit, with the
// painter's caches and the remembered widths emptied first, as when a
// document is opened and exported.
void exportCold(benchmark::State& state, const Element& element, double scale = 1) {
  bench::useRealFonts();
  const auto& measurer = static_cast<const QtTextMeasurer&>(textMeasurer());
  const ElementList elements(std::vector<Element>{element});
  for (auto _ : state) {
    state.PauseTiming();
    measurer.forgetMeasurements();
    clearPaintCaches();
    state.ResumeTiming();
    Result<QImage> image = renderPngImage(elements, scale);
    if (!image) state.SkipWithError("nothing exported");
    benchmark::DoNotOptimize(image);
  }
  state.SetComplexityN(state.range(0));
}

Element made(std::string_view type, std::initializer_list<std::pair<Field, Json>> fields) {
  return createElement(type, 0, 0, Style{}).with(fields);
}

void BM_ScaleExportNoteToken(benchmark::State& state) {
  exportCold(state, made("note", {{Field::Width, 50}, {Field::Height, 400}, {Field::Text, token(sizeArg(state))}}));
}
void BM_ScaleExportNoteJapanese(benchmark::State& state) {
  exportCold(state, made("note", {{Field::Width, kClickNoteWidth}, {Field::Height, 400},
                                  {Field::Text, japanese(sizeArg(state))}}));
}
void BM_ScaleExportShapeLabel(benchmark::State& state) {
  exportCold(state, made("rectangle", {{Field::Width, 400}, {Field::Height, 300}, {Field::Label, lines(sizeArg(state))}}));
}
void BM_ScaleExportConnectorLabel(benchmark::State& state) {
  exportCold(state, made("arrow", {{Field::Points, Json::array({Json::array({0, 0}), Json::array({400, 300})})},
                                   {Field::Label, lines(sizeArg(state))}}));
}
BENCHMARK(BM_ScaleExportNoteToken)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleExportNoteJapanese)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleExportShapeLabel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleExportConnectorLabel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// n points 3 units apart, wavering, in rows of 100 that turn back at the
// ends: the drawing grows with n without piling strokes on one another.
Json serpentine(std::size_t n) {
  JsonArray points;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t row = i / 100;
    const double along = static_cast<double>(row % 2 == 0 ? i % 100 : 99 - i % 100) * 3;
    points.push_back(Json::array({along, static_cast<double>(row) * 20 + 4 * std::sin(static_cast<double>(i) * 0.37)}));
  }
  return Json(std::move(points));
}

void BM_ScaleExportConnectorPoints(benchmark::State& state) {
  exportCold(state, made("arrow", {{Field::Points, serpentine(sizeArg(state))}}));
}
void BM_ScaleExportFreehand(benchmark::State& state) {
  JsonArray pressures(sizeArg(state), Json(0.5));
  exportCold(state, made("draw", {{Field::Points, serpentine(sizeArg(state))}, {Field::Pressures, Json(std::move(pressures))}}));
}
BENCHMARK(BM_ScaleExportConnectorPoints)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleExportFreehand)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScaleExportClassBox(benchmark::State& state) {
  JsonArray attributes;
  JsonArray methods;
  for (std::size_t i = 0; i < sizeArg(state); ++i) {
    attributes.push_back("- field" + std::to_string(i) + ": String");
    methods.push_back(Json::object({{"text", "+ method" + std::to_string(i) + "(): void"}, {"abstract", i % 3 == 0}}));
  }
  exportCold(state, made("object", {{Field::ObjectName, "Crowded"},
                                    {Field::Attributes, Json(std::move(attributes))},
                                    {Field::Methods, Json(std::move(methods))}}),
             0.5);
}
void BM_ScaleExportEntityBox(benchmark::State& state) {
  JsonArray attributes;
  for (std::size_t i = 0; i < sizeArg(state); ++i) {
    attributes.push_back((i % 4 == 0 ? "PK column" : "column") + std::to_string(i));
  }
  exportCold(state, made("entity", {{Field::ObjectName, "Crowded"}, {Field::Attributes, Json(std::move(attributes))}}),
             0.5);
}
BENCHMARK(BM_ScaleExportClassBox)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleExportEntityBox)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ScaleExportMindKeyword(benchmark::State& state) {
  exportCold(state, made("mindNode", {{Field::MindLevel, 1}, {Field::Text, words(sizeArg(state))}}), 0.25);
}
BENCHMARK(BM_ScaleExportMindKeyword)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// n square outlines side by side, every other one a hole of the one before.
void BM_ScaleExportPathSubpaths(benchmark::State& state) {
  JsonArray subpaths;
  for (std::size_t i = 0; i < sizeArg(state); ++i) {
    const double x = static_cast<double>(i % 40) * 12;
    const double y = static_cast<double>(i / 40) * 12;
    const double inset = i % 2 == 0 ? 0 : 3;
    subpaths.push_back(Json::array({Json::array({x + inset, y + inset}), Json::array({x + 10 - inset, y + inset}),
                                    Json::array({x + 10 - inset, y + 10 - inset}),
                                    Json::array({x + inset, y + 10 - inset})}));
  }
  exportCold(state, made("path", {{Field::Width, 480}, {Field::Height, 480}, {Field::Subpaths, Json(std::move(subpaths))}}));
}
BENCHMARK(BM_ScaleExportPathSubpaths)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ScaleFreehandOutline(benchmark::State& state) {
  std::vector<freehand::StrokeSample> samples;
  for (std::size_t i = 0; i < sizeArg(state); ++i) {
    samples.push_back({static_cast<double>(i) * 0.6, 200 * std::sin(static_cast<double>(i) * 0.37), 0.5});
  }
  for (auto _ : state) benchmark::DoNotOptimize(freehand::freehandOutline(samples, freehand::FreehandOptions{}));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScaleFreehandOutline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScaleDocumentRead(benchmark::State& state) {
  const std::string text = serializeDocument(bench::makeMixedScene(static_cast<int>(state.range(0)), 3),
                                             Json("freestyle"), Json("#ffffff"));
  for (auto _ : state) benchmark::DoNotOptimize(parseDocument(text));
  state.SetComplexityN(state.range(0));
}
void BM_ScaleDocumentWrite(benchmark::State& state) {
  const ElementList elements = bench::makeMixedScene(static_cast<int>(state.range(0)), 3);
  for (auto _ : state) benchmark::DoNotOptimize(serializeDocument(elements, Json("freestyle"), Json("#ffffff")));
  state.SetComplexityN(state.range(0));
}
void BM_ScaleDocumentReadStroke(benchmark::State& state) {
  JsonArray pressures(sizeArg(state), Json(0.5));
  const Element stroke = made("draw", {{Field::Points, serpentine(sizeArg(state))}, {Field::Pressures, Json(std::move(pressures))}});
  const std::string text = serializeDocument(ElementList(std::vector<Element>{stroke}), Json("freestyle"), Json("#ffffff"));
  for (auto _ : state) benchmark::DoNotOptimize(parseDocument(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScaleDocumentRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleDocumentWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleDocumentReadStroke)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plenk
