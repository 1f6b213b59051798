#pragma once
// Text widths from Qt's font engine, in exactly the QFont the painter draws
// with (fontFromList), so that boxes fit the words drawn in them.
//
// A text is shaped once for measuring and drawing alike (lineShape): its
// width is the shared shape's advance. Widths are remembered per font and text; a remembered width is the same
// number the font engine gave, so results never change by caching. The cache
// is guarded by a lock and may be used from any thread once a QGuiApplication
// exists.

#include <memory>
#include <optional>
#include <string_view>

#include "editor/model/TextMetrics.h"

namespace plenk {

class QtTextMeasurer final : public TextMeasurer {
 public:
  QtTextMeasurer();
  ~QtTextMeasurer() override;
  QtTextMeasurer(const QtTextMeasurer&) = delete;
  QtTextMeasurer& operator=(const QtTextMeasurer&) = delete;

  double lineWidth(std::string_view line, double fontSize, std::string_view fontFamily,
                   bool bold) const override;
  // A remembered width, or a long line's (measured without shaping anyway).
  std::optional<double> knownLineWidth(std::string_view line, double fontSize, std::string_view fontFamily,
                                       bool bold) const override;
  // The characters' own advances with room for what shaping may add.
  double lineWidthBound(std::string_view line, double fontSize, std::string_view fontFamily,
                        bool bold) const override;

  // Drops every remembered font and width; call after fonts were added to the
  // font database, so text is measured in them from then on.
  void forgetMeasurements() const;

 private:
  struct Cache;
  // The width kept for the line, if it was measured.
  std::optional<double> cachedWidth(std::string_view line, double fontSize, std::string_view fontFamily,
                                    bool bold) const;
  std::unique_ptr<Cache> cache_;
};

// Widths as the sums of the characters' own advances in the same fonts,
// without shaping: how long lines are measured (LongLines.h). For the
// hand-drawn font, whose contextual forms make shaping slow, they come within
// a few percent of the shaped widths. For pictures in which exact widths
// cannot show (ThreadTextMeasurer).
const TextMeasurer& characterAdvanceMeasurer();

// The program's one measurer, installed for the model (setTextMeasurer). Call
// once at start-up after the bundled fonts are registered.
const QtTextMeasurer& installQtTextMeasurer();

}  // namespace plenk
