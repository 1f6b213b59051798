#pragma once
// A text measurer that knows no width until it has shaped the line, as a
// huge document just read: bounds are asked for instead (BoundedMeasuring).

#include <atomic>
#include <optional>
#include <string_view>

#include "editor/model/TextMetrics.h"

namespace plenk::test {

// A measurer that knows no width until it has shaped the line, bounds each
// at twice its width, and counts what it shapes.
struct UnknownWidths final : TextMeasurer {
  mutable std::atomic<int> shaped{0};
  double lineWidth(std::string_view line, double fontSize, std::string_view, bool) const override {
    ++shaped;
    return static_cast<double>(line.size()) * fontSize * 0.6;
  }
  std::optional<double> knownLineWidth(std::string_view, double, std::string_view, bool) const override {
    return std::nullopt;
  }
  double lineWidthBound(std::string_view line, double fontSize, std::string_view, bool) const override {
    return static_cast<double>(line.size()) * fontSize * 1.2 + 3;
  }
};

struct UnknownWidthsInstalled {
  UnknownWidths measurer;
  UnknownWidthsInstalled() { setTextMeasurer(&measurer); }
  ~UnknownWidthsInstalled() { setTextMeasurer(nullptr); }
};

}  // namespace plenk::test
