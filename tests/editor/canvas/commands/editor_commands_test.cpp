// The command table as the key handler, the menu and the buttons share it:
// what a command shows as its key is a key that runs it, and what deleting a
// mind node takes depends on where the delete was chosen, as the table says.

#include "editor/canvas/commands/EditorCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/canvas/keys/KeyHandler.h"
#include "editor/model/Element.h"
#include "editor/model/SceneStore.h"
#include "support/ElementBuilders.h"
namespace plenk {
namespace {

using Ids = std::vector<std::string>;

Element node(std::string_view id, Json level, Json parent) {
  return test::mindNode(id, level, parent, {{"x", 0}, {"y", 0}, {"text", "word"}});
}

using test::idsOf;

// A map whose branch "m" has two levels below it, with "m" selected.
void branchSelected(SceneStore& store) {
  store.resetScene("mindmap");
  store.setElements(ElementList({node("c", 0, nullptr), node("m", 1, "c"), node("m1", 2, "m"),
                                 node("m11", 3, "m1"), node("n", 1, "c")}));
  store.select({"m"});
}

// The press a chord describes, typed as a user would.
KeyPress pressOf(const KeyChord& chord) {
  KeyPress press;
  press.key = chord.key;
  if (chord.typed) press.text = QString(QChar(chord.typed));
  press.ctrl = chord.ctrl;
  press.shift = chord.shift == KeyChord::Shift::Held;
  return press;
}

TEST(EditorCommands, EveryKeyShownRunsItsCommand) {
  SceneStore store;
  branchSelected(store);  // where every key counts, Tab and Enter too
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    const CommandRow& row = commandRow(static_cast<CommandId>(i));
    for (const KeyChord& chord : row.keys) {
      if (!chord.key) continue;
      const std::optional<KeyAction> action = matchKey(pressOf(chord), store.state());
      ASSERT_TRUE(action) << row.label << " " << shortcutText(row.id);
      EXPECT_EQ(action->command, row.id) << row.label << " " << shortcutText(row.id);
    }
  }
}

TEST(EditorCommands, ShortcutTextsAndButtonTooltips) {
  const struct {
    CommandId command;
    const char* shortcut;
    const char* tooltip;
  } cases[] = {
      {CommandId::Undo, "Ctrl+Z", "Undo (Ctrl+Z)"},
      {CommandId::Redo, "Ctrl+Shift+Z", "Redo (Ctrl+Shift+Z)"},
      {CommandId::Delete, "Del", "Delete (Del)"},
      {CommandId::Ungroup, "Ctrl+Shift+G", "Ungroup (Ctrl+Shift+G)"},
      {CommandId::SendToBack, "Ctrl+[", "Send to back (Ctrl+[)"},
      {CommandId::CopyPng, "", "Copy as PNG"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shortcutText(c.command), c.shortcut);
    EXPECT_EQ(labelWithShortcut(c.command), c.tooltip);
  }
}

TEST(EditorCommands, OnlyTheDeleteKeyTakesAMindNodesSubtree) {
  const struct {
    const char* what;
    CommandId command;
    CommandSource source;
    Ids left;
  } cases[] = {
      {"Delete key", CommandId::Delete, CommandSource::Key, {"c", "n"}},
      {"menu entry", CommandId::Delete, CommandSource::Menu, {"c", "m1", "m11", "n"}},
      {"top bar button", CommandId::Delete, CommandSource::Button, {"c", "m1", "m11", "n"}},
      {"Ctrl+X", CommandId::Cut, CommandSource::Key, {"c", "m1", "m11", "n"}},
  };
  for (const auto& c : cases) {
    SceneStore store;
    branchSelected(store);
    runCommand(c.command, CommandHooks{store}, CommandCall{c.source});
    EXPECT_EQ(idsOf(store.state().elements), c.left) << c.what;
    // One step, whatever went.
    store.undo();
    EXPECT_EQ(store.state().elements.size(), 5u) << c.what;
  }
}

}  // namespace
}  // namespace plenk
