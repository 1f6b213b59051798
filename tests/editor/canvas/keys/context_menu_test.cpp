// The right-click menu: which entries it offers when, what choosing them
// does, and when it goes away.

#include "editor/canvas/keys/ContextMenu.h"

#include <gtest/gtest.h>

#include <QTest>

#include "../../shell/WidgetsApp.h"
#include "../../theme/TestTheme.h"
#include "editor/canvas/CanvasArea.h"
#include "editor/canvas/CanvasWidget.h"
#include "editor/model/Element.h"
#include "editor/model/Geometry.h"
#include "editor/model/SceneStore.h"

namespace plenk {
namespace {

using Ids = std::vector<std::string>;

// A 40 by 40 element at (x,0). A line instead gets height 0 and two points spanning its width. An
// empty groupId leaves the group field unset.
Element shape(std::string_view id, std::string_view type, double x, std::string_view groupId = {}) {
  Json fields = Json::object({{"id", id}, {"type", type}, {"x", x}, {"y", 0}, {"width", 40}, {"height", 40}});
  // Replaces the whole field set rather than adding to it.
  if (type == "line") fields = Json::object({{"id", id}, {"type", type}, {"x", x}, {"y", 0}, {"width", 40},
                                            {"height", 0}, {"points", Json::array({Json::array({0, 0}),
                                                                                   Json::array({40, 0})})}});
  Element e(fields);
  return groupId.empty() ? e : e.with(Field::GroupId, Json(groupId));
}

class ContextMenuTest : public ::testing::Test {
 protected:
  // The window is shown and its events are processed before any menu opens. b is the only grouped
  // shape, and l is the only line.
  void SetUp() override {
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    store.setElements(ElementList({shape("a", "rectangle", 0), shape("b", "ellipse", 100, "g"),
                                   shape("l", "line", 200)}));
  }

  // Labels of the enabled entries, in menu order.
  Ids enabled() {
    Ids out;
    for (ContextMenuEntry* e : menu.entries()) {
      if (e->isEnabled()) out.emplace_back(e->item().label);
    }
    return out;
  }
  // The anchor carries the window position where the menu opens and the scene point used by Paste.
  void open(double wx = 50, double wy = 60, Point scene = {}) { menu.openAt(ContextAnchor{wx, wy, scene}); }

  // Declared first, so the application exists before the widgets below are built. Members are
  // constructed in declaration order.
  QApplication& app = plenk::testing::widgetsApp();
  QWidget window;
  SceneStore store;
  testing::TestTheme theme;
  // Built after the store and theme it refers to, and placed as a child of the window.
  CanvasContextMenu menu{store, theme.store, &window};
};

TEST_F(ContextMenuTest, EntriesInOrderWithHintsTooltipsAndDividers) {
  std::vector<std::string> rows;
  for (const MenuItem& item : contextMenuItems()) {
    // An item with no command is a divider, shown as "---".
    rows.push_back(item.command ? std::string(item.label) + "|" + std::string(item.hint) + "|" +
                                      std::string(item.tooltip)
                                : "---");
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "Copy|Ctrl+C|", "Copy as PNG||", "Copy as SVG||", "Paste|Ctrl+V|", "Delete|Del|", "---", "Group|Ctrl+G|",
                      "Ungroup|Ctrl+Shift+G|", "---", "Union||Merge into one outline",
                      "Intersect||Keep only the overlap", "Subtract||Cut the others out of the first",
                      "Exclude||Keep everything except the overlap", "---", "Export to PNG||", "---",
                      "Bring to front|Ctrl+]|", "Send to back|Ctrl+[|"}));
  EXPECT_EQ(menu.entry("Union")->toolTip(), "Merge into one outline");
}

TEST_F(ContextMenuTest, EntriesAreEnabledByTheSelectionAndClipboard) {
  struct Case {
    Ids selection;
    Ids enabled;
  };
  const Ids forOne = {"Copy", "Copy as PNG", "Copy as SVG", "Delete", "Export to PNG", "Bring to front",
                      "Send to back"};
  const Case cases[] = {
      {{}, {}},
      {{"a"}, forOne},
      {{"b"}, {"Copy", "Copy as PNG", "Copy as SVG", "Delete", "Ungroup", "Export to PNG", "Bring to front", "Send to back"}},
      {{"a", "b"},
       {"Copy", "Copy as PNG", "Copy as SVG", "Delete", "Group", "Ungroup", "Union", "Intersect", "Subtract", "Exclude", "Export to PNG",
        "Bring to front", "Send to back"}},
      // A line has no closed outline to combine.
      {{"a", "l"}, {"Copy", "Copy as PNG", "Copy as SVG", "Delete", "Group", "Export to PNG", "Bring to front", "Send to back"}},
      {{"gone"}, {}},
  };
  for (const Case& c : cases) {
    store.select(c.selection);
    open();
    EXPECT_EQ(enabled(), c.enabled) << c.selection.size();
    menu.closeMenu();
  }
  // Something copied earlier, even in another document, can be pasted.
  store.select({"a"});
  store.copySelection();
  // The clipboard survives `resetScene`, which leaves nothing selected. That is why only Paste is
  // enabled.
  store.resetScene("flowchart");
  open();
  EXPECT_EQ(enabled(), Ids{"Paste"});
}

