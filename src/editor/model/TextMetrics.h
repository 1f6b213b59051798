#pragma once
// Text measurement and the automatic sizes of class and entity boxes.
//
// Widths come from the same font engine that draws the text. The model stays
// free of any toolkit: the renderer installs a TextMeasurer at start-up with
// setTextMeasurer; until then (and in pure model tests) a simple fixed-advance
// measurer answers, 0.6 x fontSize per character.
//
// Line height is 1.25 x fontSize everywhere; rows of class and entity boxes
// are 1.5 x fontSize. Measurements always use the regular weight.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/Element.h"

namespace plenk {

class TextMeasurer {
 public:
  virtual ~TextMeasurer();
  // The advance width of one line (no line breaks) in the font given by a
  // font list (as stored in `fontFamily`) at a pixel size.
  virtual double lineWidth(std::string_view line, double fontSize, std::string_view fontFamily,
                           bool bold) const = 0;
  // The width when it can be told without shaping the line (remembered, or
  // quick to work out); none when only shaping would tell. By default every
  // width is quick.
  virtual std::optional<double> knownLineWidth(std::string_view line, double fontSize, std::string_view fontFamily,
                                               bool bold) const;
  // A width the line never exceeds once shaped, worked out without shaping.
  // By default the width itself.
  virtual double lineWidthBound(std::string_view line, double fontSize, std::string_view fontFamily,
                                bool bold) const;
};

// A fixed advance per character (a UTF-8 sequence counts as one), as a share
// of the font size. With 0.6 it is the measurer used when none is installed.
class FixedAdvanceMeasurer final : public TextMeasurer {
 public:
  explicit constexpr FixedAdvanceMeasurer(double emsPerCharacter = 0.6) : emsPerCharacter_(emsPerCharacter) {}
  double lineWidth(std::string_view line, double fontSize, std::string_view fontFamily,
                   bool bold) const override;

 private:
  double emsPerCharacter_;
};

// Installs the measurer every function below uses; null restores the fixed
// advance one. The measurer must outlive its installation. Install it once at
// start-up, before any measuring thread runs.
void setTextMeasurer(const TextMeasurer* measurer) noexcept;
const TextMeasurer& textMeasurer() noexcept;
// Counts installations: sizes kept from an earlier count may be stale.
// Under a ThreadTextMeasurer, a number of that measurer's own instead, never
// equal to any other.
std::uint64_t textMeasurerGeneration() noexcept;

// For as long as it lives, text measured on the calling thread is measured
// with `measurer` instead of the installed one: for pictures in which exact
// widths cannot show, such as thumbnails. Sizes kept by generation are kept
// apart from the installed measurer's (see textMeasurerGeneration); caches
// kept per thread must be the picture's own.
class ThreadTextMeasurer {
 public:
  explicit ThreadTextMeasurer(const TextMeasurer& measurer) noexcept;
  ~ThreadTextMeasurer();
  ThreadTextMeasurer(const ThreadTextMeasurer&) = delete;
  ThreadTextMeasurer& operator=(const ThreadTextMeasurer&) = delete;

 private:
  const TextMeasurer* before_;
  std::uint64_t beforeGeneration_;
};
// Whether a ThreadTextMeasurer measures on the calling thread.
bool measuringWithThreadMeasurer() noexcept;

// For as long as it lives, text measured on the calling thread that the
// installed measurer does not know without shaping is given its bound
// (lineWidthBound) instead: sizes worked out meanwhile are at least the
// exact ones, at a small part of the cost. For finding what may meet an area
// of a huge scene before all of it is measured. Sizes worked out under it
// must not be kept as exact. Scopes do not nest.
class BoundedMeasuring {
 public:
  BoundedMeasuring() noexcept;
  ~BoundedMeasuring();
  BoundedMeasuring(const BoundedMeasuring&) = delete;
  BoundedMeasuring& operator=(const BoundedMeasuring&) = delete;
  // Whether a bound was given since the scope opened or since the last take.
  bool takeBounded() noexcept;

 private:
  bool outer_;
};

inline constexpr double kLineHeightFactor = 1.25;
inline constexpr double kBoxRowFactor = 1.5;
inline constexpr double kBoxMargin = 16;
inline constexpr double kBoxMinWidth = 150;
inline constexpr double kBoxDefaultFontSize = 16;   // class boxes, entity boxes, notes
inline constexpr double kTextDefaultFontSize = 20;  // text elements

struct TextSize {
  double width = 0;       // widest line, rounded up
  double height = 0;      // lines x lineHeight, rounded up
  double lineHeight = 0;  // 1.25 x fontSize, not rounded
  friend bool operator==(const TextSize&, const TextSize&) = default;
};

struct BoxSize {
  double width = 0;
  double height = 0;
  friend bool operator==(const BoxSize&, const BoxSize&) = default;
};

// Multi-line text split at "\n"; an empty line measures as one space.
TextSize measureText(std::string_view text, double fontSize, std::string_view fontFamily);
// The same with each line measured by the measurer's bound (lineWidthBound):
// at least the exact size, and at least the size from the characters' own
// advances, without shaping.
TextSize measureTextBound(std::string_view text, double fontSize, std::string_view fontFamily);

// Word-wraps each paragraph to maxWidth (no wrapping when maxWidth <= 0).
// Words wider than the width are cut at character boundaries.
std::vector<std::string> wrapText(std::string_view text, double maxWidth, double fontSize,
                                  std::string_view fontFamily);
// The same, measuring with `measurer` rather than the installed one.
std::vector<std::string> wrapText(std::string_view text, double maxWidth, double fontSize,
                                  std::string_view fontFamily, const TextMeasurer& measurer);

// The size of a class box (`object`) from its name, attributes and methods.
BoxSize classBoxSize(const Element& element);
// The size of an entity box from its name and attributes.
BoxSize entityBoxSize(const Element& element);

// An entity attribute split into its key marker (`PK`, `FK` or empty) and the rest.
struct AttributeKey {
  std::string key;
  std::string text;
  friend bool operator==(const AttributeKey&, const AttributeKey&) = default;
};
AttributeKey splitAttributeKey(std::string_view attribute);

}  // namespace plenk
