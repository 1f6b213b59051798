#pragma once
// The theme store the benchmarks' widgets follow: light, kept in memory.

#include "editor/theme/ThemeStore.h"
#include "platform/storage/LocalStorage.h"

namespace plenk::bench {

class LightSystem : public SystemScheme {
 public:
  bool prefersDark() const override { return false; }
};

struct LightTheme {
  MemoryStorage storage;
  LightSystem system;
  ThemeStore store{storage, system};
};

}  // namespace plenk::bench
