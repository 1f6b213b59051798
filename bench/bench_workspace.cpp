// Reading the tree of a large workspace: every call lists every folder and
// reads every document's kind.

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "editor/model/Document.h"
#include "host/DiagramTypeScanner.h"
#include "host/HostCommands.h"
#include "host/PendingOpen.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace plenk {
namespace {

namespace fs = std::filesystem;

// About 20 KB of elements of every type, as this program writes them. Most
// files name their kind near the top; some name it last (written by another
// tool) and some not at all.
std::string documentText(int index) {
  static const char* kinds[] = {"freestyle", "flowchart", "object", "er", "mindmap"};
  const ElementList elements = bench::makeMixedScene(12 + index % 8, static_cast<unsigned>(index) + 1);
  std::string text = serializeDocument(elements, Json(kinds[index % 5]), Json("#ffffff"));
  if (index % 10 != 3 && index % 25 != 4) return text;
  const Json document = *parseJson(text);
  if (index % 25 == 4) return writeJson(document.without("diagramType"));
  return writeJson(document.without("diagramType").with("diagramType", document["diagramType"]));
}

// A generated workspace under the temporary folder, removed when the program ends.
class GeneratedWorkspace {
 public:
  explicit GeneratedWorkspace(int documents) {
    root_ = fs::temp_directory_path() /
            ("plenk-bench-workspace-" + std::to_string(QRandomGenerator::global()->generate64()));
    fill(documents);
  }
  ~GeneratedWorkspace() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  GeneratedWorkspace(const GeneratedWorkspace&) = delete;
  GeneratedWorkspace& operator=(const GeneratedWorkspace&) = delete;

  std::string path() const { return root_.string(); }
  std::int64_t bytes() const { return bytes_; }

 private:
  // Ten documents a folder: a tenth of the folders at the top, each holding
  // nine of the rest, as projects with parts.
  void fill(int documents) {
    const int folders = std::max(1, documents / 10);
    const int top = std::max(1, folders / 10);
    int made = 0;
    for (int f = 0; f < folders; ++f) {
      const fs::path project = root_ / ("Project " + std::to_string(f % top));
      const fs::path folder = f < top ? project : project / ("part-" + std::to_string(f / top));
      fs::create_directories(folder);
      for (int d = 0; d < 10 && made < documents; ++d, ++made) {
        put(folder / ("diagram-" + std::to_string(d) + ".plenk"), documentText(made));
      }
      if (f < top) {
        put(folder / "shapes.plenklib", R"({"type":"plenklib","version":1,"name":"shapes","assets":[]})");
        put(folder / "notes.txt", "not a diagram\n");
      }
    }
    fs::create_directories(root_ / ".git" / "objects");
    fs::create_directories(root_ / "node_modules" / "left-pad");
  }

  void put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    bytes_ += static_cast<std::int64_t>(text.size());
  }

  fs::path root_;
  std::int64_t bytes_ = 0;
};

// Generated once per process and reused by every run.
const GeneratedWorkspace& workspace(int documents) {
  static std::map<int, std::unique_ptr<GeneratedWorkspace>> made;
  auto& slot = made[documents];
  if (!slot) slot = std::make_unique<GeneratedWorkspace>(documents);
  return *slot;
}

void BM_WorkspaceTree(benchmark::State& state) {
  const GeneratedWorkspace& ws = workspace(static_cast<int>(state.range(0)));
  PendingOpen pending;
  const HostCommands commands(pending);
  // A first call outside the timing brings every file into the page cache.
  benchmark::DoNotOptimize(commands.readWorkspaceTree(ws.path()));
  for (auto _ : state) {
    auto tree = commands.readWorkspaceTree(ws.path());
    if (!tree.ok()) {
      state.SkipWithError(tree.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(tree);
  }
  state.SetBytesProcessed(state.iterations() * ws.bytes());
}
BENCHMARK(BM_WorkspaceTree)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The kind scan alone, on documents already in memory: what the tree costs
// beyond the file system.
void BM_DiagramTypeScan(benchmark::State& state) {
  std::vector<std::string> texts;
  std::int64_t bytes = 0;
  for (int i = 0; i < state.range(0); ++i) {
    texts.push_back(documentText(i));
    bytes += static_cast<std::int64_t>(texts.back().size());
  }
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(scanDiagramType(text));
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_DiagramTypeScan)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plenk
