// The shortcuts as the window delivers them: real key events sent to whatever
// has the focus, shortcuts of the window competing for the same keys, and the
// save-changes card keeping its keys while it is open.

#include "editor/canvas/keys/WindowKeyHandler.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include "../../feedback/FeedbackWindow.h"
#include "editor/feedback/ModalCard.h"
#include "editor/feedback/PromptCard.h"
#include "editor/feedback/PromptStore.h"
#include "editor/model/Element.h"
#include "editor/model/SceneStore.h"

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
    handler = WindowKeyHandler::install(&window, KeyCommands{store, [this] { ++saves; }});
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
  EXPECT_EQ(store.state().tool, "select");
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
  EXPECT_EQ(store.state().tool, "rectangle");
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
  EXPECT_EQ(store.state().tool, "rectangle");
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
  EXPECT_TRUE(isTypingTarget(field));
  EXPECT_TRUE(isTypingTarget(&text));
  EXPECT_TRUE(isTypingTarget(&spin));
  EXPECT_TRUE(isTypingTarget(&editable));
  EXPECT_TRUE(isTypingTarget(editable.lineEdit()));
  EXPECT_FALSE(isTypingTarget(&fixed));
  EXPECT_FALSE(isTypingTarget(canvas));
  EXPECT_FALSE(isTypingTarget(nullptr));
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
  EXPECT_EQ(store.state().tool, "select");
  EXPECT_EQ(otherCanvas->keys, std::vector<int>{Qt::Key_R});

  delete handler;
  window.activateWindow();
  type(canvas, Qt::Key_R);
  EXPECT_EQ(store.state().tool, "select");
}

}  // namespace
}  // namespace plenk
