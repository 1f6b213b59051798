// The controls the panels share: each follows a change of theme made after
// it was built, and reports a press without marking itself.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QLayout>
#include <QSignalSpy>
#include <functional>
#include <memory>

#include "../shell/WidgetsApp.h"
#include "../theme/TestTheme.h"
#include "editor/widgets/ColourChooser.h"
#include "editor/widgets/FloatingPanel.h"
#include "editor/widgets/SegmentedRow.h"
#include "editor/widgets/Swatch.h"
#include "editor/widgets/SwatchRow.h"

namespace plenk {
namespace {

using testing::TestTheme;

// Checks that the shared widgets built from a ThemeStore repaint when the theme changes after they
// were made, and how SegmentedRow and Swatch report presses. Each ControlCase builds one control
// from a given store. The first test grabs that control under light, switches its store to dark
// and grabs it again, then compares the second picture with the same control built under dark from
// the start. The second test clicks segments and a swatch, and checks that a press emits a signal
// but leaves marking to the caller.
struct ControlCase {
  const char* name;
  // Builds the control from the store passed in; it is called twice per case, once for each
  // TestTheme.
  std::function<std::unique_ptr<QWidget>(const ThemeStore&)> make;
};

std::unique_ptr<QWidget> checkedSwatch(const ThemeStore& theme, const char* colour, Swatch::Size size) {
  auto swatch = std::make_unique<Swatch>(theme, QString::fromLatin1(colour), size);
  swatch->setChecked(true);
  return swatch;
}

// The list is built once and kept for the whole run; the lambdas hold no store, so each call
// builds from the store it is given.
const std::vector<ControlCase>& controlCases() {
  static const std::vector<ControlCase> cases = {
      {"compact transparent swatch, chosen",
       [](const ThemeStore& t) { return checkedSwatch(t, "transparent", Swatch::Size::compact); }},
      {"large swatch with a plus, chosen",
       [](const ThemeStore& t) {
         auto swatch = checkedSwatch(t, "#ffffff", Swatch::Size::large);
         // checkedSwatch returns a QWidget pointer, so the cast recovers the Swatch to call
         // setPlusMark.
         static_cast<Swatch*>(swatch.get())->setPlusMark(true);
         return swatch;
       }},
      {"row of swatches with its chooser",
       [](const ThemeStore& t) {
         auto row = std::make_unique<SwatchRow>(t, QStringList{"transparent", "#e03131"}, 4);
         row->setShown("transparent", "#1971c2", Qt::CaseSensitive);
         // Sizing the row to its hint makes the grab cover the whole row with its chooser.
         row->resize(row->sizeHint());
         return row;
       }},
      {"separate segments, one marked",
       [](const ThemeStore& t) {
         auto row = std::make_unique<SegmentedRow>(
             t, std::vector<SegmentOption>{{"Thin", Json(1)}, {"Bold", Json(2)}, {"XBold", Json(4)}});
         row->setShownValue(Json(2));
         // A fixed size gives both pictures of a case the same dimensions, so they can be
         // compared.
         row->resize(180, 26);
         return row;
       }},
      {"joined segments",
       [](const ThemeStore& t) {
         auto row = std::make_unique<SegmentedRow>(t, SegmentedRow::Look::joined);
         row->resize(120, SegmentedRow::kJoinedHeight);
         return row;
       }},
      {"floating panel frame",
       [](const ThemeStore& t) {
         auto panel = std::make_unique<FloatingPanel>(t, FloatingPanel::Frame::floating);
         panel->resize(60, 40);
         return panel;
       }},
      {"docked panel frame",
       [](const ThemeStore& t) {
         auto panel = std::make_unique<FloatingPanel>(t, FloatingPanel::Frame::docked);
         panel->resize(60, 40);
         return panel;
       }},
  };
  return cases;
}

QImage picture(QWidget& widget) {
  // Polishing and activating the layout first makes the grab show the styled, laid-out widget.
  // Converting to ARGB32 makes pictures from different widgets comparable pixel by pixel.
  widget.ensurePolished();
  if (widget.layout()) widget.layout()->activate();
  return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(SharedControls, FollowAThemeChangeMadeAfterTheyWereBuilt) {
  plenk::testing::widgetsApp();
  for (const ControlCase& c : controlCases()) {
    // A fresh TestTheme for each case, starting light, so no case carries over an earlier switch
    // to dark.
    TestTheme switched;
    const std::unique_ptr<QWidget> control = c.make(switched.store);
    const QImage light = picture(*control);
    switched.show(ThemeName::dark);
    const QImage followed = picture(*control);

    TestTheme dark;
    dark.show(ThemeName::dark);
    const std::unique_ptr<QWidget> builtDark = c.make(dark.store);
    // Matching the size of the first control keeps the equality check from failing only because
    // the widgets differ in size.
    builtDark->resize(control->size());
    // The followed picture must differ from the light one and must equal, pixel for pixel, the
    // control that was built under dark.
    EXPECT_NE(followed, light) << c.name;
    EXPECT_EQ(followed, picture(*builtDark)) << c.name;
  }
}

TEST(SharedControls, APressReportsAndLeavesTheMarkToTheOwner) {
  plenk::testing::widgetsApp();
  TestTheme theme;
  SegmentedRow row(theme.store, {{"S", Json(14)}, {"M", Json(20)}, {"L", Json(28)}});
  row.setShownValue(Json(20));
  QSignalSpy picked(&row, &SegmentedRow::picked);
  // Clicking index 2 and then the already-marked index 1 gives two picked signals, carrying 2 and
  // then 1.
  row.segments()[2]->click();
  row.segments()[1]->click();  // the marked one reports too
  ASSERT_EQ(picked.count(), 2);
  EXPECT_EQ(picked[0][0].toInt(), 2);
  EXPECT_EQ(picked[1][0].toInt(), 1);
  // value returns the Json of a segment by index; index 7 is past the three segments and gives a
  // null Json.
  EXPECT_EQ(row.value(2), Json(28));
  EXPECT_TRUE(row.value(7).isNull());
  // The clicks did not move the mark: activeLabel is still "M", set by setShownValue(Json(20)).
  EXPECT_EQ(row.activeLabel(), "M");
  EXPECT_TRUE(row.segments()[1]->isChecked());
  // setCurrent(-1) marks no segment, so the active label becomes empty.
  row.setCurrent(-1);
  EXPECT_EQ(row.activeLabel(), "");

  Swatch swatch(theme.store, "#e03131");
  QSignalSpy clicked(&swatch, &Swatch::clicked);
  swatch.click();
  EXPECT_EQ(clicked.count(), 1);
  // A swatch click emits clicked but does not check the swatch, and its tooltip is its colour
  // text.
  EXPECT_FALSE(swatch.isChecked());
  EXPECT_EQ(swatch.toolTip(), "#e03131");
}

}  // namespace
}  // namespace plenk
