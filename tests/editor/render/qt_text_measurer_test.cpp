/*
 * Checks the Qt text measurer against the widths QFontMetricsF gives for the painter's font,
 * across families, weights, sizes, odd font lists and remembered versus fresh measurements.
 * Further tests install it as the global measurer and check that class boxes are then sized from
 * real fonts. Others check that the character-advance estimate stays within 8% of shaped widths on
 * any thread, and that a thread's scene index is built again under another measurer. The last
 * checks that lineWidthBound never falls below a shaped width. After each test the fixture hands
 * setTextMeasurer a null pointer, since some tests install the measurer globally.
 */
#include "editor/render/QtTextMeasurer.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "../../assets/GuiApp.h"
#include "editor/render/FontList.h"
#include "editor/render/LongLines.h"
#include "editor/render/RenderCaches.h"
#include "editor/model/Element.h"
#include "editor/model/MindMetrics.h"
#include "editor/model/Style.h"
#include "editor/model/TextMetrics.h"

namespace plenk {
namespace {

class QtTextMeasurerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::guiApp(); }
  void TearDown() override { setTextMeasurer(nullptr); }

  QtTextMeasurer measurer;
};

// Preset 2 is taken as a monospace family: FamiliesWeightsAndSizesDiffer expects "iiii" and "WWWW"
// to measure alike in it.
constexpr std::string_view kHand = kFontPresets[0].fontFamily;
constexpr std::string_view kCode = kFontPresets[2].fontFamily;

TEST_F(QtTextMeasurerTest, WidthIsWhatThePainterFontGives) {
  const QFontMetricsF metrics(fontFromList(kHand, 20, false));
  EXPECT_DOUBLE_EQ(measurer.lineWidth("Hello world", 20, kHand, false),
                   metrics.horizontalAdvance(QStringLiteral("Hello world")));
  // UTF-8 arrives as the characters it encodes.
  EXPECT_DOUBLE_EQ(measurer.lineWidth("Größe ✓", 20, kHand, false),
                   metrics.horizontalAdvance(QString::fromUtf8("Größe ✓")));
}

TEST_F(QtTextMeasurerTest, FamiliesWeightsAndSizesDiffer) {
  const double hand = measurer.lineWidth("illustrate", 20, kHand, false);
  const double code = measurer.lineWidth("illustrate", 20, kCode, false);
  EXPECT_GT(hand, 0);
  EXPECT_NE(hand, code);
  EXPECT_GT(measurer.lineWidth("illustrate", 20, kHand, true), hand);
  EXPECT_GT(measurer.lineWidth("illustrate", 40, kHand, false), hand);
  // Monospace: every letter takes the same advance.
  EXPECT_NEAR(measurer.lineWidth("iiii", 20, kCode, false), measurer.lineWidth("WWWW", 20, kCode, false), 1e-9);
}

// The duplicate "alpha" and the empty string check that repeats return the same width and that no
// text measures zero.
TEST_F(QtTextMeasurerTest, RememberedWidthsEqualFreshOnes) {
  const char* texts[] = {"alpha", "beta gamma", "", "alpha"};
  std::vector<double> first;
  for (const char* t : texts) first.push_back(measurer.lineWidth(t, 16, kHand, false));
  // Interleave other fonts so the most-recent-font shortcut is left and re-entered.
  measurer.lineWidth("alpha", 16, kCode, true);
  // Drops the remembered widths, so the loop below measures afresh; EXPECT_EQ then demands results
  // identical to the bit, not merely close.
  measurer.forgetMeasurements();
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_EQ(measurer.lineWidth(texts[i], 16, kHand, false), first[i]) << texts[i];
  }
  EXPECT_EQ(first[0], first[3]);
  EXPECT_EQ(first[2], 0);
}

// Families that are empty, made only of quotes and commas, or unknown must still fall back to a
// font with nonzero width. Sizes of zero, below zero or huge must not yield a negative width or
// NaN, since EXPECT_GE fails on NaN.
TEST_F(QtTextMeasurerTest, BrokenFontListsAndSizesStillMeasure) {
  for (std::string_view family : {std::string_view(""), std::string_view("\"\", ,"), std::string_view("NoSuchFont")}) {
    EXPECT_GT(measurer.lineWidth("abc", 20, family, false), 0) << family;
  }
  for (double size : {0.0, -5.0, 1e300}) EXPECT_GE(measurer.lineWidth("abc", size, kHand, false), 0) << size;
}

