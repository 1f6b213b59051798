#pragma once
// A command of plenk-cli run in a test: a temporary folder of its own for
// the files it reads, and what it prints captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace plenk::testing {

using CliCommand = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

class CliFixture : public ::testing::Test {
 protected:
  explicit CliFixture(CliCommand command) : command_(command) {}

  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance();
    dir_ = std::filesystem::temp_directory_path() /
           ("plenk-cli-" + std::to_string(test->random_seed()) + test->current_test_info()->test_suite_name() +
            test->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  int run(const std::vector<std::string>& args) {
    out_.str({});
    err_.str({});
    return command_(args, out_, err_);
  }

  std::filesystem::path dir_;
  std::ostringstream out_, err_;

 private:
  CliCommand command_;
};

}  // namespace plenk::testing
