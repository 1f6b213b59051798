#pragma once
// A theme store for widget tests: light until the test shows another theme.

#include "FakeSystemScheme.h"
#include "editor/theme/ThemeStore.h"
#include "platform/storage/LocalStorage.h"

namespace plenk::testing {

struct TestTheme {
  MemoryStorage storage;
  FakeSystemScheme system;
  ThemeStore store{storage, system};

  TestTheme() { store.setPref(ThemePref::light); }
  void show(ThemeName theme) { store.setPref(theme == ThemeName::dark ? ThemePref::dark : ThemePref::light); }
};

}  // namespace plenk::testing
