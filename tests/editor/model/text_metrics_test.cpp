#include "editor/model/TextMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/Utf8Text.h"

// With no measurer installed every character is 0.6 x fontSize wide: at size
// 10 that is 6 units a character, which keeps the expected widths readable.

namespace plenk {
namespace {

Element record(std::initializer_list<std::pair<std::string_view, Json>> fields) {
  return Element(Json::object(fields));
}

TEST(MeasureText, LinesWidthsAndHeights) {
  struct Case {
    std::string_view text;
    double size;
    TextSize expected;
  };
  const Case cases[] = {
      {"", 20, {12, 25, 25}},              // one empty line measures as a space
      {"abc", 10, {18, 13, 12.5}},         // height rounds up
      {"ab\n", 20, {24, 50, 25}},          // a trailing break adds an empty line
      {"a\nabcd\nab", 10, {24, 38, 12.5}},  // widest line wins
      {"\u00e9t\u00e9", 10, {18, 13, 12.5}},  // characters, not bytes
      {"abc", 15, {27, 19, 18.75}},        // 27 exactly, nothing to round
  };
  for (const Case& c : cases) {
    EXPECT_EQ(measureText(c.text, c.size, ""), c.expected) << c.text;
  }
}

TEST(WrapText, BreaksBetweenWordsAndInsideLongWords) {
  struct Case {
    std::string_view text;
    double maxWidth;
    std::vector<std::string> lines;
  };
  const std::string word30(30, 'w');
  const Case cases[] = {
      // "hello " fits in 36 but "hello world" does not: the space is dropped.
      {"hello world", 36, {"hello", "world"}},
      {"hello world", 66, {"hello world"}},
      {word30, 72, {std::string(12, 'w'), std::string(12, 'w'), std::string(6, 'w')}},
      {"one\n\ntwo", 100, {"one", "", "two"}},
      {"a long line\nshort", 0, {"a long line", "short"}},
      {"a long line", -5, {"a long line"}},
      // A run of spaces at the break starts an empty line that the next word fills.
      {"aaa    bbb", 36, {"aaa", "bbb"}},
      {"  indented", 100, {"  indented"}},
      {"trailing   ", 100, {"trailing"}},
      // Every character is wider than the width: one per line.
      {"ab", 3, {"a", "b"}},
      // Multi-byte characters are never split.
      {"\u00e9\u00e9\u00e9\u00e9\u00e9", 18, {"\u00e9\u00e9\u00e9", "\u00e9\u00e9"}},
      {"", 50, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapText(c.text, c.maxWidth, 10, ""), c.lines) << c.text << " @ " << c.maxWidth;
  }
}

TEST(WrapText, LongWordAfterShortOneFillsTheLines) {
  // The long word cannot join "ab"; it starts a line and is cut, and the piece
  // left over shares its line with the next word when that fits.
  EXPECT_EQ(wrapText("ab cdefghij kl", 36, 10, ""),
            (std::vector<std::string>{"ab", "cdefgh", "ij kl"}));
}

// Widths the way a shaping font engine gives them: each character its own
// advance (letters of three widths, combining marks and joiners none, CJK and
// emoji wide, a stray byte as a replacement glyph), and kerning that pulls "AV"
// together, so a width is not the sum of its parts yet grows with the text.
// The advances are those of font size 10 and scale with the size.
class ShapingLikeMeasurer final : public TextMeasurer {
 public:
  double lineWidth(std::string_view line, double fontSize, std::string_view, bool) const override {
    double width = 0;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < line.size();) {
      const std::size_t end = utf8CharEnd(line, pos);
      const char32_t c = codePoint(line.substr(pos, end - pos));
      pos = end;
      width += advance(c);
      if ((previous == 'A' && c == 'V') || (previous == 'V' && c == 'A')) width -= 2;
      previous = c;
    }
    return width * fontSize / 10;
  }

