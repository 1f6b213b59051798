// The shortcuts as the window delivers them: real key events sent to whatever
// has the focus, shortcuts of the window competing for the same keys, and the
// save-changes card keeping its keys while it is open.

#include "editor/canvas/keys/WindowKeyHandler.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include "../../feedback/FeedbackWindow.h"
#include "support/ElementBuilders.h"
#include "editor/canvas/CanvasArea.h"
#include "editor/canvas/CanvasWidget.h"
#include "editor/canvas/style/StylePanel.h"
#include "editor/feedback/ModalCard.h"
#include "editor/feedback/PromptCard.h"
#include "editor/feedback/PromptStore.h"
#include "editor/model/Element.h"
#include "editor/model/SceneStore.h"
#include "editor/widgets/FloatingPanel.h"

namespace plenk {
namespace {

// Stands in for the canvas: takes the focus and records the keys that reach it
// (apart from the modifier keys the test's key clicks press on their own).
class KeyTaker : public QWidget {
 public:
  explicit KeyTaker(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta) {
      keys.push_back(key);
    }
  }
};

class WindowKeyHandlerTest : public testing::FeedbackWindow {
 protected:
  void SetUp() override {
    FeedbackWindow::SetUp();
    store.setElements(ElementList({Element(Json::object({{"id", "a"}, {"type", "rectangle"}}))}));
    field = new QLineEdit(&window);
    field->setGeometry(10, 10, 200, 30);
    canvas = new KeyTaker(&window);
    canvas->setGeometry(10, 50, 400, 300);
    field->show();
    canvas->show();
    handler = WindowKeyHandler::install(&window, CommandHooks{store, [this] { ++saves; }});
  }

  void type(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    target->setFocus();
    QTest::keyClick(target, key, mods);
  }

