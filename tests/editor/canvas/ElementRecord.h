#pragma once
// The canvas tests' name for the shared builder of bare records.

#include "support/ElementBuilders.h"

namespace plenk::testing {
using test::record;
}  // namespace plenk::testing
