/*
 * Tests the canvas key handler at two levels. matchKey turns a KeyPress and the scene state into
 * an optional KeyAction, whose command and suppressesDefault flag are checked against a table.
 * handleKey runs the matched command through CommandHooks on a real SceneStore, and the tests then
 * inspect the store's elements, selection, tool, editing id, undo history and clipboard. The
 * fixture starts every test with two boxes, "a" and "b". mindMap() replaces them with a five-node
 * mind map. The save hook only counts calls in saves, so a test can tell whether Save ran.
 */
#include "editor/canvas/keys/KeyHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ToolNames.h"
#include "editor/model/Element.h"
#include "editor/model/SceneStore.h"
#include "support/ElementBuilders.h"
namespace plenk {
namespace {

using Ids = std::vector<std::string>;

// The sixth field is typingTarget and starts false, so a press counts as aimed at the canvas
// unless typing() marks it.
KeyPress key(int qtKey, QString text = {}, bool ctrl = false, bool shift = false, bool alt = false) {
  return KeyPress{qtKey, std::move(text), ctrl, shift, alt, false};
}
// Passes no text, so these presses can match only on the Qt key code plus Ctrl, with Shift as an
// optional extra.
KeyPress ctrlKey(int qtKey, bool shift = false) { return key(qtKey, {}, true, shift); }
KeyPress typing(KeyPress press) {
  press.typingTarget = true;
  return press;
}

// Every box is 40 by 20. A group id is added only when one is given, so an ungrouped box has no
// GroupId field at all.
Element box(std::string_view id, double x, double y, std::string_view groupId = {}) {
  Json fields = Json::object({{"id", id}, {"type", "rectangle"}, {"x", x}, {"y", y}, {"width", 40}, {"height", 20}});
  Element e(fields);
  return groupId.empty() ? e : e.with(Field::GroupId, Json(groupId));
}

// Every node sits at the origin with the text "word". Level and parent are passed as Json so the
// root can have a null parent.
Element node(std::string_view id, Json level, Json parent) {
  return test::mindNode(id, level, parent, {{"x", 0}, {"y", 0}, {"text", "word"}});
}

using test::idsOf;

class KeyHandlerTest : public ::testing::Test {
 protected:
  // "a" sits at x 0 and "b" at x 100. Undo, cut and paste expectations below rely on this order
  // and these positions.
  void SetUp() override { store.setElements(ElementList({box("a", 0, 0), box("b", 100, 0)})); }

  void mindMap() {
    store.resetScene("mindmap");
    // The tree is c (level 0) with children m and n, m with child m1, and m1 with child m11.
    // Deleting m must therefore also take m1 and m11.
    store.setElements(ElementList({node("c", 0, nullptr), node("m", 1, "c"), node("m1", 2, "m"),
                                   node("m11", 3, "m1"), node("n", 1, "c")}));
  }

  KeyResult press(const KeyPress& p) { return handleKey(p, commands); }

