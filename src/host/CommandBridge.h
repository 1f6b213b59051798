#pragma once
// The command bridge: the editor layer calls named host commands with a JSON
// object of arguments and gets a JSON result or an error text back.
//
// The bridge checks the command name and every argument's presence and type
// before any command code runs, and refuses a bad call with a clear text.
// invoke() runs the command on a worker thread so a slow disk never blocks the
// UI, and delivers the reply queued on the UI thread. Reads and writes have
// workers of their own (see CommandLane), and the bridge never waits for a
// command still running when it goes: that command's reply is dropped.

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/HostCommands.h"
#include "host/WorkerLane.h"
#include "platform/base/Result.h"
#include "platform/json/Json.h"

namespace plenk {

using CommandReply = std::function<void(const Result<Json>& reply)>;

// One call of a command, for invokeInOrderElsewhere.
struct BridgeCall {
  std::string name;
  Json args;
};

class CommandBridge : public QObject {
  Q_OBJECT
 public:
  // Offers every command of commands' table.
  explicit CommandBridge(HostCommands& commands, QObject* parent = nullptr);
  // Does not wait for commands still running; their replies are dropped.
  ~CommandBridge() override;

  // Adds (or replaces) a command, e.g. the window commands of the host.
  void addCommand(HostCommand command);
  bool hasCommand(std::string_view name) const;
  // Names of all commands, sorted.
  std::vector<std::string> commandNames() const;

  // Why the bridge refuses this call (unknown command, arguments not an
  // object, a missing or mistyped argument), or nothing when it is fine.
  // Null arguments count as an empty object.
  std::optional<std::string> refusal(std::string_view name, const Json& args) const;

  // Asynchronous: reply is called later on the UI thread, exactly once.
  void invoke(const std::string& name, Json args, CommandReply reply);
  // Runs reading commands one after another on one worker and hands their
  // results, in order, to `then` on that same worker. For work that goes on
  // from what was read without the UI thread (parsing a document), so that it
  // never waits behind the window's frames. Each call is checked as invoke
  // checks it; a command of another lane is refused unless it only looks
  // (HostCommand::looksOnly). `then` is dropped when the bridge went first,
  // and must not call the bridge.
  void invokeInOrderElsewhere(std::vector<BridgeCall> calls, std::function<void(std::vector<Result<Json>>)> then);
  // Synchronous, on the calling thread (command line tool, tests).
  Result<Json> invokeNow(std::string_view name, const Json& args);

 private:
  struct ReplyTarget;
  std::map<std::string, HostCommand, std::less<>> commands_;
  std::shared_ptr<ReplyTarget> replyTarget_;  // shared with commands under way
  std::unique_ptr<WorkerLane> reads_;
  std::unique_ptr<WorkerLane> writes_;
};

}  // namespace plenk
