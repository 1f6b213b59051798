/*
 * Tests the palette tool bar against a live SceneStore and a test theme: one square button per
 * palette entry with its tooltip and fixed geometry, the checked button following the store's
 * tool, the image button calling back later instead of becoming current, rebuilding when the
 * diagram kind or ER notation changes, placement inside an area, and painting in both themes. The
 * fixture's helpers pair buttons() with entries() by index, so both lists must stay in the same
 * order. Members are built in declaration order, so the application exists before any widget.
 */
#include "editor/canvas/palette/ToolBar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <string>

#include "../../shell/WidgetsApp.h"
#include "../../theme/TestTheme.h"
#include "../ToolNames.h"

namespace plenk {
namespace {

class ToolBarTest : public ::testing::Test {
 protected:
  // Finds a button through the shared index of entries() and buttons() and returns null when the
  // current palette lacks the tool. Callers click the result unchecked, so the tool must be on the
  // palette in use.
  QAbstractButton* button(std::string_view tool) {
    const auto entries = bar.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (toolName(entries[i].tool) == tool) return bar.buttons()[i];
    }
    return nullptr;
  }
  // Lists the checked buttons' tool names in palette order. The list is empty when the store's
  // tool has no button.
  std::vector<std::string> checkedTools() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < bar.buttons().size(); ++i) {
      if (bar.buttons()[i]->isChecked()) out.emplace_back(toolName(bar.entries()[i].tool));
    }
    return out;
  }
  // A whole snapshot of the tooltips lets a test show that a palette comes back unchanged after a
  // round trip through another notation.
  std::vector<QString> toolTips() {
    std::vector<QString> out;
    for (QAbstractButton* b : bar.buttons()) out.push_back(b->toolTip());
    return out;
  }

  QApplication& app = plenk::testing::widgetsApp();  // before any widget
  SceneStore store;
  testing::TestTheme theme;
  // The bar reads both stores from the start, so they are declared above it.
  ToolBar bar{store, theme.store};
};

TEST_F(ToolBarTest, OneSquareButtonPerEntryWithItsToolTip) {
  ASSERT_EQ(bar.buttons().size(), 11u);
  EXPECT_EQ(bar.buttons()[0]->toolTip(), "Select - V");
  EXPECT_EQ(bar.buttons()[9]->toolTip(), "Insert image - 9");
  EXPECT_EQ(bar.buttons()[0]->geometry(), QRect(5, 5, 38, 38));
  // Worked numbers: a margin of 5, buttons of 38 and gaps of 2 put the second button at 5 + 38 + 2
  // = 45.
  EXPECT_EQ(bar.buttons()[1]->geometry(), QRect(45, 5, 38, 38));
  // 11 buttons with 10 gaps inside the margin; the panel's shadow sits below it.
  EXPECT_EQ(bar.width(), 5 + 11 * 38 + 10 * 2 + 5);
  // This is a lower bound only, because the height also holds the panel's shadow.
  EXPECT_GE(bar.height(), 5 + 38 + 5);
}

TEST_F(ToolBarTest, MarksTheCurrentToolAndAClickSetsIt) {
  EXPECT_EQ(checkedTools(), std::vector<std::string>{"select"});
  // A tool click must also clear this editing id.
  store.setEditingId("abc");
  button("ellipse")->click();
  EXPECT_EQ(store.state().tool, Tool::Ellipse);
  EXPECT_FALSE(store.state().editingId.has_value());
  EXPECT_EQ(checkedTools(), std::vector<std::string>{"ellipse"});
  // A click on the current tool keeps it current.
  button("ellipse")->click();
  EXPECT_EQ(checkedTools(), std::vector<std::string>{"ellipse"});
  store.setTool(Tool::Draw);
  EXPECT_EQ(checkedTools(), std::vector<std::string>{"draw"});
  // A tool this palette does not show leaves every button plain.
  store.setTool(Tool::Stadium);
  EXPECT_TRUE(checkedTools().empty());
}

TEST_F(ToolBarTest, TheImageButtonInsertsAfterTheClickAndIsNeverActive) {
  int asked = 0;
  bar.onInsertImage = [&] { ++asked; };
  store.setTool(Tool::Line);
  button("image")->click();
  // The click only queues the request, so nothing runs until processEvents below.
  EXPECT_EQ(asked, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(store.state().tool, Tool::Line);
  EXPECT_EQ(checkedTools(), std::vector<std::string>{"line"});
  store.setTool(Tool::Image);
  EXPECT_TRUE(checkedTools().empty());
}

TEST_F(ToolBarTest, FollowsTheKindAndTheNotation) {
  store.resetScene("flowchart");
  ASSERT_EQ(bar.buttons().size(), 10u);
  EXPECT_EQ(bar.buttons()[2]->toolTip(), "Terminal (Start/End) - R");
  EXPECT_EQ(bar.buttons()[3]->toolTip(), "Process - P");
  // With 10 entries the width is 5 + 380 + 18 + 5 = 408.
  EXPECT_EQ(bar.width(), 5 + 10 * 38 + 9 * 2 + 5);

  store.resetScene("er");
  const auto crowsFoot = toolTips();
  button("erConnect")->click();
  // Chen has no erConnect tool, so the active tool falls back to Select.
  store.setErNotation("chen");
  EXPECT_EQ(store.state().tool, Tool::Select);
  EXPECT_EQ(bar.buttons()[3]->toolTip(), "Relationship - R");
  EXPECT_EQ(bar.buttons()[4]->toolTip(), "Attribute - B");
  EXPECT_EQ(checkedTools(), std::vector<std::string>{"select"});
  store.setErNotation("crowsfoot");
  EXPECT_EQ(toolTips(), crowsFoot);
}

TEST_F(ToolBarTest, StaysCentredNearTheTopOfItsArea) {
  QWidget canvas;
  canvas.resize(1000, 700);
  bar.setParent(&canvas);
  bar.placeIn(QRect(200, 40, 800, 660));
  // Worked numbers: the bar sits half of the leftover width in from the area's left, and 12 below
  // its top at 40, which gives 52. After the ER reset the width changes, but the bar stays
  // centred.
  EXPECT_EQ(bar.pos(), QPoint(200 + (800 - bar.width()) / 2, 52));
  store.resetScene("er");
  EXPECT_EQ(bar.pos(), QPoint(200 + (800 - bar.width()) / 2, 52));
  bar.setParent(nullptr);
}

TEST_F(ToolBarTest, PaintsInLightAndDark) {
  for (const bool dark : {false, true}) {
    theme.show(dark ? ThemeName::dark : ThemeName::light);
    const QImage image = bar.grab().toImage();
    // The panel is opaque in its middle and takes its colours from the theme.
    const QColor middle = image.pixelColor(image.width() / 2, 3);
    EXPECT_EQ(middle.alpha(), 255);
    // The middle pixel is dark exactly when the dark theme is shown, with lightness 128 as the
    // split.
    EXPECT_EQ(middle.lightness() < 128, dark);
  }
}

}  // namespace
}  // namespace plenk