TEST_F(QtTextMeasurerTest, InstalledMeasurerSizesClassBoxesFromRealFonts) {
  const Element wide(Json::object({{"type", "object"},
                                   {"fontSize", 20},
                                   {"fontFamily", kHand},
                                   {"objectName", "AVeryLongClassNameThatNeedsRoom"}}));
  const QtTextMeasurer& installed = installQtTextMeasurer();
  EXPECT_EQ(&textMeasurer(), &installed);
  const double nameWidth = installed.lineWidth("AVeryLongClassNameThatNeedsRoom", 20, kHand, false);
  // A class box is its name's width rounded up plus 16: a name measuring 301.2 gives a box 318
  // wide.
  EXPECT_EQ(classBoxSize(wide).width, std::ceil(nameWidth) + 16);
}

TEST_F(QtTextMeasurerTest, CharacterAdvancesComeCloseToShapedWidthsOnEveryThread) {
  const std::string line = "Research budget for the market team";
  const double estimate = characterAdvanceMeasurer().lineWidth(line, 20, kHand, false);
  EXPECT_DOUBLE_EQ(estimate, longLineWidth(line, fontFromList(kHand, 20, false)));
  // The tolerance scales with the line: an estimate of 300 may differ from the shaped width by up
  // to 24.
  EXPECT_NEAR(estimate, measurer.lineWidth(line, 20, kHand, false), 0.08 * estimate);
  // A thread new to the font gets the same advances.
  double elsewhere = 0;
  std::thread other([&] { elsewhere = characterAdvanceMeasurer().lineWidth(line, 20, kHand, false); });
  other.join();
  EXPECT_DOUBLE_EQ(elsewhere, estimate);
}

// Boxes sized under a thread's own measurer (as thumbnails are) are not
// what the thread's painter uses afterwards.
TEST_F(QtTextMeasurerTest, AThreadsIndexIsBuiltAgainForAnotherMeasurer) {
  installQtTextMeasurer();
  const ElementList elements({Element(Json::object({{"id", "c"},
                                                    {"type", "object"},
                                                    {"x", 0},
                                                    {"y", 0},
                                                    {"fontSize", 20},
                                                    {"fontFamily", kHand},
                                                    {"objectName", "AVeryLongClassNameThatNeedsRoom"}}))});
  RenderCaches& caches = RenderCaches::forThisThread();
  double estimated = 0;
  {
    const FixedAdvanceMeasurer wide(2.0);
    const ThreadTextMeasurer scope(wide);
    // Inside this block the thread measures with `wide`, so the index and its bounds come out far
    // wider than real text.
    estimated = caches.sceneIndexFor(elements, nullptr).boundsAt(0).maxX;
  }
  // The same thread's caches are asked again once `wide` is gone; an index kept from the block
  // would fail both checks below.
  const double exact = caches.sceneIndexFor(elements, nullptr).boundsAt(0).maxX;
  EXPECT_GT(estimated, exact + 100);
  EXPECT_EQ(exact, classBoxSize(elements[0]).width);
}

// A bound stands in for a width nobody has shaped yet, so that a huge scene
// can be searched before it is measured: shaping must never come out wider,
// in any bundled font, whatever the letters around each other.
TEST_F(QtTextMeasurerTest, BoundsAreNeverBelowShapedWidths) {
  std::vector<std::string> lines = {"i", "W", "m", "ll", "node 99999", "MMMMMMMM", "iiiiiiii", "Größe ✓", "a b"};
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:!?'-()&@#";
  // A fixed-seed linear congruential generator, so the 400 random lines are the same on every run;
  // the shift drops the weak low bits.
  unsigned state = 12345;
  const auto next = [&] { return (state = state * 1103515245u + 12345u) >> 16; };
  for (int n = 0; n < 400; ++n) {
    std::string line;
    // Lengths run from 1 to 40 characters; duplicates are skipped below so each line is unmeasured
    // when the loop first meets it.
    const unsigned length = 1 + next() % 40;
    for (unsigned i = 0; i < length; ++i) line += kLetters[next() % kLetters.size()];
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  }
  std::vector<std::string_view> families;
  for (const FontPreset& preset : kFontPresets) families.push_back(preset.fontFamily);
  // Mind fonts are added only when no preset already names the family, so no family is measured
  // twice.
  for (const MindFont& font : kMindFonts) {
    if (std::find(families.begin(), families.end(), font.fontFamily) == families.end()) families.push_back(font.fontFamily);
  }
  for (const std::string_view family : families) {
    for (const double size : {12.0, 20.0, 32.0}) {
      for (const std::string& line : lines) {
        // Before lineWidth nothing is known for this line, size and family; afterwards
        // knownLineWidth must return exactly the shaped width.
        EXPECT_FALSE(measurer.knownLineWidth(line, size, family, false)) << line;
        const double bound = measurer.lineWidthBound(line, size, family, false);
        const double width = measurer.lineWidth(line, size, family, false);
        ASSERT_GE(bound, width) << family << " " << size << " \"" << line << "\"";
        EXPECT_EQ(measurer.knownLineWidth(line, size, family, false), width);
      }
    }
  }
}

}  // namespace
}  // namespace plenk
