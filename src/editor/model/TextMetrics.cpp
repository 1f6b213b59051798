#include "editor/model/TextMetrics.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "editor/model/Style.h"
#include "editor/model/Utf8Text.h"

namespace plenk {

TextMeasurer::~TextMeasurer() = default;

double FixedAdvanceMeasurer::lineWidth(std::string_view line, double fontSize, std::string_view,
                                       bool) const {
  return 0.6 * fontSize * static_cast<double>(utf8CharCount(line));
}

namespace {

const FixedAdvanceMeasurer kFixedAdvance;
std::atomic<const TextMeasurer*> installed{nullptr};
std::atomic<std::uint64_t> installations{0};

double widthOf(std::string_view line, double fontSize, std::string_view fontFamily) {
  return textMeasurer().lineWidth(line, fontSize, fontFamily, false);
}

}  // namespace

void setTextMeasurer(const TextMeasurer* measurer) noexcept {
  installed.store(measurer);
  installations.fetch_add(1);
}

std::uint64_t textMeasurerGeneration() noexcept { return installations.load(); }

const TextMeasurer& textMeasurer() noexcept {
  const TextMeasurer* m = installed.load(std::memory_order_acquire);
  return m ? *m : kFixedAdvance;
}

TextSize measureText(std::string_view text, double fontSize, std::string_view fontFamily) {
  double widest = 0;
  std::size_t lines = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t br = text.find('\n', start);
    const std::string_view line = text.substr(start, br == std::string_view::npos ? br : br - start);
    widest = std::max(widest, widthOf(line.empty() ? std::string_view(" ") : line, fontSize, fontFamily));
    ++lines;
    if (br == std::string_view::npos) break;
    start = br + 1;
  }
  const double lineHeight = fontSize * kLineHeightFactor;
  return {std::ceil(widest), std::ceil(static_cast<double>(lines) * lineHeight), lineHeight};
}

namespace {

class Wrapper {
 public:
  Wrapper(double maxWidth, double fontSize, std::string_view fontFamily, std::vector<std::string>& out)
      : maxWidth_(maxWidth), fontSize_(fontSize), fontFamily_(fontFamily), out_(out) {}

  void paragraph(std::string_view text) {
    if (text.empty()) {
      out_.emplace_back();
      return;
    }
    std::string line;
    std::size_t pos = 0;
    while (pos < text.size()) {
      // Tokens alternate between runs of white space and runs of anything else.
      const bool space = isAsciiSpace(text[pos]);
      std::size_t end = pos;
      while (end < text.size() && isAsciiSpace(text[end]) == space) ++end;
      const std::string_view token = text.substr(pos, end - pos);
      pos = end;

      if (line.empty() || fits(line + std::string(token))) {
        line += token;
      } else {
        out_.emplace_back(trimSpaceEnd(line));
        line = std::string(trimSpaceStart(token));
      }
      while (!fits(line) && utf8CharCount(line) > 1) {
        const std::size_t cut = longestFittingPrefix(line);
        out_.push_back(line.substr(0, cut));
        line.erase(0, cut);
      }
    }
    out_.emplace_back(trimSpaceEnd(line));
  }

 private:
  bool fits(std::string_view s) const { return widthOf(s, fontSize_, fontFamily_) <= maxWidth_; }

  // Byte length of the longest prefix, shorter than the whole line and at least
  // one character long, that fits. Prefix widths grow with their length, so a
  // binary search over character counts finds the same prefix as trying every
  // length from the longest down, without measuring a long word once per letter.
  std::size_t longestFittingPrefix(std::string_view s) const {
    std::vector<std::size_t> ends;  // ends[i] = byte length of the first i + 1 characters
    for (std::size_t p = 0; p < s.size(); p = utf8CharEnd(s, p)) ends.push_back(utf8CharEnd(s, p));
    std::size_t lo = 1;                // known to be the answer when nothing longer fits
    std::size_t hi = ends.size() - 1;  // longest candidate (in characters)
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo + 1) / 2;
      if (fits(s.substr(0, ends[mid - 1]))) {
        lo = mid;
      } else {
        hi = mid - 1;
      }
    }
    return ends[lo - 1];
  }

  double maxWidth_;
  double fontSize_;
  std::string_view fontFamily_;
  std::vector<std::string>& out_;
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
  std::vector<std::string> out;
  if (!(maxWidth > 0)) {
    forEachParagraph(text, [&](std::string_view p) { out.emplace_back(p); });
    return out;
  }
  Wrapper wrapper(maxWidth, fontSize, fontFamily, out);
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
