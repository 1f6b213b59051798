#include "host/CommandBridge.h"

#include <QMetaObject>
#include <exception>
#include <mutex>
#include <variant>

namespace plenk {
namespace {

// Reads side by side: the tree walk and a document's open do not wait for
// each other, and a read stuck on a hung disk leaves the others going.
constexpr int kReadWorkers = 4;
// Writes one at a time, so they land in the order they were asked for.
constexpr int kWriteWorkers = 1;

const char* kindName(Json::Kind kind) {
  switch (kind) {
    case Json::Kind::Null: return "null";
    case Json::Kind::Bool: return "a boolean";
    case Json::Kind::Number: return "a number";
    case Json::Kind::String: return "a string";
    case Json::Kind::Array: return "an array";
    case Json::Kind::Object: return "an object";
  }
  return "?";
}

// A command never takes the program down: anything it throws becomes its
// error reply.
Result<Json> runGuarded(const HostCommand& command, const Json& args) {
  try {
    return command.run(args);
  } catch (const std::exception& e) {
    return Result<Json>::fail(command.name + " failed: " + e.what());
  } catch (...) {
    return Result<Json>::fail(command.name + " failed");
  }
}

}  // namespace

// Where a finished command posts its reply: the bridge while it lives, then
// nothing. The lock keeps the bridge from going while a reply is posted.
struct CommandBridge::ReplyTarget {
  explicit ReplyTarget(QObject* object) : object(object) {}
  std::mutex mutex;
  QObject* object;
};

CommandBridge::CommandBridge(HostCommands& commands, QObject* parent)
    : QObject(parent),
      replyTarget_(std::make_shared<ReplyTarget>(this)),
      reads_(std::make_unique<WorkerLane>(kReadWorkers)),
      writes_(std::make_unique<WorkerLane>(kWriteWorkers)) {
  for (HostCommand& command : commands.table()) addCommand(std::move(command));
}

CommandBridge::~CommandBridge() {
  const std::scoped_lock lock(replyTarget_->mutex);
  replyTarget_->object = nullptr;
}

void CommandBridge::addCommand(HostCommand command) {
  std::string name = command.name;
  commands_.insert_or_assign(std::move(name), std::move(command));
}

bool CommandBridge::hasCommand(std::string_view name) const { return commands_.contains(name); }

std::vector<std::string> CommandBridge::commandNames() const {
  std::vector<std::string> names;
  for (const auto& entry : commands_) names.push_back(entry.first);
  return names;
}

std::optional<std::string> CommandBridge::refusal(std::string_view name, const Json& args) const {
  const auto it = commands_.find(name);
  if (it == commands_.end()) return "Unknown command: " + std::string(name);
  const HostCommand& command = it->second;
  if (!args.isNull() && !args.isObject()) {
    return "Arguments of " + command.name + " must be an object";
  }
  for (const CommandArgument& argument : command.arguments) {
    const Json* value = args.find(argument.key);
    if (!value) return "Missing argument '" + argument.key + "' for " + command.name;
    if (value->kind() != argument.kind) {
      return "Argument '" + argument.key + "' of " + command.name + " must be " +
             kindName(argument.kind);
    }
  }
  return std::nullopt;
}

Result<Json> CommandBridge::invokeNow(std::string_view name, const Json& args) {
  if (auto refused = refusal(name, args)) return Result<Json>::fail(std::move(*refused));
  return runGuarded(commands_.find(name)->second, args);
}

void CommandBridge::invoke(const std::string& name, Json args, CommandReply reply) {
  const auto deliver = [target = replyTarget_, reply = std::move(reply)](Result<Json> result) {
    const std::scoped_lock lock(target->mutex);
    if (!target->object) return;
    QMetaObject::invokeMethod(
        target->object, [reply, result = std::move(result)] { reply(result); }, Qt::QueuedConnection);
  };
  if (auto refused = refusal(name, args)) {
    deliver(Result<Json>::fail(std::move(*refused)));
    return;
  }
  // The row is copied, so a command added meanwhile cannot pull it away.
  HostCommand command = commands_.find(name)->second;
  const CommandLane lane = command.lane;
  auto run = [command = std::move(command), args = std::move(args), deliver] { deliver(runGuarded(command, args)); };
  switch (lane) {
    case CommandLane::UiThread: QMetaObject::invokeMethod(this, std::move(run), Qt::QueuedConnection); return;
    case CommandLane::Writes: writes_->start(std::move(run)); return;
    case CommandLane::Reads: reads_->start(std::move(run)); return;
  }
}

void CommandBridge::invokeInOrderElsewhere(std::vector<BridgeCall> calls,
                                           std::function<void(std::vector<Result<Json>>)> then) {
  // Refusals are settled now, on the caller's thread; the rows are copied so
  // that the worker never looks at the table.
  std::vector<std::variant<HostCommand, std::string>> rows;
  rows.reserve(calls.size());
  for (const BridgeCall& call : calls) {
    if (auto refused = refusal(call.name, call.args)) {
      rows.emplace_back(std::move(*refused));
    } else if (const HostCommand& command = commands_.find(call.name)->second; command.lane != CommandLane::Reads && !command.looksOnly) {
      rows.emplace_back(call.name + " does not run with the reads");
    } else {
      rows.emplace_back(command);
    }
  }
  reads_->start([target = replyTarget_, calls = std::move(calls), rows = std::move(rows), then = std::move(then)] {
    std::vector<Result<Json>> results;
    results.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (const auto* refused = std::get_if<std::string>(&rows[i])) {
        results.push_back(Result<Json>::fail(*refused));
      } else {
        results.push_back(runGuarded(std::get<HostCommand>(rows[i]), calls[i].args));
      }
    }
    {
      const std::scoped_lock lock(target->mutex);
      if (!target->object) return;  // the bridge went meanwhile: nobody waits for these
    }
    if (then) then(std::move(results));
  });
}

}  // namespace plenk
