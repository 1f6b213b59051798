// Saves killed at random moments: a child process saves a large document
// through the host's write command and is killed with SIGKILL part way. The
// document on disk must then be the old one or the new one, whole, and a
// temporary file the killed save left behind must belong to a dead writer and
// go with the next write in that folder.
//
// POSIX only: it needs fork() and signals.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "TempFolder.h"
#include "host/CommandBridge.h"
#include "host/HostCommands.h"
#include "host/NativeFile.h"
#include "host/PendingOpen.h"
#include "platform/json/JsonWriter.h"

namespace plenk {
namespace {

using test::TempFolder;

// A realistic document of about targetBytes in the file layout: shapes with
// labels, arrows with bindings, freehand strokes with many points, text in
// several scripts.
std::string makeDocument(std::size_t targetBytes, unsigned variant) {
  std::mt19937 random(variant);
  std::uniform_real_distribution<double> coordinate(-5000, 5000);
  const char* const words[] = {"Grüße", "naïve café", "日本語のテキスト", "Ελληνικά", "emoji 😀✓", "plain",
                               "line\nbreak", "quote \"here\"", "tab\there", "Ünïcödé"};
  const char* const shapes[] = {"rectangle", "ellipse", "diamond", "text", "arrow", "freedraw"};
  JsonArray elements;
  std::size_t estimate = 0;
  for (int i = 0; estimate < targetBytes + targetBytes / 16; ++i) {
    const std::string type = shapes[i % 6];
    JsonObject e;
    e.push_back({"id", Json("el" + std::to_string(variant) + "-" + std::to_string(i))});
    e.push_back({"type", Json(type)});
    e.push_back({"x", Json(coordinate(random))});
    e.push_back({"y", Json(coordinate(random))});
    e.push_back({"width", Json(std::abs(coordinate(random)) / 10)});
    e.push_back({"height", Json(std::abs(coordinate(random)) / 10)});
    e.push_back({"angle", Json(0)});
    e.push_back({"strokeColor", Json("#1e1e1e")});
    e.push_back({"backgroundColor", Json(i % 2 ? "#a5d8ff" : "transparent")});
    e.push_back({"seed", Json(static_cast<double>(random()))});
    if (type == "text" || type == "rectangle") {
      e.push_back({"text", Json(std::string(words[i % 10]) + " " + std::to_string(i))});
    }
    if (type == "arrow" || type == "freedraw") {
      JsonArray points;
      const int count = type == "arrow" ? 3 : 40;
      for (int k = 0; k < count; ++k) points.push_back(Json::array({coordinate(random) / 50, coordinate(random) / 50}));
      e.push_back({"points", Json(std::move(points))});
    }
    if (type == "arrow") {
      e.push_back({"startBinding", Json::object({{"elementId", "el" + std::to_string(variant) + "-0"}, {"fx", 0.5}, {"fy", 1}})});
      e.push_back({"label", Json(words[(i + 3) % 10])});
    }
    estimate += type == "freedraw" ? 2600 : 600;
    elements.push_back(Json(std::move(e)));
  }
  const Json document = Json::object({{"type", "plenk"},
                                      {"version", 1},
                                      {"diagramType", "freestyle"},
                                      {"elements", Json(std::move(elements))},
                                      {"appState", Json::object({{"viewBackgroundColor", "#ffffff"}})}});
  return writeJson(document);
}

// The process id in a temporary file's name.
pid_t temporaryOwner(const std::string& name) {
  const std::string prefix = ".plenk-save-";
  if (name.rfind(prefix, 0) != 0) return -1;
  return static_cast<pid_t>(std::atol(name.c_str() + prefix.size()));
}

class KilledSave : public ::testing::Test {
 protected:
  // Starts a child that saves content over path and exits 0 when the write
  // command succeeded.
  pid_t startSave(const std::string& content) {
    const pid_t child = fork();
    if (child == 0) {
      const auto result = bridge.invokeNow(
          "write_diagram_file", Json::object({{"path", ws.text("plan.plenk")}, {"content", content}}));
      _exit(result.ok() ? 0 : 1);
    }
    return child;
  }

  static int waitFor(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }

  TempFolder ws;
  PendingOpen pending;
  HostCommands commands{pending};
  CommandBridge bridge{commands};
};

TEST_F(KilledSave, LeavesTheOldOrTheNewDocumentWhole) {
  const std::string documents[2] = {makeDocument(8u << 20, 1), makeDocument(8u << 20, 2)};
  ASSERT_GE(documents[0].size(), 8u << 20);
  ASSERT_NE(documents[0], documents[1]);

  // An uninterrupted save, to learn how long one takes here: the kills fall
  // anywhere from before the child starts to after it would have finished.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(waitFor(startSave(documents[0])), 0);
  const auto oneSave = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(ws.read("plan.plenk") == documents[0]);

  std::mt19937 random(20261215);
  std::uniform_int_distribution<long long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(oneSave).count());
  int current = 0;
  int killedWhileSaving = 0;
  int finished = 0;
  std::set<pid_t> killed;
  std::string onDisk;
  for (int round = 0; round < 200; ++round) {
    // Always save the document that is not on disk now, so old and new alternate.
    const int next = 1 - current;
    const pid_t child = startSave(documents[next]);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(child, SIGKILL);
    const int status = waitFor(child);
    if (WIFSIGNALED(status)) {
      ++killedWhileSaving;
      killed.insert(child);
    } else {
      ASSERT_EQ(WEXITSTATUS(status), 0) << "the save failed";
      ++finished;
    }

    ASSERT_FALSE(readWholeFile(ws / "plan.plenk", onDisk));
    ASSERT_TRUE(onDisk == documents[0] || onDisk == documents[1])
        << "round " << round << ": the document is neither the old nor the new one (" << onDisk.size()
        << " bytes)";
    if (onDisk == documents[next]) current = next;
    else ASSERT_TRUE(WIFSIGNALED(status)) << "a finished save left the old document";

    for (const std::string& name : ws.names()) {
      if (name == "plan.plenk") continue;
      EXPECT_TRUE(killed.count(temporaryOwner(name))) << "round " << round << ": " << name
                                                       << " is not a killed save's temporary file";
    }
  }
  // Both outcomes must have happened for the rounds to mean anything.
  EXPECT_GT(killedWhileSaving, 0);

  // The next save completes and clears what the killed ones left.
  ASSERT_EQ(waitFor(startSave(documents[0])), 0);
  ASSERT_FALSE(readWholeFile(ws / "plan.plenk", onDisk));
  EXPECT_TRUE(onDisk == documents[0]);
  EXPECT_EQ(ws.names(), std::vector<std::string>{"plan.plenk"});
  std::printf("%d saves killed, %d finished before the kill; one save took %lld us\n", killedWhileSaving,
              finished, static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(oneSave).count()));
}

}  // namespace
}  // namespace plenk
