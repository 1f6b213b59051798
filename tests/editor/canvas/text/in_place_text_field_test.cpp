/*
 * Tests for the in-place text field that CanvasArea owns: setting the store's editingId opens the
 * field over that element, and keys sent to it write text back into the scene while typing. The
 * fixture builds a mind-map scene with a free text, a central idea, a branch and a labelled
 * rectangle, then shows a CanvasArea inside a window and takes its field. open sets editingId and
 * turns the event loop once, because the field takes the focus only on the next turn. The tests
 * cover closing by Escape, by tool change and by undo; Enter and Tab on mind nodes; input-method
 * composition; the keyword length limit; and tracking the camera.
 */
#include "editor/canvas/text/InPlaceTextField.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <cmath>
#include <string>
#include <vector>

#include "../../shell/WidgetsApp.h"
#include "../../theme/TestTheme.h"
#include "support/ElementBuilders.h"
#include "editor/canvas/CanvasArea.h"
#include "editor/canvas/CanvasWidget.h"
#include "editor/model/SceneStore.h"

namespace plenk {
namespace {

using plenk::test::record;

class InPlaceTextFieldTest : public ::testing::Test {
 protected:
  // The area is a child of window, so Qt deletes it with the window; the raw pointers need no
  // cleanup.
  void SetUp() override {
    store.resetScene("mindmap");
    store.setElements(ElementList(std::vector<Element>{
        record("t", "text", {{"x", Json(10)}, {"y", Json(20)}, {"text", Json("Hello")}}),
        record("c", "mindNode", {{"x", Json(300)}, {"y", Json(300)}, {"mindLevel", Json(0)},
                                 {"text", Json("Central Idea")}}),
        record("b", "mindNode", {{"x", Json(500)}, {"y", Json(300)}, {"mindLevel", Json(1)},
                                 {"mindParent", Json("c")}, {"text", Json("branch")}}),
        record("r", "rectangle", {{"x", Json(40)}, {"y", Json(200)}, {"width", Json(200)}, {"height", Json(100)},
                                  {"label", Json("old")}}),
    }));
    window.resize(900, 700);
    area = new CanvasArea(store, theme.store, &window);
    area->setGeometry(0, 0, 900, 700);
    window.show();
    // The window is activated and the loop run so that the field can actually take the focus in
    // the tests.
    window.activateWindow();
    QApplication::processEvents();
    editor = area->textField();
  }
  const Element* find(std::string_view id) const { return store.state().elements.find(id); }
  void open(std::string id) {
    store.setEditingId(std::move(id));
    QApplication::processEvents();  // the field takes the focus on the next turn
  }
  // Sends a key press straight to the field; type below sends each character as key 0 with that
  // character as text.
  void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
    QApplication::sendEvent(editor, &press);
  }
  void type(const QString& text) {
    for (const QChar ch : text) key(0, Qt::NoModifier, QString(ch));
  }

  QApplication& app = plenk::testing::widgetsApp();  // before any widget
  SceneStore store;
  testing::TestTheme theme;
  QWidget window;
  CanvasArea* area = nullptr;
  InPlaceTextField* editor = nullptr;
};

TEST_F(InPlaceTextFieldTest, OpensOnTheEditedElementWithItsTextAndTheFocus) {
  open("c");
  ASSERT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->toPlainText(), "Central Idea");
  EXPECT_TRUE(editor->hasFocus());
  // 12 is the length of "Central Idea".
  EXPECT_EQ(editor->textCursor().position(), 12) << "the caret after the last character";
  // mindLevel 0 makes the node a central idea.
  EXPECT_EQ(editor->kind(), TextEditKind::CentralIdea);

  // An id naming nothing shows nothing.
  store.setEditingId(std::string("nothing"));
  QApplication::processEvents();
  EXPECT_FALSE(editor->isVisible());
}

TEST_F(InPlaceTextFieldTest, KeysTypedStraightAfterOpeningLandInTheField) {
  // The canvas holds the focus and editingId is set without running the loop, yet the two keys
  // sent to the current focus widget still end up in the text.
  area->canvas()->setFocus();
  store.setEditingId(std::string("t"));
  // No turn of the event loop yet: the keys go wherever the focus is now.
  for (const QChar ch : QStringLiteral("!?")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(QApplication::focusWidget(), &press);
  }
  EXPECT_EQ(find("t")->string(Field::Text), "Hello!?");
  // The tool is still Select, so the typed characters were not taken as canvas shortcuts.
  EXPECT_EQ(store.state().tool, Tool::Select);
}

TEST_F(InPlaceTextFieldTest, TypingReachesTheSceneAndEscapeKeepsIt) {
  open("t");
  type(QStringLiteral(" world"));
  EXPECT_EQ(find("t")->string(Field::Text), "Hello world") << "written back while typing";
  key(Qt::Key_Escape);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_FALSE(store.state().editingId);
  EXPECT_EQ(find("t")->string(Field::Text), "Hello world");
  EXPECT_TRUE(area->canvas()->hasFocus()) << "the canvas's keys work at once";
}

