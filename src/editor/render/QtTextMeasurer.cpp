#include "editor/render/QtTextMeasurer.h"

#include <QFontMetricsF>
#include <QString>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "editor/render/FontList.h"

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
  QFontMetricsF metrics;
  WidthMap widths;
};

// A document holds few fonts but may hold many texts (every prefix typed in
// the text editor is measured once); the cache starts over rather than grow
// without bound.
constexpr std::size_t kMaxFonts = 64;
constexpr std::size_t kMaxWidthsPerFont = 20000;

}  // namespace

struct QtTextMeasurer::Cache {
  std::mutex mutex;
  std::vector<std::unique_ptr<FontEntry>> fonts;
  FontEntry* last = nullptr;  // most measuring repeats the previous font

  FontEntry& fontFor(std::string_view family, double size, bool bold) {
    if (last && last->key.matches(family, size, bold)) return *last;
    for (const auto& f : fonts) {
      if (f->key.matches(family, size, bold)) return *(last = f.get());
    }
    if (fonts.size() >= kMaxFonts) fonts.clear();
    fonts.push_back(std::make_unique<FontEntry>(
        FontEntry{FontKey{std::string(family), size, bold}, QFontMetricsF(fontFromList(family, size, bold)), {}}));
    return *(last = fonts.back().get());
  }
};

QtTextMeasurer::QtTextMeasurer() : cache_(std::make_unique<Cache>()) {}
QtTextMeasurer::~QtTextMeasurer() = default;

double QtTextMeasurer::lineWidth(std::string_view line, double fontSize, std::string_view fontFamily,
                                 bool bold) const {
  std::lock_guard lock(cache_->mutex);
  FontEntry& font = cache_->fontFor(fontFamily, fontSize, bold);
  if (auto found = font.widths.find(line); found != font.widths.end()) return found->second;
  const double width =
      font.metrics.horizontalAdvance(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
  if (font.widths.size() >= kMaxWidthsPerFont) font.widths.clear();
  font.widths.emplace(std::string(line), width);
  return width;
}

void QtTextMeasurer::forgetMeasurements() const {
  std::lock_guard lock(cache_->mutex);
  cache_->last = nullptr;
  cache_->fonts.clear();
}

const QtTextMeasurer& installQtTextMeasurer() {
  static const QtTextMeasurer measurer;
  setTextMeasurer(&measurer);
  return measurer;
}

}  // namespace plenk
