// `plenk --help` and `--version` answer before the program starts; every
// other line starts the editor, and after "--" everything is a file name.

#include <gtest/gtest.h>

#include "PlenkVersion.h"
#include "app/CommandLineInfo.h"

namespace plenk {
namespace {

TEST(CommandLineInfo, AnswersHelpAndVersionAndStartsOtherwise) {
  const std::string version = "plenk " + std::string(kPlenkVersion) + "\n";
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> starts;  // the first line printed, none to start
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{"a.plenk", "--view=presentation"}, std::nullopt},
      {{"--helpful.plenk", "-hv"}, std::nullopt},
      {{"--", "--help"}, std::nullopt},
      {{"--", "--version"}, std::nullopt},
      {{"--version"}, version},
      {{"a.plenk", "--version"}, version},
      {{"--help"}, "usage: plenk [FILE...] [--view=presentation]\n"},
      {{"a.plenk", "-h", "--version"}, "usage: plenk [FILE...] [--view=presentation]\n"},
  };
  for (const Case& c : cases) {
    const auto info = requestedInfo(c.arguments);
    const std::string line = ::testing::PrintToString(c.arguments);
    ASSERT_EQ(info.has_value(), c.starts.has_value()) << line;
    if (info) {
      EXPECT_EQ(info->substr(0, info->find('\n') + 1), *c.starts) << line;
    }
  }
}

TEST(CommandLineInfo, HelpListsEveryArgument) {
  const std::string help = *requestedInfo({"--help"});
  for (const char* argument : {"FILE", ".plenk", ".plenklib", "--view=presentation", "--version", "-h, --help"}) {
    EXPECT_NE(help.find(argument), std::string::npos) << argument;
  }
}

}  // namespace
}  // namespace plenk
