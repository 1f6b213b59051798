#include "editor/model/TextMetrics.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "editor/model/Style.h"
#include "editor/model/Utf8Text.h"

namespace plenk {

TextMeasurer::~TextMeasurer() = default;

std::optional<double> TextMeasurer::knownLineWidth(std::string_view line, double fontSize, std::string_view fontFamily,
                                                   bool bold) const {
  return lineWidth(line, fontSize, fontFamily, bold);
}

double TextMeasurer::lineWidthBound(std::string_view line, double fontSize, std::string_view fontFamily,
                                    bool bold) const {
  return lineWidth(line, fontSize, fontFamily, bold);
}

double FixedAdvanceMeasurer::lineWidth(std::string_view line, double fontSize, std::string_view,
                                       bool) const {
  return emsPerCharacter_ * fontSize * static_cast<double>(utf8CharCount(line));
}

namespace {

const FixedAdvanceMeasurer kFixedAdvance;
std::atomic<const TextMeasurer*> installed{nullptr};
std::atomic<std::uint64_t> installations{0};
thread_local const TextMeasurer* threadMeasurer = nullptr;
thread_local std::uint64_t threadGeneration = 0;
// Generations of thread measurers have this bit, installations never reach it.
constexpr std::uint64_t kThreadGenerationBit = std::uint64_t{1} << 63;
std::atomic<std::uint64_t> threadMeasurers{0};

// Set while a BoundedMeasuring scope is open on the thread; `bounded` tells
// whether it gave a bound since it was last asked.
thread_local bool boundedScope = false;
thread_local bool bounded = false;

double widthOf(std::string_view line, double fontSize, std::string_view fontFamily) {
  const TextMeasurer& measurer = textMeasurer();
  if (!boundedScope || threadMeasurer) return measurer.lineWidth(line, fontSize, fontFamily, false);
  if (const std::optional<double> known = measurer.knownLineWidth(line, fontSize, fontFamily, false)) return *known;
  bounded = true;
  return measurer.lineWidthBound(line, fontSize, fontFamily, false);
}

}  // namespace

void setTextMeasurer(const TextMeasurer* measurer) noexcept {
  installed.store(measurer);
  installations.fetch_add(1);
}

std::uint64_t textMeasurerGeneration() noexcept { return threadMeasurer ? threadGeneration : installations.load(); }

ThreadTextMeasurer::ThreadTextMeasurer(const TextMeasurer& measurer) noexcept
    : before_(threadMeasurer), beforeGeneration_(threadGeneration) {
  threadMeasurer = &measurer;
  threadGeneration = kThreadGenerationBit | (threadMeasurers.fetch_add(1) + 1);
}

ThreadTextMeasurer::~ThreadTextMeasurer() {
  threadMeasurer = before_;
  threadGeneration = beforeGeneration_;
}

bool measuringWithThreadMeasurer() noexcept { return threadMeasurer != nullptr; }

BoundedMeasuring::BoundedMeasuring() noexcept : outer_(boundedScope) {
  boundedScope = true;
  bounded = false;
}

BoundedMeasuring::~BoundedMeasuring() {
  boundedScope = outer_;
  bounded = false;
}

bool BoundedMeasuring::takeBounded() noexcept { return std::exchange(bounded, false); }

const TextMeasurer& textMeasurer() noexcept {
  if (threadMeasurer) return *threadMeasurer;
  const TextMeasurer* m = installed.load(std::memory_order_acquire);
  return m ? *m : kFixedAdvance;
}

namespace {

// The text's size with each of its lines measured by `width`.
template <typename Width>
TextSize measureLines(std::string_view text, double fontSize, const Width& width) {
  double widest = 0;
  std::size_t lines = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t br = text.find('\n', start);
    const std::string_view line = text.substr(start, br == std::string_view::npos ? br : br - start);
    widest = std::max(widest, width(line.empty() ? std::string_view(" ") : line));
    ++lines;
    if (br == std::string_view::npos) break;
    start = br + 1;
  }
  const double lineHeight = fontSize * kLineHeightFactor;
  return {std::ceil(widest), std::ceil(static_cast<double>(lines) * lineHeight), lineHeight};
}

}  // namespace

