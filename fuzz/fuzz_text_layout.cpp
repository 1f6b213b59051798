// Any bytes as a text to measure, wrap and size a note for, with the width,
// font size and measurer read from the first bytes. Layout never crashes and
// keeps its promises: no line holds a break, no text is lost or reordered
// (only white space at the ends of wrapped lines goes), and every line fits
// unless it is a single character. Run with libFuzzer's -timeout, a slow input
// is a finding too: layout must cost time in proportion to the text.
//
// Input: byte 0 picks the width, byte 1 the font size, byte 2 the measurer;
// the rest is the text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/TextMetrics.h"
#include "editor/model/Utf8Text.h"

namespace {

using plenk::TextMeasurer;

// Advances as a shaping font engine gives them: letters of several widths,
// marks and joiners of none, wide scripts and emoji wider, and kerning that
// pulls some pairs together. Widths still grow with the text.
class MixedWidthMeasurer final : public TextMeasurer {
 public:
  double lineWidth(std::string_view line, double fontSize, std::string_view, bool) const override {
    double width = 0;
    unsigned char previous = 0;
    for (std::size_t pos = 0; pos < line.size();) {
      const std::size_t end = plenk::utf8CharEnd(line, pos);
      const auto lead = static_cast<unsigned char>(line[pos]);
      const std::size_t bytes = end - pos;
      pos = end;
      double advance = 0.6;
      if (bytes == 1 && (lead == 'i' || lead == 'l')) advance = 0.3;
      if (bytes == 1 && (lead == 'm' || lead == 'W')) advance = 0.9;
      if (bytes == 2 && lead == 0xCC) advance = 0;  // combining marks U+0300..U+033F
      if (bytes == 3) advance = lead == 0xE2 ? 0 : 1.0;  // joiners and marks; CJK and the like
      if (bytes == 4) advance = 1.2;
      width += advance * fontSize;
      if (previous == 'A' && lead == 'V') width -= 0.1 * fontSize;
      previous = lead;
    }
    return width;
  }
};

const MixedWidthMeasurer kMixed;

double widthFrom(std::uint8_t b) {
  static constexpr double kSpecial[] = {0, -1, 0.5, 1e-300, 1e300, INFINITY, NAN, -INFINITY};
  if (b < std::size(kSpecial)) return kSpecial[b];
  return (b - 8) * 1.75;
}

double fontSizeFrom(std::uint8_t b) {
  static constexpr double kSpecial[] = {0, -16, 1e-300, 1e300, INFINITY, NAN};
  if (b < std::size(kSpecial)) return kSpecial[b];
  return 1 + (b % 64);
}

std::string withoutSpace(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (!plenk::isAsciiSpace(c)) out += c;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const double maxWidth = widthFrom(data[0]);
  const double fontSize = fontSizeFrom(data[1]);
  plenk::setTextMeasurer(data[2] % 2 == 0 ? nullptr : &kMixed);
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
  const TextMeasurer& measurer = plenk::textMeasurer();

  // Sizes only mean something for a font of positive size; any other is
  // measured without failing.
  const bool realSize = fontSize > 0 && std::isfinite(fontSize);
  const plenk::TextSize measured = plenk::measureText(text, fontSize, "");
  if (realSize && (measured.width < 0 || measured.height < 0)) std::abort();

  const std::vector<std::string> lines = plenk::wrapText(text, maxWidth, fontSize, "");
  std::string joined;
  for (const std::string& line : lines) {
    if (line.find('\n') != std::string::npos) std::abort();
    const bool single = line.empty() || plenk::utf8CharEnd(line, 0) == line.size();
    if (maxWidth > 0 && !single && !(measurer.lineWidth(line, fontSize, "", false) <= maxWidth)) std::abort();
    joined += line;
  }
  if (withoutSpace(joined) != withoutSpace(text)) std::abort();

  // A note's height after editing: the wrapped lines at the line height, with
  // its margins.
  const double noteHeight = std::ceil(static_cast<double>(lines.size()) * fontSize * plenk::kLineHeightFactor + 16);
  if (realSize && !(noteHeight >= 16)) std::abort();
  plenk::setTextMeasurer(nullptr);
  return 0;
}
