#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <memory>

#include "WidgetsApp.h"
#include "editor/shell/EditorEntry.h"

namespace plenk {
namespace {

// A frameless top-level window holding the main page, as the host shows it.
class MainViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::widgetsApp();
    window_ = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    PageContext context;
    context.windowLabel = "main";
    layout->addWidget(createEditorPage(context));
    window_->resize(1280, 800);
    window_->show();
    QApplication::processEvents();
  }

  template <typename T = QWidget>
  T* find(const char* name) const {
    T* widget = window_->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  // Where a region sits in the window.
  QRect placeOf(const char* name) const {
    QWidget* widget = find(name);
    return widget ? QRect(widget->mapTo(window_.get(), QPoint(0, 0)), widget->size()) : QRect();
  }

  void doubleClick(QWidget* target, QPoint pos) {
    QMouseEvent event(QEvent::MouseButtonDblClick, pos, target->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }

  std::unique_ptr<QWidget> window_;
};

TEST_F(MainViewTest, RegionsFillTheWindow) {
  EXPECT_EQ(placeOf("topBar"), QRect(0, 0, 1280, 48));
  EXPECT_EQ(placeOf("explorer"), QRect(0, 48, 260, 752));
  EXPECT_EQ(placeOf("editingArea"), QRect(260, 48, 1020, 752));
  EXPECT_EQ(find<QLabel>("explorerTitle")->text(), "Explorer");
}

TEST_F(MainViewTest, ExplorerCollapsesToAStripAndOpensAgain) {
  auto* collapse = find<QAbstractButton>("explorerCollapseButton");
  auto* open = find<QAbstractButton>("explorerOpenButton");
  EXPECT_EQ(collapse->toolTip(), "Collapse Explorer");
  EXPECT_TRUE(collapse->isVisible());
  EXPECT_FALSE(open->isVisible());

  collapse->click();
  QApplication::processEvents();
  EXPECT_EQ(placeOf("explorer"), QRect(0, 48, 44, 752));
  EXPECT_EQ(placeOf("editingArea"), QRect(44, 48, 1236, 752));
  EXPECT_TRUE(open->isVisible());
  EXPECT_EQ(open->toolTip(), "Open Explorer");
  EXPECT_FALSE(collapse->isVisible());
  EXPECT_FALSE(find("explorerBody")->isVisible());

  open->click();
  QApplication::processEvents();
  EXPECT_EQ(placeOf("explorer"), QRect(0, 48, 260, 752));
  EXPECT_TRUE(find("explorerBody")->isVisible());
}

TEST_F(MainViewTest, CloseButtonClosesTheWindowFromTheRightEdge) {
  auto* close = find<QAbstractButton>("windowCloseButton");
  EXPECT_EQ(placeOf("windowCloseButton"), QRect(1280 - 46, 0, 46, 48));
  EXPECT_EQ(close->toolTip(), "Close");
  close->click();
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainViewTest, DoubleClickOnTheBarBackgroundTogglesMaximised) {
  QWidget* bar = find("topBar");
  QWidget* name = find("productName");
  // On the product name the click belongs to the text, not to the bar.
  doubleClick(bar, name->geometry().center());
  EXPECT_FALSE(window_->isMaximized());

  doubleClick(bar, QPoint(600, 24));
  EXPECT_TRUE(window_->isMaximized());
  doubleClick(bar, QPoint(600, 24));
  EXPECT_FALSE(window_->isMaximized());
}

}  // namespace
}  // namespace plenk
