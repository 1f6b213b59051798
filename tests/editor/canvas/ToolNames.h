#pragma once
// Tools by the names the tool table gives them, so table-driven tests can
// list tools as text and failures print a name instead of a number.

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "editor/canvas/tools/ToolTable.h"

namespace plenk {

inline Tool toolNamed(std::string_view name) {
  for (const ToolRow& row : kTools) {
    if (row.name == name) return row.tool;
  }
  ADD_FAILURE() << "no tool is named " << name;
  return Tool::Select;
}

inline std::string_view toolName(Tool tool) { return toolRow(tool).name; }

inline void PrintTo(Tool tool, std::ostream* out) { *out << toolName(tool); }

}  // namespace plenk
