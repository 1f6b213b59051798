// A side panel never keeps the keyboard: its buttons and the scrolling body
// take no focus, also in rows added while it is shown, while the fields the
// user types into still do.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>

#include "PanelScene.h"
#include "editor/panels/ClassPanel.h"
#include "editor/panels/MemberRows.h"

namespace plenk {
namespace {

using test::record;

class PanelFocusTest : public ::testing::Test, public testing::PanelScene {
 protected:
  void SetUp() override {
    scene("object", {record("cls", "object", {{"attributes", Json::array({Json("- id: int")})}})}, {"cls"});
    area.resize(800, 600);
    area.show();
    QApplication::processEvents();
  }

  // The widgets that may take the focus, by class name.
  QStringList focusTakers() const {
    QStringList takers;
    for (const QWidget* w : panel.findChildren<QWidget*>()) {
      if (!w->isWindow() && w->focusPolicy() != Qt::NoFocus) takers << w->metaObject()->className();
    }
    return takers;
  }

  ClassPanel panel{store, theme.store, &area};
};

TEST_F(PanelFocusTest, OnlyFieldsTakeTheKeyboard) {
  ASSERT_TRUE(panel.isVisible());
  // The name and the attribute's text.
  EXPECT_EQ(focusTakers(), QStringList(2, "QLineEdit"));
  panel.addAttributeButton()->click();
  QApplication::processEvents();
  ASSERT_EQ(panel.attributes()->count(), 2);
  EXPECT_EQ(focusTakers(), QStringList(3, "QLineEdit"));
  // The new row's field has the keyboard for typing.
  EXPECT_EQ(QApplication::focusWidget(), panel.attributes()->row(1).field);
}

}  // namespace
}  // namespace plenk