 private:
  static char32_t codePoint(std::string_view seq) {
    const auto lead = static_cast<unsigned char>(seq[0]);
    if (seq.size() == 1) return lead < 0x80 ? lead : 0xFFFD;
    char32_t c = lead & (0x7F >> seq.size());
    for (std::size_t i = 1; i < seq.size(); ++i) c = (c << 6) | (static_cast<unsigned char>(seq[i]) & 0x3F);
    return c;
  }
  static double advance(char32_t c) {
    if (c == 'i' || c == 'l' || c == '.') return 3;
    if (c == 'm' || c == 'W') return 9;
    if (c < 0x80) return 6;
    if ((c >= 0x300 && c <= 0x36F) || c == 0x200D || c == 0xFE0F) return 0;
    if (c >= 0x3000 && c <= 0x9FFF) return 10;
    if (c >= 0x1F000) return 12;
    return 7;
  }
};

// Wrapping as it was first written: each piece of a long word found by a
// binary search over the whole rest of the word, the rest measured again
// before every cut. Slow but plainly right; the fast wrapping must agree.
std::vector<std::string> wrapByRemeasuring(std::string_view text, double maxWidth, double fontSize) {
  const auto fits = [&](std::string_view s) { return textMeasurer().lineWidth(s, fontSize, "", false) <= maxWidth; };
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t br = text.find('\n', start);
    const std::string_view para = text.substr(start, br == std::string_view::npos ? br : br - start);
    std::string line;
    for (std::size_t pos = 0; pos < para.size();) {
      const bool space = isAsciiSpace(para[pos]);
      std::size_t end = pos;
      while (end < para.size() && isAsciiSpace(para[end]) == space) ++end;
      const std::string_view token = para.substr(pos, end - pos);
      pos = end;
      if (line.empty() || fits(line + std::string(token))) {
        line += token;
      } else {
        out.emplace_back(trimSpaceEnd(line));
        line = std::string(trimSpaceStart(token));
      }
      while (!fits(line) && utf8CharCount(line) > 1) {
        std::vector<std::size_t> ends;
        for (std::size_t p = 0; p < line.size(); p = utf8CharEnd(line, p)) ends.push_back(utf8CharEnd(line, p));
        std::size_t lo = 1;
        std::size_t hi = ends.size() - 1;
        while (lo < hi) {
          const std::size_t mid = lo + (hi - lo + 1) / 2;
          if (fits(std::string_view(line).substr(0, ends[mid - 1]))) {
            lo = mid;
          } else {
            hi = mid - 1;
          }
        }
        out.push_back(line.substr(0, ends[lo - 1]));
        line.erase(0, ends[lo - 1]);
      }
    }
    out.emplace_back(para.empty() ? std::string() : std::string(trimSpaceEnd(line)));
    if (br == std::string_view::npos) return out;
    start = br + 1;
  }
}

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(WrapText, LongWordsBreakWhereRemeasuringBrokeThem) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<double> widths;
    double fontSize = 10;
  };
  const std::vector<double> widths = {12.5, 61, 200};
  const Case cases[] = {
      {"letters of mixed widths and kerned pairs", repeated("WAVillmAVa", 30), widths},
      {"combining accents on every letter", repeated("e\u0301a\u0300\u0323o\u0308", 40), widths},
      {"Japanese without spaces", repeated("\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3067\u3059", 30), widths},
      {"emoji outside the basic plane, joined and with modifiers",
       repeated("\U0001F600\U0001F44D\U0001F3FD\U0001F468\u200D\U0001F469\u200D\U0001F467a", 25), widths},
      {"stray and truncated bytes", repeated("ab\xE6\x97\xff\x80xyz\xF0\x9F\x98", 25), widths},
      {"long words among short ones and paragraphs",
       "ab " + repeated("WAVil", 40) + " cd  ef\n\n   " + repeated("\u65e5e\u0301", 60) + " g" +
           repeated(" hi", 40) + "\n" + repeated(" ", 90) + "x",
       widths},
      {"one word of a single repeated letter", std::string(300, 'm'), {8, 9, 10, 53.9, 54, 54.1}},
      {"every character wider than the line", "WAV\u65e5e\u0301\U0001F600 \xff" + repeated("i", 20), {2}},
      {"widths that are not numbers fit nowhere", "ab cd" + repeated("e\u0301", 20), {50}, NAN},
  };
  ShapingLikeMeasurer shaping;
  setTextMeasurer(&shaping);
  for (const Case& c : cases) {
    for (double width : c.widths) {
      EXPECT_EQ(wrapText(c.text, width, c.fontSize, ""), wrapByRemeasuring(c.text, width, c.fontSize))
          << c.what << " @ " << width;
    }
  }
  setTextMeasurer(nullptr);
}

TEST(ClassBoxSize, GrowsWithContentAndRows) {
  struct Case {
    const char* what;
    Element box;
    BoxSize expected;
  };
  const Json method30 = Json::object({{"text", std::string(30, 'm')}, {"abstract", false}});
  const Case cases[] = {
      {"minimum", record({{"type", "object"}, {"fontSize", 20}, {"objectName", "A"}}), {150, 106}},
      {"interface adds a header row",
       record({{"type", "object"}, {"fontSize", 20}, {"objectName", "A"}, {"classKind", "interface"}}),
       {150, 136}},
      {"name sets the width", record({{"type", "object"}, {"fontSize", 20}, {"objectName", std::string(40, 'N')}}),
       {496, 106}},
      {"methods are indented by one font size",
       record({{"type", "object"},
               {"fontSize", 20},
               {"attributes", Json::array({"a", "b"})},
               {"methods", Json::array({method30, method30, method30})}}),
       {396, 196}},
      {"font size 16 when absent", record({{"type", "object"}, {"objectName", "A"}}), {150, 88}},
      {"stored size is ignored",
       record({{"type", "object"}, {"fontSize", 20}, {"width", 10}, {"height", 10}}), {150, 106}},
  };
  for (const Case& c : cases) EXPECT_EQ(classBoxSize(c.box), c.expected) << c.what;
}