TextSize measureText(std::string_view text, double fontSize, std::string_view fontFamily) {
  return measureLines(text, fontSize, [&](std::string_view line) { return widthOf(line, fontSize, fontFamily); });
}

TextSize measureTextBound(std::string_view text, double fontSize, std::string_view fontFamily) {
  const TextMeasurer& measurer = textMeasurer();
  return measureLines(text, fontSize, [&](std::string_view line) {
    return measurer.lineWidthBound(line, fontSize, fontFamily, false);
  });
}

namespace {

// The largest count in [lo, hi] whose piece fits, where lo is taken to fit
// unmeasured. Widths grow with the length of what is measured, so the counts
// that fit form a run from lo upwards. The search starts at a guess (the size
// of the previous piece, most pieces being alike) and gallops away from it in
// doubling steps before halving: it measures only pieces near the answer, a
// handful of measurements whatever the length of the text beyond.
template <typename Fits>
std::size_t longestFitting(std::size_t lo, std::size_t hi, std::size_t guess, const Fits& fits) {
  if (lo >= hi) return lo;
  guess = std::clamp(guess, lo + 1, hi);
  std::size_t step = 1;
  if (fits(guess)) {
    lo = guess;
    while (lo < hi) {
      const std::size_t probe = std::min(hi, lo + step);
      if (!fits(probe)) {
        hi = probe - 1;
        break;
      }
      lo = probe;
      step *= 2;
    }
  } else {
    hi = guess - 1;
    while (lo < hi) {
      const std::size_t probe = hi - lo >= step ? hi + 1 - step : lo + 1;
      if (fits(probe)) {
        lo = probe;
        break;
      }
      hi = probe - 1;
      step *= 2;
    }
  }
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo + 1) / 2;
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

// Greedy wrapping of one paragraph at a time. The current line is always a
// stretch of the paragraph that ends where the next token starts (a token,
// its rest after a cut, or a token without its leading white space, followed
// by whole tokens), so it is kept as two offsets and measured in place.
//
// Each line and each piece of a cut word is found with longestFitting, so the
// cost of a paragraph grows with its length rather than with its length times
// the number of lines: a pasted token of 20,000 characters is measured a few
// times per piece, never as a whole per piece.
class Wrapper {
 public:
  Wrapper(double maxWidth, double fontSize, std::string_view fontFamily, const TextMeasurer& measurer,
          std::vector<std::string>& out)
      : maxWidth_(maxWidth), fontSize_(fontSize), fontFamily_(fontFamily), measurer_(measurer), out_(out) {}

  void paragraph(std::string_view text) {
    if (text.empty()) {
      out_.emplace_back();
      return;
    }
    text_ = text;
    // Tokens alternate between runs of white space and runs of anything else.
    tokenEnds_.clear();
    for (std::size_t pos = 0; pos < text.size();) {
      const bool space = isAsciiSpace(text[pos]);
      while (pos < text.size() && isAsciiSpace(text[pos]) == space) ++pos;
      tokenEnds_.push_back(pos);
    }
    lineStart_ = 0;
    lineEnd_ = 0;
    std::size_t next = 0;  // the first token not yet on a line
    std::size_t tokensPerLine = 1;
    while (next < tokenEnds_.size()) {
      if (lineStart_ == lineEnd_) {
        lineEnd_ = tokenEnds_[next++];
        cutOverlongLine();
        continue;
      }
      // As many of the next tokens as fit join the line; the first that does
      // not fit ends it.
      const std::size_t first = next;
      const std::size_t joining =
          longestFitting(0, tokenEnds_.size() - first, tokensPerLine,
                         [&](std::size_t count) { return fits(lineStart_, tokenEnds_[first + count - 1]); });
      if (joining > 0) tokensPerLine = joining;
      next += joining;
      if (joining > 0) lineEnd_ = tokenEnds_[next - 1];
      if (next == tokenEnds_.size()) break;
      emitTrimmed(lineStart_, lineEnd_);
      // The token that did not fit starts the next line without its leading
      // white space (a white-space token thus leaves the line empty).
      const std::size_t tokenStart = lineEnd_;
      lineEnd_ = tokenEnds_[next++];
      lineStart_ = lineEnd_ - trimSpaceStart(text_.substr(tokenStart, lineEnd_ - tokenStart)).size();
      cutOverlongLine();
    }
    emitTrimmed(lineStart_, lineEnd_);
  }