TEST_F(ContextMenuTest, OpensAtTheAnchorWideEnoughAndInsideTheWindow) {
  open(50, 60);
  EXPECT_TRUE(menu.isOpen());
  EXPECT_EQ(menu.pos(), QPoint(50, 60));
  EXPECT_GE(menu.width(), CanvasContextMenu::kMinWidth);
  // Opening near the bottom-right corner shifts the menu so that its right and bottom edges meet
  // the window's last pixel.
  open(790, 590);
  EXPECT_EQ(menu.geometry().right(), window.width() - 1);
  EXPECT_EQ(menu.geometry().bottom(), window.height() - 1);
}

TEST_F(ContextMenuTest, ChoosingRunsTheEntryAndCloses) {
  int closed = 0;
  menu.onClosed = [&] { ++closed; };
  store.select({"a", "b"});
  store.copySelection();
  open(50, 60, Point{500, 400});
  // A disabled entry takes the click and does nothing.
  store.select({"a", "l"});
  QTest::mouseClick(menu.entry("Union"), Qt::LeftButton);
  EXPECT_TRUE(menu.isOpen());
  EXPECT_EQ(store.state().elements.size(), 3u);

  QTest::mouseClick(menu.entry("Paste"), Qt::LeftButton);
  EXPECT_FALSE(menu.isOpen());
  EXPECT_EQ(closed, 1);
  // The two copied shapes are added and selected. Their bounds are centred on the anchor's scene
  // point (500,400).
  ASSERT_EQ(store.state().elements.size(), 5u);
  const std::optional<Rect> pasted = sceneBounds(store.state().selectedElements());
  ASSERT_TRUE(pasted);
  EXPECT_DOUBLE_EQ(pasted->x + pasted->width / 2, 500);
  EXPECT_DOUBLE_EQ(pasted->y + pasted->height / 2, 400);

  std::vector<Ids> exported;
  menu.setExportSelection([&](ElementList list) {
    Ids ids;
    for (const Element& e : list) ids.emplace_back(e.id());
    exported.push_back(ids);
  });
  store.select({"l", "a"});
  open();
  QTest::mouseClick(menu.entry("Export to PNG"), Qt::LeftButton);
  // The export receives the elements in scene order, a then l, not in selection order.
  EXPECT_EQ(exported, std::vector<Ids>{(Ids{"a", "l"})});

  store.select({"a", "b"});
  open();
  // a minus b becomes one path that takes a's place at the front of the list. The count drops from
  // 5 to 4 and l stays second.
  QTest::mouseClick(menu.entry("Subtract"), Qt::LeftButton);
  ASSERT_EQ(store.state().elements.size(), 4u);
  EXPECT_EQ(store.state().elements[0].type(), "path");
  EXPECT_EQ(store.state().elements[1].id(), "l");
}

TEST_F(ContextMenuTest, ClosesOnAPressElsewhereOnEscapeAndWhenTheWindowLosesFocus) {
  // Owned by the window, so it is deleted along with it.
  auto* other = new QWidget(&window);
  other->setGeometry(400, 300, 100, 100);
  other->show();
  open();
  // A press inside the menu keeps it open.
  QTest::mousePress(&menu, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(menu.isOpen());
  QTest::mousePress(other, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(menu.isOpen());

  open();
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(menu.isOpen());

  open();
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&window, &deactivate);
  EXPECT_FALSE(menu.isOpen());
}

TEST(CanvasAreaContextMenu, TheControllersRightClickOpensItOverTheWindow) {
  QApplication& app = plenk::testing::widgetsApp();
  (void)app;
  QWidget window;
  window.resize(800, 600);
  SceneStore store;
  testing::TestTheme theme;
  // The area sits 40 pixels down in the window.
  auto* area = new CanvasArea(store, theme.store, &window);
  area->setGeometry(0, 40, 800, 560);
  window.show();
  std::vector<std::size_t> exported;
  area->setExportSelection([&](ElementList list) { exported.push_back(list.size()); });
  store.setElements(ElementList({shape("a", "rectangle", 0)}));
  store.select({"a"});
  // The controller's callback is fired directly, with window coordinates.
  area->canvas()->controller().onContextMenu(ContextAnchor{120, 140, Point{}});
  CanvasContextMenu* menu = area->contextMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->parentWidget(), &window);
  EXPECT_TRUE(menu->isOpen());
  // The menu opens at (120,140) in the window, not offset by the area's 40-pixel top.
  EXPECT_EQ(menu->pos(), QPoint(120, 140));
  QTest::mouseClick(menu->entry("Export to PNG"), Qt::LeftButton);
  EXPECT_EQ(exported, std::vector<std::size_t>{1});
  // Deleting the area also removes its menu from the window.
  delete area;
  EXPECT_EQ(window.findChild<CanvasContextMenu*>(), nullptr);
}

}  // namespace
}  // namespace plenk
