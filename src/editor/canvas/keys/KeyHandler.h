#pragma once
// The editor's keyboard shortcuts, free of any widget: a key press goes in,
// the store actions it stands for come out. The rules are tried in a fixed
// order and the first that matches ends the handling, so what a key does
// never depends on more than one rule.

#include <functional>
#include <optional>
#include <string>

#include <QString>
#include <QtCore/qnamespace.h>

namespace plenk {

class SceneStore;
struct SceneState;

// One key press as the shortcuts see it.
struct KeyPress {
  int key = 0;    // Qt::Key
  QString text;   // what the key types, if anything
  bool ctrl = false;   // Ctrl, or the command key on macOS
  bool shift = false;
  bool alt = false;
  // The keyboard focus is in a field the user types into.
  bool typingTarget = false;
};

struct KeyCommands {
  SceneStore& store;
  // Saves the open document. It reports its own failures; whatever it cannot
  // report goes to the diagnostic log, never to an exception.
  std::function<void()> save;
  // Pastes from the system clipboard; the store's own paste when not given.
  std::function<void()> paste;
};

enum class KeyCommand {
  save,
  undo,
  redo,
  selectAll,
  duplicate,
  copy,
  cut,
  paste,
  group,
  ungroup,
  bringToFront,
  bringToBack,
  addChildBranch,
  addSiblingBranch,
  deleteSelection,
  escape,
  chooseTool,
};

struct KeyAction {
  KeyCommand command;
  std::string tool;  // for chooseTool
};

// What the key stands for in that scene, without doing it; none when the key
// is not a shortcut there (or the user is typing).
std::optional<KeyAction> matchKey(const KeyPress& press, const SceneState& state);

// Whether the key's ordinary effect (typing, focus moves, a platform
// shortcut) must be held back once the action ran. Escape and the tool
// letters let it go on.
bool suppressesDefault(KeyCommand command);

void runKeyAction(const KeyAction& action, const KeyCommands& commands);

struct KeyResult {
  bool handled = false;
  bool suppressed = false;
};

// matchKey and runKeyAction in one.
KeyResult handleKey(const KeyPress& press, const KeyCommands& commands);

// The copies of the selection, 16 units right of and below it, added as one
// step and selected; nothing when nothing is selected.
void duplicateSelection(SceneStore& store);

}  // namespace plenk
