#pragma once
// One Qt application object for a whole test program: queued replies, events
// and windows need it on the test's thread.

#include <gtest/gtest.h>

#include <memory>

namespace plenk::test {

template <typename App>
class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { app_ = std::make_unique<App>(argc_, argv_); }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "plenk-host-test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<App> app_;
};

}  // namespace plenk::test
