// The toast: where it sits for any window size, that long texts wrap inside
// its width, that a press dismisses it, and that it stays above the rest of
// the window.

#include <gtest/gtest.h>

#include <QTest>

#include "FeedbackWindow.h"
#include "editor/feedback/ModalCard.h"
#include "editor/feedback/NoticeStore.h"
#include "editor/feedback/Toast.h"

namespace plenk {
namespace {

// The toast is created after the window is shown and reads the notices from a NoticeStore that the
// fixture owns.
class ToastTest : public testing::FeedbackWindow {
 protected:
  void SetUp() override {
    FeedbackWindow::SetUp();
    toast = new Toast(&window, notices, theme);
  }

  // The topmost widget among the window's children.
  QWidget* topmost() const {
    // The last visible entry in children() counts as topmost, because QWidget::raise() moves a
    // widget to the end of its parent's child list.
    QWidget* top = nullptr;
    for (QObject* child : window.children()) {
      if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isHidden()) top = widget;
    }
    return top;
  }

  NoticeStore notices;
  Toast* toast = nullptr;
};

// Each case checks that the toast sits kToastBottomMargin above the bottom, is centred within a
// pixel, is no wider than the case's maxWidth, and wraps exactly when its height goes above one
// line.
TEST_F(ToastTest, SitsAtTheBottomCentreWithinItsWidth) {
  const QString longText = QStringLiteral("Could not open /a/rather/long/path/to/a/diagram.plenk: ") +
                           QString(QStringLiteral("the file is not a Plenk document ")).repeated(4);
  // A 200-character run with no spaces must still wrap inside the width.
  const QString unbroken = QString(200, u'w');
  struct Case {
    QSize window;
    QString text;
    int maxWidth;
    bool wraps;
  };
  const Case cases[] = {
      {{800, 600}, QStringLiteral("Saved"), 520, false},
      {{800, 600}, longText, 520, true},
      {{300, 400}, longText, 252, true},
      {{800, 600}, unbroken, 520, true},
      {{800, 600}, QStringLiteral("first line\nsecond line"), 520, true},
  };
  // The height of a one-line notice is the reference, so a taller box means the text wrapped.
  notices.notify("One line");
  const int oneLine = toast->height();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.left(30).toStdString());
    window.resize(c.window);
    notices.notify(c.text.toStdString());
    ASSERT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->text(), c.text);
    const QRect box = toast->geometry();
    // QRect::bottom() is inclusive, so bottom()+1 is the toast's lower edge. For an 800x600
    // window, that edge is at 600 - kToastBottomMargin.
    EXPECT_EQ(box.bottom() + 1, c.window.height() - kToastBottomMargin);
    EXPECT_LE(std::abs(box.center().x() - window.rect().center().x()), 1);
    EXPECT_LE(box.width(), c.maxWidth);
    EXPECT_EQ(box.height() > oneLine, c.wraps);
  }
  // The toast follows the window.
  notices.notify("Saved");
  // Resizing with a notice already shown must move the toast, here to a centre x of 320.
  window.resize(640, 480);
  EXPECT_EQ(toast->geometry().bottom() + 1, 480 - kToastBottomMargin);
  EXPECT_LE(std::abs(toast->geometry().center().x() - 320), 1);
}

TEST_F(ToastTest, APressDismissesItAndALaterNoticeShowsAgain) {
  EXPECT_FALSE(toast->isVisible());
  notices.notify("Saved");
  // The tooltip and pointing cursor show that the toast is clickable.
  EXPECT_EQ(toast->toolTip(), QStringLiteral("Dismiss"));
  EXPECT_EQ(toast->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(toast, Qt::LeftButton);
  EXPECT_FALSE(notices.message());
  EXPECT_FALSE(toast->isVisible());
  // A dismissed toast is hidden and its text is cleared.
  EXPECT_TRUE(toast->text().isEmpty());
  notices.notify("Exported");
  EXPECT_TRUE(toast->isVisible());
  EXPECT_EQ(toast->text(), QStringLiteral("Exported"));
}

// A toast raised above later siblings, such as a panel or an opened modal card, stays the topmost
// child.
TEST_F(ToastTest, StaysAboveWhatOpensLater) {
  notices.notify("Saved");
  // This panel is created after the toast, so it would be last in the child list unless the toast
  // raises itself.
  auto* panel = new QWidget(&window);
  panel->show();
  EXPECT_EQ(topmost(), toast);
  ModalCard card(&window, theme, 320);
  card.open();
  EXPECT_EQ(topmost(), toast);
  // A notice posted while the card is open still shows above it.
  notices.dismiss();
  // The card is raised above the hidden toast, so the new notice must put the toast back on top.
  card.raise();
  notices.notify("Saved again");
  EXPECT_EQ(topmost(), toast);
}

}  // namespace
}  // namespace plenk
