// Reading and writing a large document.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "editor/model/Document.h"
#include "editor/model/ElementFactory.h"

namespace plenk {
namespace {

// A document of count elements of mixed types: points, labels, texts with
// non-ASCII letters and line breaks, fields this program does not know.
std::string makeDocumentText(int count) {
  // A fixed seed, so every run builds the same document and the dumped file matches what is parsed
  // here.
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> coord(-5000, 5000);
  std::uniform_real_distribution<double> size(10, 400);
  // Types are taken in turn by i % 12, so 10,000 elements give about 833 of each.
  const char* types[] = {"rectangle", "ellipse", "diamond", "arrow", "line", "draw", "text",
                         "note", "object", "entity", "stadium", "mindNode"};
  const char* words[] = {"Grüße", "naïve café", "東京", "Zürich \"quoted\"", "line\nbreak", "plain", "Ωmega"};
  std::vector<Element> elements;
  elements.reserve(count);
  for (int i = 0; i < count; ++i) {
    const char* type = types[i % std::size(types)];
    Element e = createElement(type, coord(rng), coord(rng), Style{})
                    .with({{Field::Width, size(rng)}, {Field::Height, size(rng)}, {Field::Angle, i % 7 == 0 ? 0.35 : 0.0}});
    const std::string word = words[i % std::size(words)];
    if (e.type() == "line" || e.type() == "arrow" || e.type() == "draw") {
      JsonArray pts;
      JsonArray pressures;
      // Freehand strokes get 24 points with a pressure each; lines and arrows get 3 points and a
      // label instead.
      const int n = e.type() == "draw" ? 24 : 3;
      for (int k = 0; k < n; ++k) {
        // Point k lies at (7.25k, 31.5 sin 0.7k); for k = 2 that is (14.5, about 31.0).
        pts.push_back(Json::array({k * 7.25, std::sin(k * 0.7) * 31.5}));
        pressures.push_back(0.5 + 0.01 * k);
      }
      e = e.with(Field::Points, Json(std::move(pts)));
      if (e.type() == "draw") e = e.with(Field::Pressures, Json(std::move(pressures)));
      else e = e.with(Field::Label, word);
    } else if (e.has(Field::Text)) {
      e = e.with(Field::Text, word + " " + std::to_string(i));
    } else if (e.type() == "object" || e.type() == "entity") {
      e = e.with({{Field::ObjectName, word}, {Field::Attributes, Json::array({"PK id", "- name: String", "FK owner"})}});
    } else {
      e = e.with(Field::Label, word);
    }
    // Every fifth element carries a field outside the known set, which the document has to keep
    // through parse and write.
    if (i % 5 == 0) e = e.with("customData", Json::object({{"rank", i}, {"tags", Json::array({"a", "ü"})}}));
    elements.push_back(std::move(e));
  }
  return serializeDocument(ElementList(std::move(elements)), Json("freestyle"), Json("#ffffff"));
}

const std::string& documentText(int count) {
  // Built once on the first call and shared by both benchmarks, so the costly setup is not timed
  // or repeated.
  static std::string text = [count] {
    std::string t = makeDocumentText(count);
    // The comparison script reads the very same file.
    if (const char* dir = std::getenv("PLENK_BENCH_DUMP_DIR")) {
      // Binary mode keeps the line breaks inside texts byte for byte as serialised.
      std::ofstream(std::string(dir) + "/document-" + std::to_string(count) + ".plenk", std::ios::binary) << t;
    }
    return t;
  }();
  return text;
}

void BM_DocumentParse(benchmark::State& state) {
  const std::string& text = documentText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto doc = parseDocument(text);
    benchmark::DoNotOptimize(doc);
  }
  // Throughput is iterations times the text length, e.g. 50 iterations of a 4 MB text count 200
  // MB.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DocumentParse)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DocumentSerialize(benchmark::State& state) {
  const std::string& text = documentText(static_cast<int>(state.range(0)));
  // Parsed once, untimed; the loop times writing only.
  const Document doc = *parseDocument(text);
  for (auto _ : state) {
    std::string out = serializeDocument(doc);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DocumentSerialize)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plenk
