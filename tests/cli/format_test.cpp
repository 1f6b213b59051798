#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/CliCommands.h"

namespace plenk {
namespace {

namespace fs = std::filesystem;

class FormatCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("plenk-format-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  int run(const std::vector<std::string>& args) {
    out_.str({});
    err_.str({});
    return runFormatCli(args, out_, err_);
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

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
  EXPECT_EQ(err_.str(), "Failed to read " + missing + ": No such file or directory (os error 2)\n");
  EXPECT_EQ(run({}), 2);
}

}  // namespace
}  // namespace plenk
