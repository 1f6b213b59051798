#pragma once
// The command bridge: the editor layer calls named host commands with a JSON
// object of arguments and gets a JSON result or an error text back.
//
// The bridge checks the command name and every argument's presence and type
// before any command code runs, and refuses a bad call with a clear text.
// invoke() runs the command on a worker thread so a slow disk never blocks the
// UI, and delivers the reply queued on the UI thread.

#include <QObject>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Result.h"
#include "platform/json/Json.h"

namespace plenk {

class HostCommands;

using CommandReply = std::function<void(const Result<Json>& reply)>;

class CommandBridge : public QObject {
  Q_OBJECT
 public:
  explicit CommandBridge(HostCommands& commands, QObject* parent = nullptr);
  ~CommandBridge() override;

  // Asynchronous: reply is called later on the UI thread, exactly once.
  void invoke(const std::string& name, Json args, CommandReply reply);
  // Synchronous, on the calling thread (command line tool, tests).
  Result<Json> invokeNow(std::string_view name, const Json& args);

 private:
  HostCommands& commands_;
};

}  // namespace plenk
