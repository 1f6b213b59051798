#include "editor/render/LongLines.h"

#include <QFontMetricsF>
#include <QString>
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace plenk {

namespace {

// Fonts whose advance tables a thread keeps; a document uses few.
constexpr std::size_t kAdvanceTablesKept = 32;

// Advances measured on any thread, per font: a thread new to a font takes
// them from here instead of loading the font's engine for itself and
// measuring every character again. A few fonts of a few hundred characters.
class SharedAdvances {
 public:
  std::optional<double> find(const QString& font, char32_t c) {
    std::lock_guard lock(mutex_);
    const auto f = fonts_.find(font);
    if (f == fonts_.end()) return std::nullopt;
    const auto a = f->second.find(c);
    if (a == f->second.end()) return std::nullopt;
    return a->second;
  }
  void add(const QString& font, char32_t c, double advance) {
    std::lock_guard lock(mutex_);
    if (fonts_.size() >= 4 * kAdvanceTablesKept && !fonts_.contains(font)) fonts_.clear();
    fonts_[font].emplace(c, advance);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<QString, std::unordered_map<char32_t, double>> fonts_;
};

SharedAdvances& sharedAdvances() {
  static SharedAdvances advances;
  return advances;
}

// Advances of single characters in one font, looked up once each per thread.
class AdvanceTable {
 public:
  AdvanceTable(const QFont& font, QString key) : metrics_(font), key_(std::move(key)) { ascii_.fill(-1); }

  double advance(char32_t c) {
    if (c < ascii_.size()) {
      double& a = ascii_[c];
      if (a < 0) a = measure(c);
      return a;
    }
    const auto [it, added] = others_.try_emplace(c, 0.0);
    if (added) it->second = measure(c);
    return it->second;
  }

 private:
  double measure(char32_t c) const {
    if (const std::optional<double> known = sharedAdvances().find(key_, c)) return *known;
    const QString text = QString::fromUcs4(&c, 1);
    const double advance = metrics_.horizontalAdvance(text);
    sharedAdvances().add(key_, c, advance);
    return advance;
  }

  QFontMetricsF metrics_;
  QString key_;
  std::array<double, 128> ascii_;
  std::unordered_map<char32_t, double> others_;
};

AdvanceTable& tableFor(const QFont& font) {
  thread_local std::unordered_map<QString, std::unique_ptr<AdvanceTable>> tables;
  // Many short lines in a row are measured in one font: comparing fonts is
  // far quicker than spelling out the key.
  thread_local QFont lastFont;
  thread_local AdvanceTable* last = nullptr;
  if (last && font == lastFont) return *last;
  const QString key = font.key();
  if (const auto it = tables.find(key); it != tables.end()) {
    last = it->second.get();
  } else {
    if (tables.size() >= kAdvanceTablesKept) tables.clear();
    last = tables.emplace(key, std::make_unique<AdvanceTable>(font, key)).first->second.get();
  }
  lastFont = font;
  return *last;
}

// The code point starting at `pos` and the byte after it. A byte that starts
// no well-formed sequence reads as U+FFFD, one byte long, as Qt decodes it.
char32_t decodeAt(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra = 0;
  char32_t c = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) extra = 1, c = b0 & 0x1F, min = 0x80;
  else if ((b0 & 0xF0) == 0xE0) extra = 2, c = b0 & 0x0F, min = 0x800;
  else if ((b0 & 0xF8) == 0xF0) extra = 3, c = b0 & 0x07, min = 0x10000;
  else {
    ++pos;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    if (pos + static_cast<std::size_t>(k) >= s.size() || (byte(pos + static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    c = (c << 6) | (byte(pos + static_cast<std::size_t>(k)) & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return c;
}

template <typename OnPiece>
double walkPieces(std::string_view line, const QFont& font, const OnPiece& onPiece) {
  AdvanceTable& table = tableFor(font);
  double x = 0;
  std::size_t start = 0;
  double startX = 0;
  std::size_t afterSpace = 0;  // where a piece may end after a space, or 0
  double afterSpaceX = 0;
  for (std::size_t pos = 0; pos < line.size();) {
    if (pos - start >= kLinePieceBytes) {
      // Cut after the last space in the piece's second half, or here.
      const bool atSpace = afterSpace > start + kLinePieceBytes / 2;
      const std::size_t end = atSpace ? afterSpace : pos;
      const double endX = atSpace ? afterSpaceX : x;
      onPiece(LinePiece{start, end - start, startX});
      start = end;
      startX = endX;
    }
    const char32_t c = decodeAt(line, pos);
    x += table.advance(c);
    if (c == U' ') afterSpace = pos, afterSpaceX = x;
  }
  if (start < line.size()) onPiece(LinePiece{start, line.size() - start, startX});
  return x;
}

}  // namespace

LongLineLayout longLineLayout(std::string_view line, const QFont& font) {
  LongLineLayout layout;
  layout.pieces.reserve(line.size() / (kLinePieceBytes / 2) + 1);
  layout.width = walkPieces(line, font, [&](const LinePiece& piece) { layout.pieces.push_back(piece); });
  return layout;
}

double longLineWidth(std::string_view line, const QFont& font) {
  return walkPieces(line, font, [](const LinePiece&) {});
}

}  // namespace plenk