  SceneStore store;
  int saves = 0;
  QLineEdit* field = nullptr;
  KeyTaker* canvas = nullptr;
  WindowKeyHandler* handler = nullptr;
};

TEST_F(WindowKeyHandlerTest, AFieldKeepsItsLettersButCtrlSSaves) {
  type(field, Qt::Key_R);
  EXPECT_EQ(field->text(), "r");
  EXPECT_EQ(store.state().tool, Tool::Select);
  type(field, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(field->text(), "r");
  // Delete and Ctrl+A edit the field's text, not the scene.
  store.select({"a"});
  type(field, Qt::Key_A, Qt::ControlModifier);
  type(field, Qt::Key_Delete);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(store.state().elements.size(), 1u);
}

TEST_F(WindowKeyHandlerTest, TheCanvasGetsShortcutsAndTheKeysTheyLeaveAlone) {
  type(canvas, Qt::Key_R, Qt::ShiftModifier);
  EXPECT_EQ(store.state().tool, Tool::Rectangle);
  // Choosing a tool lets the key go on.
  EXPECT_EQ(canvas->keys, std::vector<int>{Qt::Key_R});

  store.select({"a"});
  type(canvas, Qt::Key_Delete);
  EXPECT_EQ(store.state().elements.size(), 0u);
  type(canvas, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(store.state().elements.size(), 1u);
  EXPECT_EQ(canvas->keys, std::vector<int>{Qt::Key_R});

  // A key that is no shortcut is the focus widget's.
  type(canvas, Qt::Key_K);
  type(canvas, Qt::Key_F5);
  EXPECT_EQ(canvas->keys, (std::vector<int>{Qt::Key_R, Qt::Key_K, Qt::Key_F5}));
  EXPECT_EQ(store.state().tool, Tool::Rectangle);
}

TEST_F(WindowKeyHandlerTest, TabOutsideAMindMapMovesTheFocus) {
  type(canvas, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), canvas);
}

TEST_F(WindowKeyHandlerTest, ShortcutsOfTheWindowDoNotTakeOurKeys) {
  QAction undoAction(&window);
  undoAction.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  undoAction.setShortcutContext(Qt::WindowShortcut);
  window.addAction(&undoAction);
  int triggered = 0;
  QObject::connect(&undoAction, &QAction::triggered, [&] { ++triggered; });
  store.select({"a"});
  store.deleteSelected();
  type(canvas, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(store.state().elements.size(), 1u);
  EXPECT_EQ(triggered, 0);
  // Where typing wins, the key is left to the window's shortcuts.
  type(field, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(store.state().elements.size(), 1u);
}

TEST_F(WindowKeyHandlerTest, TypingTargets) {
  QTextEdit text;
  QSpinBox spin;
  QComboBox editable;
  editable.setEditable(true);
  QComboBox fixed;
  EXPECT_TRUE(isTypingField(field));
  EXPECT_TRUE(isTypingField(&text));
  EXPECT_TRUE(isTypingField(&spin));
  EXPECT_TRUE(isTypingField(&editable));
  EXPECT_TRUE(isTypingField(editable.lineEdit()));
  EXPECT_FALSE(isTypingField(&fixed));
  EXPECT_FALSE(isTypingField(canvas));
  EXPECT_FALSE(isTypingField(nullptr));
}

TEST_F(WindowKeyHandlerTest, TheSaveCardKeepsItsKeys) {
  PromptStore prompts;
  PromptCard card(&window, prompts, theme);
  std::vector<PromptAnswer> answers;
  canvas->setFocus();
  store.select({"a"});
  prompts.ask("plan.plenk", [&](PromptAnswer answer) { answers.push_back(answer); });
  ASSERT_TRUE(card.card()->isOpen());
  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus);
  QTest::keyClick(focus, Qt::Key_Escape);
  EXPECT_EQ(answers, std::vector<PromptAnswer>{PromptAnswer::cancel});
  // Escape answered the card; the selection is untouched.
  EXPECT_EQ(store.state().selectedIds, std::vector<std::string>{"a"});

  prompts.ask("plan.plenk", [&](PromptAnswer answer) { answers.push_back(answer); });
  focus = QApplication::focusWidget();
  QTest::keyClick(focus, Qt::Key_Delete);
  QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(store.state().elements.size(), 1u);
  EXPECT_EQ(saves, 0);
  QTest::keyClick(focus, Qt::Key_Return);
  EXPECT_EQ(answers, (std::vector<PromptAnswer>{PromptAnswer::cancel, PromptAnswer::save}));
  EXPECT_EQ(store.state().elements.size(), 1u);

  // Once the card is closed the keys are ours again.
  canvas->setFocus();
  type(canvas, Qt::Key_Delete);
  EXPECT_EQ(store.state().elements.size(), 0u);
}

TEST_F(WindowKeyHandlerTest, OtherWindowsAndARemovedHandlerLeaveKeysAlone) {
  QWidget other;
  auto* otherCanvas = new KeyTaker(&other);
  other.show();
  type(otherCanvas, Qt::Key_R);
  EXPECT_EQ(store.state().tool, Tool::Select);
  EXPECT_EQ(otherCanvas->keys, std::vector<int>{Qt::Key_R});

  delete handler;
  window.activateWindow();
  type(canvas, Qt::Key_R);
  EXPECT_EQ(store.state().tool, Tool::Select);
}

// The real canvas in a window beside a button that keeps the focus after a
// click (like the Explorer's) and a field.
class CanvasKeysTest : public testing::FeedbackWindow {
 protected:
  void SetUp() override {
    FeedbackWindow::SetUp();
    button = new QPushButton(QStringLiteral("New file"), &window);
    button->setGeometry(10, 10, 120, 30);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    field = new QLineEdit(&window);
    field->setGeometry(140, 10, 200, 30);
    area = new CanvasArea(store, theme, &window);
    area->setGeometry(0, 50, 800, 550);
    button->show();
    field->show();
    area->show();
    WindowKeyHandler::install(&window, CommandHooks{store, [] {}});
    QApplication::processEvents();
  }

  CanvasWidget& canvas() const { return *area->canvas(); }
  void pointTo(QWidget* widget) { QTest::mouseMove(widget, widget->rect().center()); }
  void drag(QPoint from, QPoint to) {
    QTest::mousePress(&canvas(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&canvas(), (from + to) / 2);
    QTest::mouseMove(&canvas(), to);
    QTest::mouseRelease(&canvas(), Qt::LeftButton, Qt::NoModifier, to);
  }

  SceneStore store;
  QPushButton* button = nullptr;
  QLineEdit* field = nullptr;
  CanvasArea* area = nullptr;
  int clicks = 0;
};

TEST_F(CanvasKeysTest, SpaceOverTheCanvasPansWhicheverControlHasTheFocus) {
  button->setFocus();
  pointTo(&canvas());
  QTest::keyPress(button, Qt::Key_Space);
  EXPECT_TRUE(canvas().controller().spaceHeld());
  EXPECT_FALSE(button->isDown());
  const Camera before = store.state().camera;
  drag({300, 300}, {340, 320});
  EXPECT_NEAR(store.state().camera.x, before.x - 40 / before.zoom, 1e-9);
  EXPECT_TRUE(store.state().elements.empty());
  QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_FALSE(canvas().controller().spaceHeld());
  EXPECT_EQ(clicks, 0);

  // Away from the canvas Space is the focused control's again.
  button->setFocus();
  pointTo(button);
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(canvas().controller().spaceHeld());

  // A field keeps its spaces, wherever the pointer is.
  field->setFocus();
  pointTo(&canvas());
  QTest::keyClick(field, Qt::Key_Space);
  EXPECT_EQ(field->text(), " ");
  EXPECT_FALSE(canvas().controller().spaceHeld());
}

// A relationship picked in the style panel must not change again when the
// next key is the letter of a tool that starts like another entry.
TEST_F(CanvasKeysTest, AListOfTheStylePanelLeavesToolLettersToTheShortcuts) {
  store.resetScene("object");
  store.setElements(ElementList({test::record("a", "arrow", {{"points", Json::array({Json::array({Json(0), Json(0)}),
                                                                                      Json::array({Json(90), Json(0)})})}})}));
  store.select({"a"});
  QApplication::processEvents();
  QComboBox* relationship = area->stylePanel()->relationship();
  ASSERT_TRUE(relationship->isVisible());
  canvas().setFocus();
  QTest::mouseClick(relationship, Qt::LeftButton);
  relationship->hidePopup();
  relationship->setCurrentIndex(relationship->findText("Aggregation"));
  ASSERT_EQ(store.state().elements[0].string(Field::RelationType), "aggregation");
  EXPECT_EQ(QApplication::focusWidget(), &canvas());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_I);
  EXPECT_EQ(store.state().tool, Tool::Inheritance);
  EXPECT_EQ(store.state().elements[0].string(Field::RelationType), "aggregation");
  EXPECT_EQ(relationship->currentText(), "Aggregation");
}

}  // namespace
}  // namespace plenk