TEST(EntityBoxSize, KeyMarkersCountInTheWidth) {
  EXPECT_EQ(entityBoxSize(record({{"type", "entity"},
                                  {"fontSize", 20},
                                  {"objectName", "Entity"},
                                  {"attributes", Json::array({"PK id"})}})),
            (BoxSize{150, 76}));
  // 20 characters at 12 each, plus one font size of indent, plus the margin.
  EXPECT_EQ(entityBoxSize(record({{"type", "entity"},
                                  {"fontSize", 20},
                                  {"attributes", Json::array({"FK " + std::string(17, 'c'), "x"})}})),
            (BoxSize{276, 106}));
  EXPECT_EQ(entityBoxSize(record({{"type", "entity"}, {"fontSize", 20}})), (BoxSize{150, 76}));
}

// Reports every width as 10 x the number of bytes, whatever the font.
class WideMeasurer final : public TextMeasurer {
 public:
  double lineWidth(std::string_view line, double, std::string_view, bool) const override {
    return 10.0 * static_cast<double>(line.size());
  }
};

TEST(BoxSizes, FollowTheInstalledMeasurerOnEveryCall) {
  const Element box = record({{"type", "object"}, {"fontSize", 20}, {"objectName", std::string(20, 'N')}});
  const double before = classBoxSize(box).width;
  WideMeasurer wide;
  setTextMeasurer(&wide);
  const double during = classBoxSize(box).width;
  setTextMeasurer(nullptr);
  EXPECT_EQ(before, 256);
  EXPECT_EQ(during, 216);
  EXPECT_EQ(classBoxSize(box).width, before);
}

TEST(ThreadTextMeasurer, MeasuresOnItsOwnThreadOnlyAndUnderAGenerationOfItsOwn) {
  const Element box = record({{"type", "object"}, {"fontSize", 20}, {"objectName", std::string(20, 'N')}});
  const double installed = classBoxSize(box).width;
  const std::uint64_t generation = textMeasurerGeneration();
  WideMeasurer wide;
  std::uint64_t first = 0;
  {
    const ThreadTextMeasurer scope(wide);
    first = textMeasurerGeneration();
    EXPECT_TRUE(measuringWithThreadMeasurer());
    EXPECT_EQ(classBoxSize(box).width, 216);
    // Another thread measures with the installed measurer meanwhile.
    double elsewhere = 0;
    std::uint64_t elsewhereGeneration = 0;
    std::thread other([&] {
      elsewhere = classBoxSize(box).width;
      elsewhereGeneration = textMeasurerGeneration();
    });
    other.join();
    EXPECT_EQ(elsewhere, installed);
    EXPECT_EQ(elsewhereGeneration, generation);
    {
      const ThreadTextMeasurer inner(textMeasurer());
      EXPECT_NE(textMeasurerGeneration(), first);
    }
    EXPECT_EQ(textMeasurerGeneration(), first);
  }
  EXPECT_FALSE(measuringWithThreadMeasurer());
  EXPECT_EQ(classBoxSize(box).width, installed);
  EXPECT_EQ(textMeasurerGeneration(), generation);
  // A later scope is told apart from the earlier one.
  const ThreadTextMeasurer again(wide);
  EXPECT_NE(textMeasurerGeneration(), first);
  EXPECT_NE(textMeasurerGeneration(), generation);
}

TEST(SplitAttributeKey, ReadsWholeWordMarkers) {
  struct Case {
    std::string_view attribute;
    AttributeKey expected;
  };
  const Case cases[] = {
      {"pk id", {"PK", "id"}},
      {"PKid", {"", "PKid"}},
      {"  Fk\t customer_id", {"FK", "customer_id"}},
      {"PK", {"PK", ""}},
      {"PK_code", {"", "PK_code"}},
      {"fk2 ref", {"", "fk2 ref"}},
      {"PK-id", {"PK", "-id"}},
      {"  name", {"", "  name"}},
      {"P", {"", "P"}},
      {"", {"", ""}},
      {"PK\u00e9t\u00e9", {"", "PK\u00e9t\u00e9"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitAttributeKey(c.attribute), c.expected) << c.attribute;
}

}  // namespace
}  // namespace plenk
