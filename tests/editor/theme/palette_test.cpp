// Style sheets get their colours from the palette: the tokens are filled in,
// the rest of the sheet is left alone, and what comes out is a sheet Qt reads
// the way it was meant.

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>

#include "../shell/WidgetsApp.h"
#include "editor/theme/BaseStyleSheet.h"
#include "editor/theme/Palette.h"
#include "editor/theme/ThemeStore.h"

namespace plenk {
namespace {

// A fully painted pixel in the middle of the widget.
QColor middlePixel(QWidget& widget) {
  // Renders onto white so that translucent fills blend with white. Passing DrawChildren alone
  // leaves out the palette window background, so only what the style sheet paints lands on the
  // image.
  QImage image(widget.size(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  widget.render(&image, {}, {}, QWidget::DrawChildren);
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(ThemedStyleSheet, FillsPaletteNamesAndLeavesOtherBracesAlone) {
  const Palette& light = paletteFor(ThemeName::light);
  struct Case {
    const char* sheet;
    QString expected;
  };
  // Only brace-wrapped palette names are replaced. Unknown names, names with spaces, a capitalised
  // name, an unclosed brace and an empty sheet all come out unchanged.
  const Case cases[] = {
      {"QLabel{color:{text}}", "QLabel{color:#1e1e24}"},
      {"#bar { background: {panel2}; border: 1px solid {border}; }",
       "#bar { background: #f1f1f5; border: 1px solid #e4e4ec; }"},
      {"a {accentSoftInk}{accentSoft}", "a #33330a#fbfdcf"},
      {"{unknown} { panel } {Panel} {", "{unknown} { panel } {Panel} {"},
      {"{text", "{text"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    EXPECT_EQ(themedStyleSheet(QString::fromUtf8(c.sheet), light), c.expected);
  }
  // Translucent colours keep their alpha.
  EXPECT_EQ(themedStyleSheet(u"{backdrop}", paletteFor(ThemeName::dark)), QStringLiteral("rgba(0, 0, 0, 0.5510)"));
}

TEST(ThemedStyleSheet, TranslucentColoursReachTheScreenAsTranslucent) {
  testing::widgetsApp();
  struct Case {
    QColor colour;
  };
  // Alphas 128, 1, 0, 254 and 255 cover the middle and both ends, where writing alpha as a
  // fraction could round a colour to fully clear or fully solid.
  const Case cases[] = {{QColor(255, 0, 0, 128)}, {QColor(0, 0, 255, 1)}, {QColor(0, 0, 0, 0)},
                       {QColor(0, 0, 0, 254)}, {QColor(0, 128, 0, 255)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour.name(QColor::HexArgb).toStdString());
    // A child: a window would paint its background twice.
    QWidget window;
    auto* widget = new QWidget(&window);
    widget->resize(20, 20);
    // A plain QWidget paints a style-sheet background only with this attribute set.
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(QStringLiteral("QWidget { background: %1; }").arg(styleSheetColour(c.colour)));
    const QColor shown = middlePixel(*widget);
    // Drawn over white.
    const double a = c.colour.alphaF();
    // Expected blend over white, c·a + 255·(1 − a), within one step. For red at alpha 128, a ≈
    // 0.502, so green and blue come out near 127.
    EXPECT_NEAR(shown.red(), c.colour.red() * a + 255 * (1 - a), 1);
    EXPECT_NEAR(shown.green(), c.colour.green() * a + 255 * (1 - a), 1);
    EXPECT_NEAR(shown.blue(), c.colour.blue() * a + 255 * (1 - a), 1);
  }
}

TEST(BaseStyleSheet, EveryNameInItIsAPaletteColour) {
  for (ThemeName theme : {ThemeName::light, ThemeName::dark}) {
    const QString sheet = baseStyleSheet(paletteFor(theme));
    EXPECT_FALSE(sheet.isEmpty());
    // Any `{word}` left in the finished sheet is a token the palette did not fill.
    const QRegularExpressionMatch left = QRegularExpression(QStringLiteral("\\{\\w+\\}")).match(sheet);
    EXPECT_FALSE(left.hasMatch()) << left.captured().toStdString();
  }
}

TEST(BaseStyleSheet, ButtonKindsTakeTheirColours) {
  testing::widgetsApp();
  for (ThemeName theme : {ThemeName::light, ThemeName::dark}) {
    const Palette& palette = paletteFor(theme);
    QWidget window;
    window.setStyleSheet(baseStyleSheet(palette));
    struct Case {
      const char* kind;
      QColor fill;
    };
    // "danger" fills with the panel colour, like "plain". Only "primary" takes the accent.
    const Case cases[] = {{"plain", palette.panel}, {"primary", palette.accent}, {"danger", palette.panel}};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(themeNameText(theme)) + " " + c.kind);
      auto* button = new QPushButton(&window);
      button->setProperty("kind", QString::fromUtf8(c.kind));
      button->resize(80, 30);
      // Applies the style sheet before the button is rendered, so the render shows the style
      // sheet's colours.
      button->ensurePolished();
      // Left of the text, inside the rounded frame.
      QImage image(button->size(), QImage::Format_ARGB32);
      image.fill(Qt::white);
      button->render(&image, {}, {}, QWidget::DrawChildren);
      // Pixel (6, 15) is left of the text and inside the rounded frame, so it shows the fill
      // alone.
      EXPECT_EQ(image.pixelColor(6, 15).rgb(), c.fill.rgb());
    }
  }
}

TEST(ApplicationTheme, EveryWidgetFollowsTheThemeDespiteTheStyleSheet) {
  QApplication& app = testing::widgetsApp();
  QWidget window;
  auto* area = new QScrollArea(&window);
  auto* field = new QLineEdit(&window);
  window.show();
  // Dark, then light, then dark again, so switching back is checked as well as switching in.
  for (ThemeName theme : {ThemeName::dark, ThemeName::light, ThemeName::dark}) {
    SCOPED_TRACE(std::string(themeNameText(theme)));
    applyThemeToApplication(app, theme);
    applyThemeToWindow(window, theme);
    // Made after the theme is applied, to show that new widgets pick it up too.
    auto* late = new QScrollArea(&window);
    const Palette& palette = paletteFor(theme);
    EXPECT_EQ(area->palette().color(QPalette::Window), palette.background);
    EXPECT_EQ(area->viewport()->palette().color(QPalette::Base), palette.panel);
    EXPECT_EQ(late->palette().color(QPalette::Window), palette.background);
    EXPECT_EQ(field->palette().color(QPalette::Text), palette.text);
    EXPECT_EQ(app.styleSheet(), baseStyleSheet(palette));
  }
  // Clears the application-wide style sheet and palette so later tests in the same process start
  // unstyled.
  app.setStyleSheet(QString());
  app.setPalette(QPalette());
}

TEST(WindowTheme, TheWholeWindowTakesThePalette) {
  testing::widgetsApp();
  QWidget window;
  auto* child = new QWidget(&window);
  // Applied to the child, yet the top-level window takes the palette too.
  applyThemeToWindow(*child, ThemeName::dark);
  EXPECT_EQ(window.palette().color(QPalette::Window), paletteFor(ThemeName::dark).background);
  EXPECT_EQ(child->palette().color(QPalette::WindowText), paletteFor(ThemeName::dark).text);
  applyThemeToWindow(window, ThemeName::light);
  EXPECT_EQ(child->palette().color(QPalette::Base), paletteFor(ThemeName::light).panel);
}

}  // namespace
}  // namespace plenk
