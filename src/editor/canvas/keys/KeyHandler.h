#pragma once
// The editor's keyboard shortcuts, free of any widget: a key press goes in,
// the command it stands for comes out. The keys are those of the command
// table; a key counts for at most one command, so the order rows are tried
// in never decides what a key does.

#include <optional>

#include <QString>
#include <QtCore/qnamespace.h>

#include "editor/canvas/commands/EditorCommands.h"
#include "editor/model/Tool.h"

namespace plenk {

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

struct KeyAction {
  CommandId command;
  Tool tool = Tool::Select;  // for ChooseTool
};

// Whether the chord stands for that press.
bool chordMatches(const KeyChord& chord, const KeyPress& press);

// What the key stands for in that scene, without doing it; none when the key
// is not a shortcut there (or the user is typing).
std::optional<KeyAction> matchKey(const KeyPress& press, const SceneState& state);

// Whether the key's ordinary effect (typing, focus moves, a platform
// shortcut) must be held back once the action ran. Escape and the tool
// letters let it go on.
bool suppressesDefault(CommandId command);

void runKeyAction(const KeyAction& action, const CommandHooks& hooks);

struct KeyResult {
  bool handled = false;
  bool suppressed = false;
};

// matchKey and runKeyAction in one.
KeyResult handleKey(const KeyPress& press, const CommandHooks& hooks);

}  // namespace plenk
