/*
 * Runs one host command outside the application, with its own pending queue, commands and bridge.
 * The arguments are parsed and checked by the bridge before the command runs on this thread, and
 * the result or error goes to the given streams.
 */
#include "host/HostCli.h"

#include "host/CommandBridge.h"
#include "host/HostCommands.h"
#include "host/PendingOpen.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace plenk {
namespace {

int usage(const CommandBridge& bridge, const std::string& reason, std::ostream& err) {
  if (!reason.empty()) err << reason << "\n";
  err << "usage: plenk-cli host COMMAND [ARGS_JSON]\n"
      << "  ARGS_JSON is a JSON object of the command's arguments (default {}).\n"
      << "commands:";
  for (const std::string& name : bridge.commandNames()) err << " " << name;
  err << "\n";
  // 2 marks a usage fault, apart from 1 for a command's own failure.
  return 2;
}

}  // namespace

int runHostCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PendingOpen pending;
  HostCommands commands(pending);
  CommandBridge bridge(commands);
  // More than two words is a usage fault, like none.
  if (args.empty() || args.size() > 2) return usage(bridge, "", err);
  const std::string& name = args[0];
  Json arguments = Json(JsonObject{});
  if (args.size() == 2) {
    auto parsed = parseJson(args[1]);
    if (!parsed) return usage(bridge, "ARGS_JSON is not valid JSON: " + parsed.error(), err);
    if (!parsed->isObject()) return usage(bridge, "ARGS_JSON must be a JSON object", err);
    arguments = std::move(parsed).value();
  }
  // Checked before running, so an unknown name or a wrong argument kind exits 2 and not 1.
  if (auto refused = bridge.refusal(name, arguments)) return usage(bridge, *refused, err);
  const auto result = bridge.invokeNow(name, arguments);
  if (!result) {
    err << result.error() << "\n";
    return 1;
  }
  out << writeJson(*result, JsonStyle::Compact) << "\n";
  return 0;
}

}  // namespace plenk
