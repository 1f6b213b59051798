#pragma once
// A system whose light or dark setting the test switches.

#include "editor/theme/ThemeStore.h"

namespace plenk::testing {

class FakeSystemScheme : public SystemScheme {
 public:
  explicit FakeSystemScheme(bool dark = false) : dark_(dark) {}
  bool prefersDark() const override { return dark_; }
  void switchTo(bool dark) {
    dark_ = dark;
    Q_EMIT changed();
  }

 private:
  bool dark_;
};

}  // namespace plenk::testing
