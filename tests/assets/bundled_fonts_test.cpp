/*
 * Checks that the bundled fonts are registered with Qt and actually resolve. Every test first
 * makes sure the shared GUI application exists, which also registers the fonts. The tests cover
 * each family's presence and its regular and bold styles, that registering again adds nothing, and
 * that each font file serves Latin Extended letters itself.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

#include "GuiApp.h"
#include "assets/BundledFonts.h"

namespace plenk {
namespace {

struct FamilyCase {
  const char* family;
  bool hasBold;
};

class BundledFamily : public ::testing::TestWithParam<FamilyCase> {
 protected:
  void SetUp() override { testing::guiApp(); }
};

TEST_P(BundledFamily, IsInTheFontDatabaseWithItsWeights) {
  const QString family = QString::fromLatin1(GetParam().family);
  ASSERT_TRUE(QFontDatabase::families().contains(family)) << GetParam().family;
  const QStringList styles = QFontDatabase::styles(family);
  EXPECT_TRUE(styles.contains("Regular")) << styles.join(", ").toStdString();
  // The comparison is an equality, so a bold style that shows up unexpectedly fails just as a
  // missing one does.
  EXPECT_EQ(styles.contains("Bold"), GetParam().hasBold) << styles.join(", ").toStdString();

  QFont font(family);
  font.setPixelSize(20);
  // QFontInfo reports the family actually matched, so a silent fallback to another font would show
  // up here.
  EXPECT_EQ(QFontInfo(font).family(), family);
}

INSTANTIATE_TEST_SUITE_P(AllSix, BundledFamily,
                         ::testing::Values(FamilyCase{"Playpen Sans", true}, FamilyCase{"Lexend", true},
                                           FamilyCase{"JetBrains Mono", true}, FamilyCase{"Caveat", true},
                                           FamilyCase{"Pacifico", false}, FamilyCase{"Bangers", false}));

TEST(BundledFonts, RegisteringAgainAddsNothing) {
  testing::guiApp();
  const QStringList before = QFontDatabase::families();
  EXPECT_TRUE(registerBundledFonts().isEmpty());
  EXPECT_TRUE(registerBundledFonts().isEmpty());
  // Comparing the whole family list catches duplicate entries that the empty return values alone
  // would not.
  EXPECT_EQ(QFontDatabase::families(), before);
}

TEST(BundledFonts, FamilyNamesMatchTheFilesAndCoverLatinExtended) {
  testing::guiApp();
  EXPECT_EQ(bundledFontFamilies(), (QStringList{"Playpen Sans", "Lexend", "JetBrains Mono", "Caveat", "Pacifico",
                                                "Bangers"}));
  // Merged subsets: a letter from latin-ext must come from the bundled font
  // itself, not from a fallback.
  for (const BundledFontFile& file : bundledFontFiles()) {
    QFont font(QString::fromLatin1(file.family));
    // The weight follows each file, so bold files are checked and not just the regular ones.
    font.setWeight(file.bold ? QFont::Bold : QFont::Normal);
    // QRawFont::fromFont gives the font actually resolved, and 0x0105 lies in the Latin Extended-A
    // range.
    const QRawFont raw = QRawFont::fromFont(font);
    EXPECT_EQ(raw.familyName(), QString::fromLatin1(file.family));
    EXPECT_TRUE(raw.supportsCharacter(QChar(0x0105))) << file.resource;  // ą
    EXPECT_TRUE(raw.supportsCharacter(QChar('A'))) << file.resource;
  }
}

}  // namespace
}  // namespace plenk
