/*
 * Checks two things. First, how parseFontList splits a comma-separated family list into family
 * names and a style hint, through a table of inputs. Second, how fontFromList turns a list, a size
 * and a bold flag into a QFont once guiApp has run. The fontFromList tests expect Lexend and
 * Playpen Sans to resolve as real families, and they compare measured text widths so that a silent
 * fallback to another font shows up.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <limits>

#include "../../assets/GuiApp.h"
#include "editor/render/FontList.h"

namespace plenk {
namespace {

struct ParseCase {
  const char* list;
  QStringList families;
  QFont::StyleHint hint;
};

// gtest prints a failing parameter through this overload, so a failure shows the input list rather
// than raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.list; }

class FontListParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FontListParsing, SplitsFamiliesAndGenericNames) {
  const ParsedFontList parsed = parseFontList(GetParam().list);
  EXPECT_EQ(parsed.families, GetParam().families);
  EXPECT_EQ(parsed.styleHint, GetParam().hint);
}

// Generic names never appear in families, and a row with no generic name expects AnyStyle.
INSTANTIATE_TEST_SUITE_P(
    Table, FontListParsing,
    ::testing::Values(
        ParseCase{R"("Playpen Sans", "Segoe UI", cursive)", {"Playpen Sans", "Segoe UI"}, QFont::Cursive},
        ParseCase{R"("JetBrains Mono", ui-monospace, monospace)", {"JetBrains Mono"}, QFont::Monospace},
        ParseCase{R"('Lexend' ,  "Segoe UI",sans-serif)", {"Lexend", "Segoe UI"}, QFont::SansSerif},
        // Bare names keep their words, with the white space between them collapsed.
        ParseCase{"  Segoe   UI , Arial", {"Segoe UI", "Arial"}, QFont::AnyStyle},
        // Generic names are case-insensitive; only the first one sets the hint.
        ParseCase{"Caveat, CURSIVE, serif", {"Caveat"}, QFont::Cursive},
        ParseCase{"fantasy", {}, QFont::Fantasy},
        ParseCase{"system-ui", {}, QFont::System},
        ParseCase{"serif", {}, QFont::Serif},
        // A quoted generic name is an ordinary family name.
        ParseCase{R"("serif", monospace)", {"serif"}, QFont::Monospace},
        // Commas inside quotes belong to the name; escapes are honoured.
        ParseCase{R"("A, B", "C\"D")", {"A, B", "C\"D"}, QFont::AnyStyle},
        // An unterminated quote runs to the end; junk after a closing quote is ignored.
        ParseCase{R"("Bangers" x, "Open)", {"Bangers", "Open"}, QFont::AnyStyle},
        ParseCase{"Pacifico,,, ,", {"Pacifico"}, QFont::AnyStyle},
        ParseCase{"\"Ünïcode Fönt\", cursive", {"Ünïcode Fönt"}, QFont::Cursive},
        // A list that names nothing falls back to the "Hand" preset.
        ParseCase{"", {"Playpen Sans", "Segoe UI"}, QFont::Cursive},
        ParseCase{" , ,", {"Playpen Sans", "Segoe UI"}, QFont::Cursive},
        ParseCase{R"("")", {"Playpen Sans", "Segoe UI"}, QFont::Cursive}));

class FontFromList : public ::testing::Test {
 protected:
  // Resolving a QFont needs a Qt GUI application, so each test makes sure one exists first.
  void SetUp() override { testing::guiApp(); }
};

// family() gives the first family that exists, and QFontInfo confirms the system really resolved
// it. The missing first family is dropped, while the later ones stay in families().
TEST_F(FontFromList, UsesTheFirstFamilyThatExists) {
  const QFont font = fontFromList(R"("No Such Family 1", "Lexend", "Playpen Sans", sans-serif)", 20, false);
  EXPECT_EQ(font.family(), "Lexend");
  EXPECT_EQ(QFontInfo(font).family(), "Lexend");
  EXPECT_EQ(font.families().value(1), "Playpen Sans");
  EXPECT_EQ(font.pixelSize(), 20);
  EXPECT_EQ(font.weight(), QFont::Normal);
}

TEST_F(FontFromList, EmptyListGivesTheHandPresetAndBoldIsReallyBold) {
  const QFont regular = fontFromList("", 16, false);
  const QFont bold = fontFromList("", 16, true);
  EXPECT_EQ(QFontInfo(regular).family(), "Playpen Sans");
  EXPECT_EQ(QFontInfo(bold).family(), "Playpen Sans");
  EXPECT_TRUE(QFontInfo(bold).bold());
  EXPECT_FALSE(QFontInfo(regular).bold());
  const QString text = "Hello diagram";
  // Differing advances show that the bold face is really used, not just flagged.
  EXPECT_NE(QFontMetricsF(regular).horizontalAdvance(text), QFontMetricsF(bold).horizontalAdvance(text));
}

TEST_F(FontFromList, TextMeasuresInTheBundledFontNotTheFallback) {
  const QString text = "The quick brown fox jumps over the lazy dog";
  const QFont hand = fontFromList(R"("Playpen Sans", sans-serif)", 20, false);
  const QFont fallback = fontFromList(R"("No Such Family 2", sans-serif)", 20, false);
  // If the fallback were Playpen Sans too, the widths below would match and prove nothing.
  ASSERT_NE(QFontInfo(fallback).family(), "Playpen Sans");
  EXPECT_NE(QFontMetricsF(hand).horizontalAdvance(text), QFontMetricsF(fallback).horizontalAdvance(text));
  // The same list always measures the same, whether or not it was seen before.
  forgetResolvedFontLists();
  EXPECT_EQ(QFontMetricsF(fontFromList(R"("Playpen Sans", sans-serif)", 20, false)).horizontalAdvance(text),
            QFontMetricsF(hand).horizontalAdvance(text));
}

TEST_F(FontFromList, GenericOnlyListUsesThePlatformFontOfThatKind) {
  QFont probe;
  probe.setStyleHint(QFont::Monospace);
  // defaultFamily gives the platform's family for the probe's hint, so the expected name is not
  // written into the test.
  EXPECT_EQ(fontFromList("monospace", 14, false).family(), probe.defaultFamily());
}

TEST_F(FontFromList, SizesAreWholeDrawablePixels) {
  struct SizeCase {
    double requested;
    int pixels;
  };
  // Sizes round to the nearest whole pixel and are held to 1..16384: 13.6 gives 14, zero and
  // negatives give 1, and 1e12 gives 16384. NaN and infinity both give 1.
  const SizeCase cases[] = {{20, 20},   {13.6, 14}, {0, 1},          {-5, 1},
                            {1e12, 16384}, {std::numeric_limits<double>::quiet_NaN(), 1},
                            {std::numeric_limits<double>::infinity(), 1}};
  // The empty list keeps the font fixed so that only the size varies, and the streamed value names
  // the failing row.
  for (const SizeCase& c : cases) EXPECT_EQ(fontFromList("", c.requested, false).pixelSize(), c.pixels) << c.requested;
}

}  // namespace
}  // namespace plenk