TEST_F(InPlaceTextFieldTest, EnterAndTabOnMindNodes) {
  const std::size_t before = store.state().elements.size();
  open("c");
  // Return on the central idea only closes the field; no element is added.
  key(Qt::Key_Return);
  EXPECT_EQ(store.state().elements.size(), before) << "the central idea has no siblings";
  EXPECT_FALSE(editor->isVisible());

  open("b");
  type(QStringLiteral("s"));
  // Return on a branch first writes "s", then adds a sibling under the same parent c and moves the
  // field onto it.
  key(Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(find("b")->string(Field::Text), "branchs");
  ASSERT_EQ(store.state().elements.size(), before + 1);
  const Element& sibling = store.state().elements.items().back();
  EXPECT_EQ(sibling.string(Field::MindParent), "c");
  EXPECT_EQ(editor->elementId(), sibling.id());
  EXPECT_TRUE(editor->hasFocus());

  // Tab adds a child of the current node and moves the field onto that child.
  key(Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_EQ(store.state().elements.size(), before + 2);
  const Element& child = store.state().elements.items().back();
  EXPECT_EQ(child.string(Field::MindParent), sibling.id());
  EXPECT_EQ(editor->elementId(), child.id());
}

TEST_F(InPlaceTextFieldTest, AnInputMethodComposesIntoTheField) {
  open("r");
  // Pre-edit text only; nothing reaches the label until a commit string arrives.
  QInputMethodEvent composing(QStringLiteral("nihon"), {});
  QApplication::sendEvent(editor, &composing);
  EXPECT_EQ(find("r")->string(Field::Label), "old") << "nothing is written while composing";
  QInputMethodEvent done;
  // The committed string is appended to the existing label "old".
  done.setCommitString(QStringLiteral(" 日本"));
  QApplication::sendEvent(editor, &done);
  EXPECT_EQ(find("r")->string(Field::Label), "old 日本");
}

TEST_F(InPlaceTextFieldTest, ABranchKeywordStopsAtTwentyCharacters) {
  open("b");
  // "branch" plus the typed text stops at 20 characters: 6 already stored plus 14 typed, so
  // "-abcdefghijklm" and nothing after it.
  type(QStringLiteral("-abcdefghijklmnopqrstuvw"));
  EXPECT_EQ(editor->toPlainText(), "branch-abcdefghijklm");
  EXPECT_EQ(find("b")->string(Field::Text), "branch-abcdefghijklm");
}

TEST_F(InPlaceTextFieldTest, TheFieldFollowsTheCamera) {
  open("r");
  const auto centre = [&] { return QRectF(editor->geometry()).center(); };
  // The rectangle spans x 40 to 240 and y 200 to 300, so its centre is (140, 250); at zoom 1 the
  // font is 20 px.
  store.setCamera(Camera{0, 0, 1});
  const Point before = sceneToScreen(store.state().camera, 140, 250);
  EXPECT_NEAR(centre().x(), before.x, 1);
  EXPECT_EQ(editor->font().pixelSize(), 20);

  // At zoom 2 the font doubles to 40 px and the field is 2 × 200 − 8 = 392 px wide; y is only
  // checked to within half the field height.
  store.setCamera(Camera{-100, -50, 2});
  const Point after = sceneToScreen(store.state().camera, 140, 250);
  EXPECT_NEAR(centre().x(), after.x, 1);
  EXPECT_NEAR(centre().y(), after.y, editor->height() / 2.0);
  EXPECT_EQ(editor->font().pixelSize(), 40);
  EXPECT_EQ(editor->width(), 2 * 200 - 8);
}

TEST_F(InPlaceTextFieldTest, AnUndoClosesTheFieldWithoutWritingItsText) {
  // A label typed after the step the double-click took: undo takes both back.
  store.commit();
  open("r");
  type(QStringLiteral(" and new"));
  EXPECT_EQ(find("r")->string(Field::Label), "old and new");
  // The undo removes both the committed step and the typed label, and closes the field.
  store.undo();
  QApplication::processEvents();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(find("r")->string(Field::Label), "old");

  // A new text removed by the undo leaves nothing behind.
  store.commit();
  store.addElement(record("new", "text", {{"x", Json(0)}, {"y", Json(0)}}));
  open("new");
  type(QStringLiteral("abc"));
  store.undo();
  QApplication::processEvents();
  EXPECT_FALSE(find("new"));
  EXPECT_FALSE(editor->isVisible());
  // The four elements from SetUp remain once the added text is gone.
  EXPECT_EQ(store.state().elements.size(), 4u);
}

TEST_F(InPlaceTextFieldTest, ChoosingAToolFinishesTheEdit) {
  open("t");
  // Five backspaces empty "Hello".
  for (int i = 0; i < 5; ++i) key(Qt::Key_Backspace);
  store.setTool(Tool::Rectangle);
  QApplication::processEvents();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_FALSE(find("t")) << "an emptied free text is removed";
}

TEST_F(InPlaceTextFieldTest, UndoInsideTheFieldTakesBackTypingOnly) {
  open("t");
  type(QStringLiteral("!"));
  // Ctrl+Z inside the field takes back the typed "!" in both the field and the scene.
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor->toPlainText(), "Hello");
  EXPECT_EQ(find("t")->string(Field::Text), "Hello");
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor->toPlainText(), "Hello") << "opening is no step of its own";
}

}  // namespace
}  // namespace plenk
