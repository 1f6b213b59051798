// What the dialogs hand back: extensions are added as the save dialog promises.

#include <gtest/gtest.h>

#include <string>

#include "editor/workspace/NativeDialogs.h"

namespace plenk {
namespace {


TEST(WithExtension, AddsTheExtensionUnlessThePathEndsInItInAnyCase) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"report", "report.plenk"},
      {"report.plenk", "report.plenk"},
      {"report.PLENK", "report.PLENK"},
      {"report.txt", "report.txt.plenk"},
  };
  for (const auto& c : cases) EXPECT_EQ(withExtension(c.path, "plenk"), c.expected) << c.path;
}

}  // namespace
}  // namespace plenk
