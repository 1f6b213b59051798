/*
 * Checks `plenk-cli format` through the shared CLI fixture bound to `runFormatCli`. A readable
 * `.plenk` document is printed to standard output in the file layout, with missing top-level
 * fields filled in. Malformed, foreign or missing input leaves standard output empty, writes a
 * message to standard error and exits 1. A missing argument exits 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliFixture.h"
#include "cli/CliCommands.h"

namespace plenk {
namespace {

namespace fs = std::filesystem;

class FormatCli : public testing::CliFixture {
 protected:
  FormatCli() : CliFixture(runFormatCli) {}
};

// The input has no version, diagramType or appState, and the expected text shows them filled as 1,
// "freestyle" and a default appState. Numbers are rewritten in shortest form: 1.50 becomes 1.5 and
// 2e2 becomes 200. The layout indents by two spaces, and this expected text ends without a
// newline.
TEST_F(FormatCli, PrintsTheDocumentInTheFileLayout) {
  const std::string path = write("a.plenk", R"({"type":"plenk","elements":[{"id":"x","extra":[1.50,2e2]}]})");
  EXPECT_EQ(run({path}), 0);
  EXPECT_EQ(out_.str(),
            "{\n  \"type\": \"plenk\",\n  \"version\": 1,\n  \"diagramType\": \"freestyle\",\n  \"elements\": [\n"
            "    {\n      \"id\": \"x\",\n      \"extra\": [\n        1.5,\n        200\n      ]\n    }\n  ],\n"
            "  \"appState\": {\n    \"viewBackgroundColor\": \"#ffffff\",\n    \"erNotation\": \"crowsfoot\"\n  }\n}");
  EXPECT_TRUE(err_.str().empty());
}

TEST_F(FormatCli, FailuresGoToStandardErrorWithExitCodeOne) {
  struct Case {
    std::string content;
    const char* message;
  };
  // Cases: an empty file, a truncated object, a foreign type, 300000 open brackets, a lone 0xC3
  // lead byte followed by "(", and a valid object followed by a NUL and trailing bytes. The
  // explicit length 24 (16 for the object, 1 for the NUL, 7 for "garbage") keeps the bytes after
  // the NUL, which the C-string constructor would drop.
  const Case cases[] = {
      {"", "offset"},
      {"{\"type\":\"plenk\",", "offset"},
      {"{\"type\":\"other\"}", "Not a valid .plenk document"},
      {std::string(300000, '['), "nested too deeply"},
      {std::string("{\"type\":\"plenk\",\"x\":\"\xc3\x28\"}"), "offset"},
      {std::string("{\"type\":\"plenk\"}\0garbage", 24), "offset"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run({write("bad.plenk", c.content)}), 1);
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_TRUE(out_.str().empty());
  }
  const std::string missing = (dir_ / "missing.plenk").string();
  EXPECT_EQ(run({missing}), 1);
  // The read failure names the path exactly as given and adds the system's error text and code.
  EXPECT_EQ(err_.str(), "Failed to read " + missing + ": No such file or directory (os error 2)\n");
  // No file argument at all is a usage error, so the status is 2 rather than 1.
  EXPECT_EQ(run({}), 2);
}

}  // namespace
}  // namespace plenk
