/*
 * Exercises CommandBridge, which finds a command by name in HostCommands' table, checks its
 * arguments, and runs it on the thread its lane names: reading workers by default, a writing lane,
 * or the UI thread. invokeNow runs a call on the calling thread and returns its result. invoke
 * queues the call and replies later through the event loop on the application's thread.
 * invokeInOrderElsewhere runs a batch of reads on a worker and hands the results over there. Gate
 * stands in for commands stuck on a hung disk, and the last test drives runHostCli over the same
 * commands.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <set>
#include <sstream>

#include "TempFolder.h"
#include "host/CommandBridge.h"
#include "host/HostCli.h"
#include "host/HostCommands.h"
#include "host/PendingOpen.h"

namespace plenk {
namespace {

using test::TempFolder;

// Runs the event loop until done is set.
void waitUntil(const bool& done) {
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Members are built in the order they are declared, and each takes the one above it, so pending
// and commands must stay declared before bridge.
class Bridge : public ::testing::Test {
 protected:
  PendingOpen pending;
  HostCommands commands{pending};
  CommandBridge bridge{commands};
};

// Arguments are matched by exact key, so "dest_dir" does not count as 'destDir'. A null argument
// value counts as present but not a string, a null argument set counts as one without keys, and an
// array is the wrong kind.
TEST_F(Bridge, RefusesBadCallsBeforeAnyCommandRuns) {
  const std::vector<std::pair<std::pair<std::string, Json>, std::string>> cases = {
      {{"foo", Json::object({})}, "Unknown command: foo"},
      {{"open_presentation_window", Json()}, "Unknown command: open_presentation_window"},
      {{"read_diagram_file", Json::object({})}, "Missing argument 'path' for read_diagram_file"},
      {{"read_diagram_file", Json()}, "Missing argument 'path' for read_diagram_file"},
      {{"read_diagram_file", Json::object({{"path", 3}})},
       "Argument 'path' of read_diagram_file must be a string"},
      {{"read_diagram_file", Json::object({{"path", Json()}})},
       "Argument 'path' of read_diagram_file must be a string"},
      {{"read_diagram_file", Json::array({"x"})}, "Arguments of read_diagram_file must be an object"},
      {{"move_path", Json::object({{"src", "a"}})}, "Missing argument 'destDir' for move_path"},
      {{"move_path", Json::object({{"src", "a"}, {"dest_dir", "b"}})},
       "Missing argument 'destDir' for move_path"},
  };
  for (const auto& [call, error] : cases) {
    // invokeNow checks and runs the call on this thread and returns its Result, so no event loop
    // is needed here.
    const auto result = bridge.invokeNow(call.first, call.second);
    ASSERT_FALSE(result.ok()) << call.first;
    EXPECT_EQ(result.error(), error);
  }
}

TEST_F(Bridge, RefusalComesBeforeTheCommandTouchesAnything) {
  pending.append({"a.plenk"});
  // take_pending_files takes no arguments, but an array is still refused, and
  // the queue is left as it was.
  EXPECT_FALSE(bridge.invokeNow("take_pending_files", Json::array({})).ok());
  // takeAll hands back what is queued; getting the one name back proves the refused call took
  // nothing.
  EXPECT_EQ(pending.takeAll(), std::vector<std::string>{"a.plenk"});
}

TEST_F(Bridge, EveryFileCommandIsOffered) {
  // The names come back in alphabetical order, and a file command added to HostCommands must be
  // added here too.
  EXPECT_EQ(bridge.commandNames(),
            (std::vector<std::string>{"create_diagram_file", "create_folder", "delete_diagram_file",
                                      "move_path", "read_diagram_file", "read_workspace_tree",
                                      "rename_path", "stat_file", "take_pending_files", "write_diagram_file",
                                      "write_png"}));
}

TEST_F(Bridge, PathsWithANulCharacterAreRefused) {
  // The system would read each path only up to the NUL and act on another
  // file: every command gives its own failure text and changes nothing.
  TempFolder ws;
  ws.write("a.plenk", "A");
  ws.mkdir("dir");
  // std::string("\0x", 2) keeps both characters, a NUL and then 'x'; built from a plain C string,
  // the suffix would end at the NUL and be empty.
  const auto cut = [](const std::string& text) { return text + std::string("\0x", 2); };
  const std::string a = ws.text("a.plenk");
  const std::string dir = ws.text("dir");
  const std::string reason = ": the path contains a NUL character";
  struct Case {
    const char* command;
    Json args;
    std::string error;
  };
  // Commands that first look up what kind of thing the path names report it as missing, quoting
  // the whole text including the NUL; the others name the NUL itself, and the create commands
  // leave the path out of their message.
  const Case cases[] = {
      {"read_workspace_tree", Json::object({{"path", cut(dir)}}), "Not a directory: " + cut(dir)},
      {"read_diagram_file", Json::object({{"path", cut(a)}}), "Failed to read " + cut(a) + reason},
      {"write_diagram_file", Json::object({{"path", cut(a)}, {"content", "new"}}),
       "Failed to write " + cut(a) + reason},
      {"create_diagram_file", Json::object({{"dir", ws.text()}, {"name", cut("a.plenk")}, {"content", "new"}}),
       "Failed to create file" + reason},
      {"create_diagram_file", Json::object({{"dir", cut(dir)}, {"name", "b"}, {"content", "new"}}),
       "Failed to create file" + reason},
      {"delete_diagram_file", Json::object({{"path", cut(a)}}), "Not a file: " + cut(a)},
      {"write_png", Json::object({{"path", cut(a)}, {"dataUrl", "Zm9v"}}), "Failed to write " + cut(a) + reason},
      {"stat_file", Json::object({{"path", cut(a)}}), "Failed to read " + cut(a) + reason},
      {"create_folder", Json::object({{"dir", ws.text()}, {"name", cut("dir")}}), "Failed to create folder" + reason},
      {"create_folder", Json::object({{"dir", cut(dir)}, {"name", "new"}}), "Failed to create folder" + reason},
      {"rename_path", Json::object({{"path", cut(a)}, {"newName", "b"}}), "Failed to rename" + reason},
      {"rename_path", Json::object({{"path", a}, {"newName", cut("b.plenk")}}), "Failed to rename" + reason},
      {"move_path", Json::object({{"src", cut(a)}, {"destDir", dir}}), "Source not found: " + cut(a)},
      {"move_path", Json::object({{"src", a}, {"destDir", cut(dir)}}), "Not a directory: " + cut(dir)},
  };
  for (const Case& c : cases) {
    const auto result = bridge.invokeNow(c.command, c.args);
    ASSERT_FALSE(result.ok()) << c.command;
    EXPECT_EQ(result.error(), c.error) << c.command;
  }
  // Every command that takes a path text is in the table.
  std::set<std::string> covered;
  for (const Case& c : cases) covered.insert(c.command);
  // A command with declared arguments must have a row above, and one with none must not, so a new
  // path-taking command without a row fails here.
  for (const HostCommand& command : commands.table()) {
    const bool takesText = !command.arguments.empty();
    EXPECT_EQ(covered.count(command.name), takesText ? 1u : 0u) << command.name;
  }
  EXPECT_EQ(ws.names(), (std::vector<std::string>{"a.plenk", "dir"}));
  EXPECT_EQ(ws.names("dir"), std::vector<std::string>{});
  EXPECT_EQ(ws.read("a.plenk"), "A");
}

TEST_F(Bridge, ExtraArgumentsAreIgnored) {
  TempFolder ws;
  ws.write("plan.plenk", "text");
  const auto result =
      bridge.invokeNow("read_diagram_file", Json::object({{"path", ws.text("plan.plenk")}, {"x", 1}}));
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result->asString(), "text");
}

TEST_F(Bridge, TakePendingFilesDrainsTheQueue) {
  pending.append({"/a/one.plenk", "two.plenklib"});
  // A null argument set and an empty object are both accepted; the first call returns the names in
  // the order appended, and the second finds the queue empty.
  const auto first = bridge.invokeNow("take_pending_files", Json());
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(*first, Json::array({"/a/one.plenk", "two.plenklib"}));
  const auto second = bridge.invokeNow("take_pending_files", Json::object({}));
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(*second, Json::array({}));
}

TEST_F(Bridge, InvokeRepliesLaterOnTheUiThread) {
  TempFolder ws;
  ws.write("plan.plenk", "text");
  struct Reply {
    bool done = false;
    std::optional<Result<Json>> result;
    QThread* thread = nullptr;
  };
  const std::pair<std::string, Json> calls[] = {
      {"read_diagram_file", Json::object({{"path", ws.text("plan.plenk")}})},
      {"read_diagram_file", Json::object({{"path", ws.text("gone.plenk")}})},
      {"nope", Json()},
  };
  // The vector is sized once, before any call, so the references captured below stay valid;
  // growing it would move its elements out from under the callbacks.
  std::vector<Reply> replies(std::size(calls));
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    // The callback records the thread it ran on; a reply given inside invoke would set done before
    // the check below.
    bridge.invoke(calls[i].first, calls[i].second, [&reply = replies[i]](const Result<Json>& r) {
      reply.result = r;
      reply.thread = QThread::currentThread();
      reply.done = true;
    });
    EXPECT_FALSE(replies[i].done) << "replied inside invoke";
  }
  for (const Reply& reply : replies) {
    // Each reply arrives only while the event loop runs, so the loop is driven until this one is
    // done.
    waitUntil(reply.done);
    EXPECT_EQ(reply.thread, QCoreApplication::instance()->thread());
  }
  ASSERT_TRUE(replies[0].result->ok());
  EXPECT_EQ((*replies[0].result)->asString(), "text");
  // rfind with position 0 returning 0 means the error starts with that text; a missing file and an
  // unknown command both reply through the callback, like a success.
  EXPECT_EQ(replies[1].result->error().rfind("Failed to read ", 0), 0u);
  EXPECT_EQ(replies[2].result->error(), "Unknown command: nope");
}

TEST_F(Bridge, CallsInOrderRunOnOneWorkerAndHandTheirResultsThere) {
  TempFolder ws;
  ws.write("plan.plenk", "text");
  bridge.addCommand({"window_thing", {}, [](const Json&) -> Result<Json> { return Json(true); }, CommandLane::UiThread});
  bridge.addCommand({"save_thing", {}, [](const Json&) -> Result<Json> { return Json(true); }, CommandLane::Writes});
  std::mutex mutex;
  std::condition_variable handed;
  std::optional<std::vector<Result<Json>>> results;
  QThread* handedOn = nullptr;
  // Six calls go in and six results come back in the order given, whether each call succeeded or
  // was refused.
  bridge.invokeInOrderElsewhere(
      {{"stat_file", Json::object({{"path", ws.text("plan.plenk")}})},
       {"read_diagram_file", Json::object({{"path", ws.text("plan.plenk")}})},
       {"read_diagram_file", Json::object({{"path", ws.text("gone.plenk")}})},
       {"read_diagram_file", Json::object({})},
       {"window_thing", Json()},
       {"save_thing", Json()}},
      [&](std::vector<Result<Json>> r) {
        // The callback runs on a worker while this thread waits without an event loop, so the
        // results are written under the mutex and announced through the condition variable.
        const std::scoped_lock lock(mutex);
        results = std::move(r);
        handedOn = QThread::currentThread();
        handed.notify_all();
      });
  // Handed over without the UI thread's event loop ever running.
  std::unique_lock lock(mutex);
  handed.wait(lock, [&] { return results.has_value(); });
  EXPECT_NE(handedOn, QCoreApplication::instance()->thread());
  ASSERT_EQ(results->size(), 6u);
  ASSERT_TRUE((*results)[0].ok());
  EXPECT_EQ((*(*results)[0])["exists"], Json(true));
  ASSERT_TRUE((*results)[1].ok());
  EXPECT_EQ((*results)[1]->asString(), "text");
  EXPECT_EQ((*results)[2].error().rfind("Failed to read ", 0), 0u);
  EXPECT_EQ((*results)[3].error(), "Missing argument 'path' for read_diagram_file");
  // Only reading commands run there: the others belong to their own threads.
  EXPECT_EQ((*results)[4].error(), "window_thing does not run with the reads");
  EXPECT_EQ((*results)[5].error(), "save_thing does not run with the reads");
}

TEST_F(Bridge, UiThreadCommandsRunOnTheUiThread) {
  QThread* ranOn = nullptr;
  // Added with the UiThread lane, so invoke must run it through the event loop on the
  // application's thread rather than on a worker.
  bridge.addCommand({"presentation_window_open", {}, [&](const Json&) -> Result<Json> {
                       ranOn = QThread::currentThread();
                       return Json(false);
                     },
                     CommandLane::UiThread});
  bool done = false;
  bridge.invoke("presentation_window_open", Json(), [&](const Result<Json>& r) {
    EXPECT_EQ(*r, Json(false));
    done = true;
  });
  waitUntil(done);
  EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST_F(Bridge, AThrowingCommandBecomesAnErrorReply) {
  // An exception escaping a command is caught and reported as the command's name, then "failed: ",
  // then the exception's message.
  bridge.addCommand({"broken", {}, [](const Json&) -> Result<Json> { throw std::runtime_error("boom"); }});
  const auto result = bridge.invokeNow("broken", Json());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "broken failed: boom");
}

// Commands that pass it stand for reads stuck on a hung disk until the test
// opens it.
class Gate {
 public:
  // Counts the caller as waiting and wakes anyone in awaitWaiting, then blocks until open is
  // called; once the gate is open, it returns at once.
  void pass() {
    std::unique_lock lock(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  // Blocks until at least count callers have entered pass, so a test knows its commands are really
  // stuck.
  void awaitWaiting(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return waiting_ >= count; });
  }
  // Opens the gate for good: every blocked caller is released and later callers pass straight
  // through, since nothing closes it again.
  void open() {
    const std::scoped_lock lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool open_ = false;
};

TEST_F(Bridge, SavesNeverWaitBehindReads) {
  TempFolder ws;
  Gate gate;
  // Added without a lane, so it runs where reads run and holds a reading worker until the gate
  // opens.
  bridge.addCommand({"stuck_read", {}, [&](const Json&) -> Result<Json> {
                       gate.pass();
                       return Json();
                     }});
  constexpr int kStuck = 8;  // more than there are read workers
  int stuckReplies = 0;
  for (int i = 0; i < kStuck; ++i) bridge.invoke("stuck_read", Json(), [&](const Result<Json>&) { ++stuckReplies; });
  // At least one stuck read holds a worker before the save is sent, so the save really meets a
  // busy reading lane.
  gate.awaitWaiting(1);
  // A save looks at the file first, then writes it; both must get through.
  bool looked = false, saved = false;
  bridge.invoke("stat_file", Json::object({{"path", ws.text("plan.plenk")}}), [&](const Result<Json>& r) {
    EXPECT_TRUE(r.ok());
    looked = true;
  });
  bridge.invoke("write_diagram_file", Json::object({{"path", ws.text("plan.plenk")}, {"content", "saved"}}),
                [&](const Result<Json>& r) {
                  EXPECT_TRUE(r.ok());
                  saved = true;
                });
  waitUntil(saved);  // hangs if the save waits for a read worker
  EXPECT_TRUE(looked);
  EXPECT_EQ(ws.read("plan.plenk"), "saved");
  // No stuck read has replied, so the save got through while all of them were still blocked.
  EXPECT_EQ(stuckReplies, 0);
  // Opening the gate and draining every reply before returning keeps late callbacks from touching
  // stuckReplies after this test's locals are gone.
  gate.open();
  while (stuckReplies < kStuck) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The bridge is destroyed while one read and one write are blocked inside their commands; its
// destructor must return without waiting for them, and their replies must never arrive.
TEST(BridgeLifetime, GoingNeverWaitsForAStuckCommand) {
  PendingOpen pending;
  HostCommands commands{pending};
  // Declared outside the bridge's block because the stuck commands still use gate and finished
  // after the bridge has gone.
  Gate gate;
  // Atomic because the worker threads increment it while this thread reads it.
  std::atomic<int> finished{0};
  bool replied = false;
  {
    CommandBridge bridge{commands};
    bridge.addCommand({"stuck_read", {}, [&](const Json&) -> Result<Json> {
                         gate.pass();
                         ++finished;
                         return Json();
                       }});
    bridge.addCommand({"stuck_write", {}, [&](const Json&) -> Result<Json> {
                         gate.pass();
                         ++finished;
                         return Json();
                       }, CommandLane::Writes});
    for (const char* command : {"stuck_read", "stuck_write"}) {
      bridge.invoke(command, Json(), [&](const Result<Json>&) { replied = true; });
    }
    // Both commands are inside pass before the bridge goes, so the bridge is destroyed with work
    // still in flight.
    gate.awaitWaiting(2);
  }  // hangs here if the bridge waits for its workers
  gate.open();
  while (finished < 2) std::this_thread::yield();
  QCoreApplication::processEvents();
  EXPECT_FALSE(replied);  // the reply of a bridge that has gone is dropped
}

struct CliCase {
  std::vector<std::string> args;
  int exitCode;
  std::string out;          // exact
  // A prefix of the error stream; the whole stream is compared only when the exit code is 1.
  std::string errStartsWith;
};

// Exit code 0 prints the result as one JSON line on out, 1 prints the command's failure on err,
// and 2 prints the usage fault followed by the usage line. The first read prints the file as a
// JSON string, with its quotes and newline escaped and the UTF-8 'é' bytes left as they are. The
// cases run in order and share the folder: the delete removes plan.plenk, so the fifth case's read
// fails with os error 2.
TEST(HostCli, ExitCodesAndStreams) {
  TempFolder ws;
  ws.write("plan.plenk", "{\"a\":\"\xC3\xA9\"}\n");
  const std::string plan = ws.text("plan.plenk");
  const CliCase cases[] = {
      {{"read_diagram_file", R"({"path":")" + plan + R"("})"}, 0,
       "\"{\\\"a\\\":\\\"\xC3\xA9\\\"}\\n\"\n", ""},
      {{"take_pending_files"}, 0, "[]\n", ""},
      {{"create_folder", R"({"dir":")" + ws.text() + R"(","name":"sub"})"}, 0,
       "\"" + ws.text("sub") + "\"\n", ""},
      {{"delete_diagram_file", R"({"path":")" + plan + R"("})"}, 0, "null\n", ""},
      {{"read_diagram_file", R"({"path":")" + plan + R"("})"}, 1, "",
       "Failed to read " + plan + ": No such file or directory (os error 2)\n"},
      {{}, 2, "", "usage: plenk-cli host COMMAND [ARGS_JSON]"},
      {{"a", "{}", "extra"}, 2, "", "usage: "},
      {{"foo"}, 2, "", "Unknown command: foo\nusage: "},
      {{"read_diagram_file"}, 2, "", "Missing argument 'path' for read_diagram_file\nusage: "},
      {{"read_diagram_file", "{\"path\":"}, 2, "", "ARGS_JSON is not valid JSON: "},
      {{"read_diagram_file", "[]"}, 2, "", "ARGS_JSON must be a JSON object\nusage: "},
      {{"read_diagram_file", "{\"path\":1}"}, 2, "",
       "Argument 'path' of read_diagram_file must be a string\nusage: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
    std::ostringstream out, err;
    EXPECT_EQ(runHostCli(c.args, out, err), c.exitCode);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str().rfind(c.errStartsWith, 0), 0u) << err.str();
    if (c.exitCode == 1) {
      // A command failure prints only its error line, with no usage text after it.
      EXPECT_EQ(err.str(), c.errStartsWith);
    }
  }
}

}  // namespace
}  // namespace plenk
