// Any bytes as the JSON arguments of every host command, given to the
// bridge's argument check only: no command runs, so nothing on disk is
// touched. The check must never crash, and whatever it lets through must have
// every argument the command's table row names, of the right kind.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/CommandBridge.h"
#include "host/HostCommands.h"
#include "host/PendingOpen.h"
#include "platform/json/JsonReader.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

struct Bridge {
  plenk::PendingOpen pending;
  plenk::HostCommands commands{pending};
  plenk::CommandBridge bridge{commands};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Bridge* const host = new Bridge;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto args = plenk::parseJson(text);
  if (!args) return 0;
  for (const plenk::HostCommand& command : host->commands.table()) {
    const auto refused = host->bridge.refusal(command.name, *args);
    if (refused) {
      check(!refused->empty());
      continue;
    }
    check(args->isNull() || args->isObject());
    for (const plenk::CommandArgument& argument : command.arguments) {
      const plenk::Json* value = args->find(argument.key);
      check(value != nullptr && value->kind() == argument.kind);
    }
  }
  // A command name taken from the input is refused unless it is known.
  const std::string name((*args)["command"].asString());
  if (!host->bridge.hasCommand(name)) check(host->bridge.refusal(name, *args).has_value());
  return 0;
}