  SceneStore store;
  int saves = 0;
  // The lambda captures this so every Save that runs raises saves.
  CommandHooks commands{store, [this] { ++saves; }};
};

// The order of the table mirrors the rule order. Ctrl+S matches before the typing check, so it
// saves even while typing, while R, Ctrl+Z, Delete and Escape in a typing target produce no
// action. Ctrl+] on a layout where the key code is 9 still matches through its text. Ctrl+R gets
// no tool, but Alt+R and Shift+R do. Escape and tool choice match without suppressing the
// platform's handling.
TEST_F(KeyHandlerTest, EachKeyFindsItsRuleFirstMatchWins) {
  struct Case {
    const char* what;
    KeyPress press;
    std::optional<CommandId> command;
    bool suppressed;
  };
  const Case cases[] = {
      {"Ctrl+S", ctrlKey(Qt::Key_S), CommandId::Save, true},
      {"Ctrl+S while typing", typing(ctrlKey(Qt::Key_S)), CommandId::Save, true},
      {"Ctrl+Shift+S", ctrlKey(Qt::Key_S, true), CommandId::Save, true},
      {"R while typing", typing(key(Qt::Key_R, "r")), std::nullopt, false},
      {"Ctrl+Z while typing", typing(ctrlKey(Qt::Key_Z)), std::nullopt, false},
      {"Delete while typing", typing(key(Qt::Key_Delete)), std::nullopt, false},
      {"Escape while typing", typing(key(Qt::Key_Escape)), std::nullopt, false},
      {"Ctrl+Z", ctrlKey(Qt::Key_Z), CommandId::Undo, true},
      {"Ctrl+Shift+Z", ctrlKey(Qt::Key_Z, true), CommandId::Redo, true},
      {"Ctrl+Y", ctrlKey(Qt::Key_Y), CommandId::Redo, true},
      {"Ctrl+A", ctrlKey(Qt::Key_A), CommandId::SelectAll, true},
      {"Ctrl+D", ctrlKey(Qt::Key_D), CommandId::Duplicate, true},
      {"Ctrl+C", ctrlKey(Qt::Key_C), CommandId::Copy, true},
      {"Ctrl+X", ctrlKey(Qt::Key_X), CommandId::Cut, true},
      {"Ctrl+V", ctrlKey(Qt::Key_V), CommandId::Paste, true},
      {"Ctrl+G", ctrlKey(Qt::Key_G), CommandId::Group, true},
      {"Ctrl+Shift+G", ctrlKey(Qt::Key_G, true), CommandId::Ungroup, true},
      {"Ctrl+]", ctrlKey(Qt::Key_BracketRight), CommandId::BringToFront, true},
      {"Ctrl+[", ctrlKey(Qt::Key_BracketLeft), CommandId::SendToBack, true},
      {"Ctrl+] typed on another layout", key(Qt::Key_9, "]", true), CommandId::BringToFront, true},
      {"Tab outside a mind map", key(Qt::Key_Tab, "\t"), std::nullopt, false},
      {"Enter outside a mind map", key(Qt::Key_Return, "\r"), std::nullopt, false},
      {"Delete", key(Qt::Key_Delete), CommandId::Delete, true},
      {"Backspace", key(Qt::Key_Backspace), CommandId::Delete, true},
      {"Ctrl+Delete", ctrlKey(Qt::Key_Delete), CommandId::Delete, true},
      {"Alt+Backspace", key(Qt::Key_Backspace, {}, false, false, true), CommandId::Delete, true},
      {"Escape", key(Qt::Key_Escape), CommandId::Escape, false},
      {"R", key(Qt::Key_R, "r"), CommandId::ChooseTool, false},
      {"Shift+R", key(Qt::Key_R, "R", false, true), CommandId::ChooseTool, false},
      {"Alt+R", key(Qt::Key_R, "r", false, false, true), CommandId::ChooseTool, false},
      {"Ctrl+R", ctrlKey(Qt::Key_R), std::nullopt, false},
      {"Ctrl+Q", ctrlKey(Qt::Key_Q), std::nullopt, false},
      {"a letter without a tool", key(Qt::Key_K, "k"), std::nullopt, false},
      {"the picture's digit", key(Qt::Key_9, "9"), std::nullopt, false},
  };
  // The ASSERT stops at the first case whose presence of an action is wrong. Cases that expect no
  // action skip the command checks.
  for (const Case& c : cases) {
    const std::optional<KeyAction> action = matchKey(c.press, store.state());
    ASSERT_EQ(action.has_value(), c.command.has_value()) << c.what;
    if (!action) continue;
    EXPECT_EQ(action->command, *c.command) << c.what;
    EXPECT_EQ(suppressesDefault(action->command), c.suppressed) << c.what;
  }
}

// The same letter picks a different tool per diagram kind and notation. For example, R gives
// "rectangle" in freestyle, "stadium" in a flowchart and "diamond" in a Chen ER diagram, and Shift
// does not change the result.
TEST_F(KeyHandlerTest, LettersChooseTheKindsTool) {
  struct Case {
    std::string_view kind;
    std::string_view notation;
    KeyPress press;
    std::string tool;
  };
  const Case cases[] = {
      {"freestyle", "crowsfoot", key(Qt::Key_R, "r"), "rectangle"},
      {"freestyle", "crowsfoot", key(Qt::Key_R, "R", false, true), "rectangle"},
      {"flowchart", "crowsfoot", key(Qt::Key_R, "r"), "stadium"},
      {"er", "chen", key(Qt::Key_R, "r"), "diamond"},
      {"er", "crowsfoot", key(Qt::Key_E, "e"), "entity"},
      {"mindmap", "crowsfoot", key(Qt::Key_B, "b"), "mindBranch"},
  };
  for (const Case& c : cases) {
    store.resetScene(c.kind);
    store.setErNotation(std::string(c.notation));
    const KeyResult result = press(c.press);
    EXPECT_TRUE(result.handled) << c.kind << c.notation;
    EXPECT_FALSE(result.suppressed) << c.kind << c.notation;
    EXPECT_EQ(store.state().tool, toolNamed(c.tool)) << c.kind << c.notation;
  }
  // The mind map has no text tool.
  store.setTool(Tool::Select);
  // The last loop case left the scene as a mind map, so T matches nothing and the tool set just
  // before stays Select.
  EXPECT_FALSE(press(key(Qt::Key_T, "t")).handled);
  EXPECT_EQ(store.state().tool, Tool::Select);
}

// While typing, R and Delete are not handled, so neither the tool nor the elements change. Only
// Ctrl+S goes through, calls the save hook once and suppresses the key.
TEST_F(KeyHandlerTest, SaveRunsEvenWhileTypingAndNothingElseDoes) {
  store.select({"a"});
  EXPECT_FALSE(press(typing(key(Qt::Key_R, "r"))).handled);
  EXPECT_FALSE(press(typing(key(Qt::Key_Delete))).handled);
  EXPECT_EQ(store.state().tool, Tool::Select);
  EXPECT_EQ(store.state().elements.size(), 2u);
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(press(typing(ctrlKey(Qt::Key_S))).suppressed);
  EXPECT_EQ(saves, 1);
  // Without a save command the key still belongs to us and does nothing.
  CommandHooks unsaved{store, nullptr};
  // With a null save hook, Ctrl+S is still reported as handled.
  EXPECT_TRUE(handleKey(ctrlKey(Qt::Key_S), unsaved).handled);
}

// Trace: deleting "b" leaves [a]. Ctrl+Z restores [a, b], Ctrl+Shift+Z redoes the delete to [a],
// and Ctrl+Z then Ctrl+Y repeat that round trip. The final Ctrl+Z brings both boxes back for the
// clipboard steps.
TEST_F(KeyHandlerTest, UndoRedoSelectAllCutAndPaste) {
  store.select({"b"});
  press(key(Qt::Key_Delete));
  EXPECT_EQ(idsOf(store.state().elements), Ids{"a"});
  press(ctrlKey(Qt::Key_Z));
  EXPECT_EQ(idsOf(store.state().elements), (Ids{"a", "b"}));
  press(ctrlKey(Qt::Key_Z, true));
  EXPECT_EQ(idsOf(store.state().elements), Ids{"a"});
  press(ctrlKey(Qt::Key_Z));
  press(ctrlKey(Qt::Key_Y));
  EXPECT_EQ(idsOf(store.state().elements), Ids{"a"});
  press(ctrlKey(Qt::Key_Z));

  press(ctrlKey(Qt::Key_A));
  // Select all lists ids in element order.
  EXPECT_EQ(store.state().selectedIds, (Ids{"a", "b"}));
  press(ctrlKey(Qt::Key_C));
  EXPECT_EQ(store.state().clipboard.size(), 2u);

  // Cutting nothing empties the clipboard and deletes nothing.
  store.clearSelection();
  press(ctrlKey(Qt::Key_X));
  EXPECT_TRUE(store.state().clipboard.empty());
  EXPECT_EQ(store.state().elements.size(), 2u);

  store.select({"a"});
  press(ctrlKey(Qt::Key_X));
  EXPECT_EQ(idsOf(store.state().elements), Ids{"b"});
  press(ctrlKey(Qt::Key_V));
  ASSERT_EQ(store.state().elements.size(), 2u);
  // The pasted copy is appended after "b" with a fresh id. "a" was at 0,0, so the 24-unit paste
  // offset puts it at 24,24.
  const Element& pasted = store.state().elements[1];
  EXPECT_NE(pasted.id(), "a");
  EXPECT_EQ(pasted.x(), 24);
  EXPECT_EQ(pasted.y(), 24);
}

// The selection is given as b then a, but copies follow list order. The ungrouped, unselected "c"
// is not copied.
TEST_F(KeyHandlerTest, DuplicatingAGroupMakesANewGroupOfCopiesAndSelectsThem) {
  store.setElements(ElementList({box("a", 0, 0, "g"), box("b", 100, 0, "g"), box("c", 300, 0)}));
  store.select({"b", "a"});
  const std::size_t stepsBefore = store.state().past.size();
  EXPECT_TRUE(press(ctrlKey(Qt::Key_D)).suppressed);
  const SceneState& s = store.state();
  ASSERT_EQ(s.elements.size(), 5u);
  // All copies together are one undo step.
  EXPECT_EQ(s.past.size(), stepsBefore + 1);
  const Element& first = s.elements[3];
  const Element& second = s.elements[4];
  // In list order, 16 units right of and below the originals.
  EXPECT_EQ(first.x(), 16);
  EXPECT_EQ(first.y(), 16);
  EXPECT_EQ(second.x(), 116);
  EXPECT_EQ(second.y(), 16);
  // The copies share a new, non-empty group id that differs from the originals' "g".
  EXPECT_NE(first.groupId(), "g");
  EXPECT_FALSE(first.groupId().empty());
  EXPECT_EQ(first.groupId(), second.groupId());
  EXPECT_EQ(s.selectedIds, (Ids{std::string(first.id()), std::string(second.id())}));

  // With nothing selected, Ctrl+D adds no elements.
  store.clearSelection();
  press(ctrlKey(Qt::Key_D));
  EXPECT_EQ(store.state().elements.size(), 5u);
}

TEST_F(KeyHandlerTest, EscapeClearsTheSelectionEndsEditingAndReturnsToSelect) {
  store.select({"a"});
  store.setEditingId("a");
  store.setTool(Tool::Ellipse);
  // Escape clears the selection, ends editing and resets the tool in one press, yet leaves the key
  // to the platform.
  const KeyResult result = press(key(Qt::Key_Escape));
  EXPECT_TRUE(result.handled);
  EXPECT_FALSE(result.suppressed);
  EXPECT_TRUE(store.state().selectedIds.empty());
  EXPECT_FALSE(store.state().editingId.has_value());
  EXPECT_EQ(store.state().tool, Tool::Select);
}

TEST_F(KeyHandlerTest, TabAndEnterGrowTheMapFromOneSelectedNode) {
  mindMap();
  store.select({"m"});
  // Tab adds a child of the single selected node, selects it and opens its text editor, so it
  // becomes the editingId.
  EXPECT_TRUE(press(key(Qt::Key_Tab, "\t")).suppressed);
  ASSERT_EQ(store.state().elements.size(), 6u);
  const Element child = store.state().elements[5];
  EXPECT_EQ(child.string(Field::MindParent), "m");
  // The new node is selected with its text editor open.
  EXPECT_EQ(store.state().selectedIds, Ids{std::string(child.id())});
  EXPECT_EQ(store.state().editingId, std::string(child.id()));

  // Tab moved the selection to the new child, so m is selected again before Enter.
  store.select({"m"});
  // Enter adds a sibling: the new node's parent is m's parent, c.
  EXPECT_TRUE(press(key(Qt::Key_Return, "\r")).suppressed);
  ASSERT_EQ(store.state().elements.size(), 7u);
  EXPECT_EQ(store.state().elements[6].string(Field::MindParent), "c");

  // Two nodes, or one that is no node, leave Tab and Enter to the platform.
  store.select({"m", "n"});
  EXPECT_FALSE(press(key(Qt::Key_Tab, "\t")).handled);
  EXPECT_FALSE(press(key(Qt::Key_Enter, "\r")).handled);
  EXPECT_EQ(store.state().elements.size(), 7u);
  // An id with no element behaves like a selection that is no node.
  store.select({"gone"});
  EXPECT_FALSE(press(key(Qt::Key_Tab, "\t")).handled);
}

TEST_F(KeyHandlerTest, DeletingABranchTakesItsSubtreeInOneStep) {
  mindMap();
  store.select({"m"});
  // Deleting m also removes its descendants m1 and m11, found through their parent links, and one
  // Ctrl+Z restores all three.
  press(key(Qt::Key_Delete));
  EXPECT_EQ(idsOf(store.state().elements), (Ids{"c", "n"}));
  press(ctrlKey(Qt::Key_Z));
  EXPECT_EQ(idsOf(store.state().elements), (Ids{"c", "m", "m1", "m11", "n"}));

  // The central idea takes the whole map with it.
  store.select({"c"});
  press(key(Qt::Key_Backspace));
  EXPECT_EQ(idsOf(store.state().elements), Ids{});

  // Outside a mind map only the selection goes.
  store.resetScene("freestyle");
  // These are the same mind nodes, but the scene kind is now freestyle, so the parent links are
  // ignored and only c goes.
  store.setElements(ElementList({node("c", 0, nullptr), node("m", 1, "c")}));
  store.select({"c"});
  press(key(Qt::Key_Delete));
  EXPECT_EQ(idsOf(store.state().elements), Ids{"m"});
}

}  // namespace
}  // namespace plenk