 private:
  std::string_view line() const { return text_.substr(lineStart_, lineEnd_ - lineStart_); }

  // A stretch much longer than any that has fitted is first tried by its
  // start: widths grow with the text, so when the start is too wide so is the
  // whole, and a pasted word of any length costs one short measurement here.
  // A stretch that does fit raises the bar, so fitting lines are measured
  // twice at most a few times per paragraph.
  bool fits(std::size_t from, std::size_t to) {
    if (to - from > shortStretch_) {
      std::size_t start = from;
      while (start < to && start - from < shortStretch_) start = utf8CharEnd(text_, start);
      if (start < to && !measuresWithin(from, start)) return false;
    }
    return measuresWithin(from, to);
  }

  bool measuresWithin(std::size_t from, std::size_t to) {
    const double width = measurer_.lineWidth(text_.substr(from, to - from), fontSize_, fontFamily_, false);
    if (!(width <= maxWidth_)) return false;  // NaN never fits
    shortStretch_ = std::max(shortStretch_, 2 * (to - from));
    return true;
  }

  void emitTrimmed(std::size_t from, std::size_t to) {
    out_.emplace_back(trimSpaceEnd(text_.substr(from, to - from)));
  }

  // While the current line does not fit and has more than one character, its
  // longest prefix that fits (one character at least) goes out as a line.
  void cutOverlongLine() {
    const std::string_view whole = line();
    if (whole.empty() || utf8CharEnd(whole, 0) == whole.size() || fits(lineStart_, lineEnd_)) return;
    charEnds_.clear();  // charEnds_[i] = offset in the paragraph after the first i + 1 characters
    for (std::size_t p = 0; p < whole.size(); p = utf8CharEnd(whole, p)) {
      charEnds_.push_back(lineStart_ + utf8CharEnd(whole, p));
    }
    std::size_t done = 0;  // characters already cut off
    while (charEnds_.size() - done > 1) {
      const std::size_t from = charStart(done);
      const std::size_t left = charEnds_.size() - done;
      // The whole rest is known not to fit on the first round; later rounds
      // take it as a candidate, which tells when to stop.
      const std::size_t longest = done == 0 ? left - 1 : left;
      const std::size_t piece = longestFitting(1, longest, guessPiece(done, left), [&](std::size_t count) {
        return fits(from, charEnds_[done + count - 1]);
      });
      if (piece == left) break;
      out_.emplace_back(text_.substr(from, charEnds_[done + piece - 1] - from));  // a piece goes out as it is
      done += piece;
      lastPiece_ = piece;
    }
    lineStart_ = charStart(done);
  }

  // Where the current line's character i starts in the paragraph.
  std::size_t charStart(std::size_t i) const { return i == 0 ? lineStart_ : charEnds_[i - 1]; }

  // How many characters from the current line's `done`th (with `left` to go)
  // probably fit: as many as the widths of the characters on their own add
  // up to. A word's characters repeat, so their widths mostly come from the
  // measurer's memory, and the guess is off only by what shaping the
  // characters together changes; the search then confirms it with two
  // measurements. The walk stops well past the last piece's length, so a
  // font that gives characters no width alone costs no more than that.
  std::size_t guessPiece(std::size_t done, std::size_t left) const {
    const std::size_t walk = std::min(left, 2 * lastPiece_ + 64);
    double width = 0;
    std::size_t count = 0;
    for (; count < walk; ++count) {
      const std::size_t i = done + count;
      width += widthOf(text_.substr(charStart(i), charEnds_[i] - charStart(i)), fontSize_, fontFamily_);
      if (!(width <= maxWidth_)) break;  // NaN ends the guess too
    }
    return std::max<std::size_t>(count, 1);
  }

