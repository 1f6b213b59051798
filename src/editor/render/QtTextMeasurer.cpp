#include "editor/render/QtTextMeasurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "assets/BundledFonts.h"
#include "editor/render/FontList.h"
#include "editor/render/LongLines.h"
#include "editor/render/TextDrawing.h"

namespace plenk {

namespace {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

using WidthMap = std::unordered_map<std::string, double, TextHash, std::equal_to<>>;

struct FontKey {
  std::string family;
  double size = 0;
  bool bold = false;

  bool matches(std::string_view f, double s, bool b) const noexcept {
    return size == s && bold == b && family == f;
  }
};

struct FontEntry {
  FontKey key;
  WidthMap widths;
};

// A document holds few fonts but may hold many texts (every prefix typed in
// the text editor is measured once, a mind map may hold a hundred thousand
// keywords); the cache starts over rather than grow without bound. The bound
// is on the bytes kept, each text counting its length and a map entry's
// overhead, so that a scene's texts all stay measured between the passes
// that need them (fitting the view, indexing, painting): shaping a keyword
// costs tens of microseconds, looking it up well under one.
constexpr std::size_t kMaxFonts = 64;
constexpr std::size_t kMeasuredBytesBudget = 64u << 20;
constexpr std::size_t kEntryOverheadBytes = 64;

// Shaping picks other forms of letters by their neighbours (the hand-drawn
// font has alternates for nearly every letter), so a shaped line differs from
// the sum of its characters' advances: across every bundled font and
// thousands of sample lines by at most 8 per cent and a fraction of an em
// on short ones. A bound allows three times that.
constexpr double kShapingAllowance = 1.25;
constexpr double kShapingAllowanceEms = 0.75;

// The sum of the line's characters' advances in the font the list gives.
double advanceSum(std::string_view line, double fontSize, std::string_view fontFamily, bool bold) {
  // Asked for many short lines in a row, mostly in one font: making the
  // font from its list each time would cost more than the sum.
  thread_local std::string lastFamily;
  thread_local double lastSize = -1;
  thread_local bool lastBold = false;
  thread_local QFont lastFont;
  thread_local std::uint64_t lastRegistrations = 0;
  if (const std::uint64_t now = bundledFontRegistrations();
      lastSize != fontSize || lastBold != bold || lastFamily != fontFamily || lastRegistrations != now) {
    lastFont = fontFromList(fontFamily, fontSize, bold);
    lastRegistrations = now;
    lastFamily = std::string(fontFamily);
    lastSize = fontSize;
    lastBold = bold;
  }
  return longLineWidth(line, lastFont);
}

double shapedWidthBound(double advances, double fontSize) {
  return advances * kShapingAllowance + kShapingAllowanceEms * std::abs(fontSize);
}

}  // namespace

struct QtTextMeasurer::Cache {
  std::mutex mutex;
  std::vector<std::unique_ptr<FontEntry>> fonts;
  FontEntry* last = nullptr;  // most measuring repeats the previous font
  std::size_t bytes = 0;      // kept in every font's widths

  FontEntry& fontFor(std::string_view family, double size, bool bold) {
    if (last && last->key.matches(family, size, bold)) return *last;
    for (const auto& f : fonts) {
      if (f->key.matches(family, size, bold)) return *(last = f.get());
    }
    if (fonts.size() >= kMaxFonts) {
      fonts.clear();
      bytes = 0;
    }
    fonts.push_back(std::make_unique<FontEntry>(FontEntry{FontKey{std::string(family), size, bold}, {}}));
    return *(last = fonts.back().get());
  }
};

QtTextMeasurer::QtTextMeasurer() : cache_(std::make_unique<Cache>()) {}
QtTextMeasurer::~QtTextMeasurer() = default;

std::optional<double> QtTextMeasurer::cachedWidth(std::string_view line, double fontSize, std::string_view fontFamily,
                                                  bool bold) const {
  std::lock_guard lock(cache_->mutex);
  const FontEntry& font = cache_->fontFor(fontFamily, fontSize, bold);
  if (auto found = font.widths.find(line); found != font.widths.end()) return found->second;
  return std::nullopt;
}

double QtTextMeasurer::lineWidth(std::string_view line, double fontSize, std::string_view fontFamily,
                                 bool bold) const {
  if (const std::optional<double> known = cachedWidth(line, fontSize, fontFamily, bold)) return *known;
  // A long line is measured as it is drawn: in pieces (LongLines.h). Any
  // other is shaped once for measuring and drawing alike: its shape's advance
  // is the font metrics' advance of the same text.
  const double width = isLongLine(line) ? advanceSum(line, fontSize, fontFamily, bold)
                                        : lineShape(FontSpec{fontFamily, {fontSize, bold, false}}, line)->advance;
  std::lock_guard lock(cache_->mutex);
  FontEntry& font = cache_->fontFor(fontFamily, fontSize, bold);
  const std::size_t cost = line.size() + kEntryOverheadBytes;
  if (cache_->bytes + cost > kMeasuredBytesBudget) {
    for (const auto& f : cache_->fonts) f->widths.clear();
    cache_->bytes = 0;
  }
  if (cost <= kMeasuredBytesBudget && font.widths.emplace(std::string(line), width).second) cache_->bytes += cost;
  return width;
}

std::optional<double> QtTextMeasurer::knownLineWidth(std::string_view line, double fontSize,
                                                     std::string_view fontFamily, bool bold) const {
  if (isLongLine(line)) return lineWidth(line, fontSize, fontFamily, bold);
  return cachedWidth(line, fontSize, fontFamily, bold);
}

double QtTextMeasurer::lineWidthBound(std::string_view line, double fontSize, std::string_view fontFamily,
                                      bool bold) const {
  return shapedWidthBound(advanceSum(line, fontSize, fontFamily, bold), fontSize);
}

void QtTextMeasurer::forgetMeasurements() const {
  std::lock_guard lock(cache_->mutex);
  cache_->last = nullptr;
  cache_->fonts.clear();
  cache_->bytes = 0;
  forgetLineShapes();
}

namespace {

class CharacterAdvanceMeasurer final : public TextMeasurer {
 public:
  double lineWidth(std::string_view line, double fontSize, std::string_view fontFamily, bool bold) const override {
    return advanceSum(line, fontSize, fontFamily, bold);
  }
};

}  // namespace

const TextMeasurer& characterAdvanceMeasurer() {
  static const CharacterAdvanceMeasurer measurer;
  return measurer;
}

const QtTextMeasurer& installQtTextMeasurer() {
  static const QtTextMeasurer measurer;
  setTextMeasurer(&measurer);
  return measurer;
}

}  // namespace plenk
