#include "editor/canvas/keys/KeyHandler.h"

#include "editor/canvas/keys/ToolKeys.h"
#include "editor/model/SceneStore.h"

namespace plenk {

namespace {

// The letter the key stands for, lower-cased, so Shift never changes which
// shortcut a letter selects; 0 for anything else.
char letterOf(const KeyPress& press) {
  if (press.key >= Qt::Key_A && press.key <= Qt::Key_Z) return static_cast<char>('a' + (press.key - Qt::Key_A));
  if (press.text.size() == 1) {
    const char16_t c = press.text.front().toLower().unicode();
    if (c >= u'a' && c <= u'z') return static_cast<char>(c);
  }
  return 0;
}

// The command one of whose keys the press is, when that key counts in the scene.
std::optional<CommandId> commandFor(const KeyPress& press, const SceneState& state, bool typing) {
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    const CommandRow& row = commandRow(static_cast<CommandId>(i));
    if (typing && !row.has(kKeyWhileTyping)) continue;
    for (const KeyChord& chord : row.keys) {
      if (!chordMatches(chord, press)) continue;
      if (row.has(kKeyNeedsEnabled) && !row.enabled(CommandScope{state})) break;
      return row.id;
    }
  }
  return std::nullopt;
}

}  // namespace

bool chordMatches(const KeyChord& chord, const KeyPress& press) {
  if (!chord.key || (chord.ctrl && !press.ctrl)) return false;
  if ((chord.shift == KeyChord::Shift::Held && !press.shift) ||
      (chord.shift == KeyChord::Shift::NotHeld && press.shift)) {
    return false;
  }
  if (chord.key >= Qt::Key_A && chord.key <= Qt::Key_Z) return letterOf(press) == 'a' + (chord.key - Qt::Key_A);
  // Characters such as brackets are read as typed as well: layouts put them on different keys.
  return press.key == chord.key || (chord.typed && press.text.size() == 1 && press.text.front() == QChar(chord.typed));
}

std::optional<KeyAction> matchKey(const KeyPress& press, const SceneState& state) {
  if (press.typingTarget) {
    if (const auto command = commandFor(press, state, true)) return KeyAction{*command};
    return std::nullopt;
  }
  if (const auto command = commandFor(press, state, false)) return KeyAction{*command};
  // The tool letters, without Ctrl (Alt does not matter).
  if (press.ctrl) return std::nullopt;
  if (const char letter = letterOf(press)) {
    if (const auto tool = toolForKey(state.diagramKind(), state.notation(), letter)) {
      return KeyAction{CommandId::ChooseTool, *tool};
    }
  }
  return std::nullopt;
}

bool suppressesDefault(CommandId command) { return !commandRow(command).has(kKeyPassesOn); }

void runKeyAction(const KeyAction& action, const CommandHooks& hooks) {
  runCommand(action.command, hooks, CommandCall{CommandSource::Key, std::nullopt, action.tool});
}

KeyResult handleKey(const KeyPress& press, const CommandHooks& hooks) {
  const std::optional<KeyAction> action = matchKey(press, hooks.store.state());
  if (!action) return {};
  runKeyAction(*action, hooks);
  return {true, suppressesDefault(action->command)};
}

}  // namespace plenk