  double maxWidth_;
  double fontSize_;
  std::string_view fontFamily_;
  const TextMeasurer& measurer_;
  std::vector<std::string>& out_;
  std::string_view text_;
  std::size_t lineStart_ = 0;
  std::size_t lineEnd_ = 0;
  std::vector<std::size_t> tokenEnds_;
  std::vector<std::size_t> charEnds_;
  std::size_t shortStretch_ = 256;  // bytes
  std::size_t lastPiece_ = 0;       // characters in the last piece cut from a word
};

template <typename F>
void forEachParagraph(std::string_view text, F&& f) {
  std::size_t start = 0;
  while (true) {
    const std::size_t br = text.find('\n', start);
    f(text.substr(start, br == std::string_view::npos ? br : br - start));
    if (br == std::string_view::npos) return;
    start = br + 1;
  }
}

}  // namespace

std::vector<std::string> wrapText(std::string_view text, double maxWidth, double fontSize,
                                  std::string_view fontFamily) {
  return wrapText(text, maxWidth, fontSize, fontFamily, textMeasurer());
}

std::vector<std::string> wrapText(std::string_view text, double maxWidth, double fontSize,
                                  std::string_view fontFamily, const TextMeasurer& measurer) {
  std::vector<std::string> out;
  if (!(maxWidth > 0)) {
    forEachParagraph(text, [&](std::string_view p) { out.emplace_back(p); });
    return out;
  }
  Wrapper wrapper(maxWidth, fontSize, fontFamily, measurer, out);
  forEachParagraph(text, [&](std::string_view p) { wrapper.paragraph(p); });
  return out;
}

namespace {

struct BoxFont {
  double size;
  std::string_view family;
};

BoxFont boxFontOf(const Element& e) {
  return {e.number(Field::FontSize, kBoxDefaultFontSize), e.string(Field::FontFamily, kDefaultFontFamily)};
}

double boxWidth(double contentWidth) { return std::max(kBoxMinWidth, std::ceil(contentWidth) + kBoxMargin); }

double boxHeight(double rows, double fontSize) { return std::ceil(rows * fontSize * kBoxRowFactor + kBoxMargin); }

double rowsOf(std::size_t members) { return static_cast<double>(std::max<std::size_t>(members, 1)); }

}  // namespace

BoxSize classBoxSize(const Element& e) {
  const BoxFont font = boxFontOf(e);
  double content = widthOf(e.string(Field::ObjectName), font.size, font.family);
  const JsonArray& attributes = e.get(Field::Attributes).asArray();
  for (const Json& a : attributes) content = std::max(content, widthOf(a.asString(), font.size, font.family));
  const JsonArray& methods = e.get(Field::Methods).asArray();
  for (const Json& m : methods) {
    content = std::max(content, widthOf(m["text"].asString(), font.size, font.family) + font.size);
  }
  const double header = e.string(Field::ClassKind) == "interface" ? 2 : 1;
  const double rows = header + rowsOf(attributes.size()) + rowsOf(methods.size());
  return {boxWidth(content), boxHeight(rows, font.size)};
}

BoxSize entityBoxSize(const Element& e) {
  const BoxFont font = boxFontOf(e);
  double content = widthOf(e.string(Field::ObjectName), font.size, font.family);
  const JsonArray& attributes = e.get(Field::Attributes).asArray();
  for (const Json& a : attributes) {
    content = std::max(content, widthOf(a.asString(), font.size, font.family) + font.size);
  }
  return {boxWidth(content), boxHeight(1 + rowsOf(attributes.size()), font.size)};
}

AttributeKey splitAttributeKey(std::string_view attribute) {
  const std::string_view rest = trimSpaceStart(attribute);
  auto upper = [](char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c); };
  if (rest.size() >= 2) {
    const char a = upper(rest[0]);
    const char b = upper(rest[1]);
    if ((a == 'P' || a == 'F') && b == 'K') {
      // A letter, digit or underscore straight after the marker makes it part
      // of a longer word; bytes of non-ASCII characters count as letters.
      const bool wordGoesOn = rest.size() > 2 && [c = static_cast<unsigned char>(rest[2])] {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
               c >= 0x80;
      }();
      if (!wordGoesOn) return {std::string{a, 'K'}, std::string(trimSpaceStart(rest.substr(2)))};
    }
  }
  return {std::string(), std::string(attribute)};
}

}  // namespace plenk
