#pragma once
// The editor's commands in one table: each row holds a command's label, its
// keys, when it has anything to work on and what it does. The key handler,
// the canvas's right-click menu and the top bar's buttons all run commands
// through these rows, so a command behaves the same wherever it is chosen,
// and a menu shows the very keys the key handler answers to.
//
// The table holds no Qt widgets; the keys are plain Qt key codes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/model/Combine.h"
#include "editor/model/ElementList.h"
#include "editor/model/Point.h"
#include "editor/model/Tool.h"

namespace plenk {

class SceneStore;
class SystemClipboard;
struct SceneState;

enum class CommandId : std::uint8_t {
  Save,
  Undo,
  Redo,
  SelectAll,
  Duplicate,
  Copy,
  CopyPng,
  CopySvg,
  Cut,
  Paste,
  Delete,
  Group,
  Ungroup,
  Union,
  Intersect,
  Subtract,
  Exclude,
  ExportPng,
  BringToFront,
  SendToBack,
  AddChildBranch,
  AddSiblingBranch,
  Escape,
  ChooseTool,
};
inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(CommandId::ChooseTool) + 1;

// What the commands act on, and the parts of the program that carry out the
// ones the store cannot.
struct CommandHooks {
  SceneStore& store;
  // Saves the open document. It reports its own failures; whatever it cannot
  // report goes to the diagnostic log, never to an exception.
  std::function<void()> save = {};
  // Pastes from the system clipboard and copies pictures to it; without it a
  // paste takes the store's own clipboard and pictures are not copied.
  SystemClipboard* clipboard = nullptr;
  // Exports the given elements as a picture ("Export to PNG").
  std::function<void(ElementList)> exportSelection = {};
};

// What decides whether a command has anything to work on.
struct CommandScope {
  const SceneState& state;
  const SystemClipboard* clipboard = nullptr;  // a paste may come from here too
};

// Where a command was chosen.
enum class CommandSource : std::uint8_t { Key, Menu, Button };

// One run of a command.
struct CommandCall {
  CommandSource source = CommandSource::Key;
  // Where pasted elements are centred (the menu's anchor); none: beside their sources.
  std::optional<Point> at = std::nullopt;
  Tool tool = Tool::Select;  // for ChooseTool
};

// One key combination. Letters match whatever the key is with Shift, and
// keys with a `typed` character also match a key that types it (brackets sit
// on different keys in different layouts).
struct KeyChord {
  enum class Shift : std::uint8_t { Any, Held, NotHeld };
  int key = 0;          // a Qt::Key; 0 for no chord
  char typed = 0;
  // Ctrl (or the command key) must be held; without it Ctrl and Alt do not matter.
  bool ctrl = false;
  Shift shift = Shift::Any;
};

// How a command's keys behave besides running it; a row combines any of them.
enum KeyRule : std::uint8_t {
  kKeyPassesOn = 1,      // the key still does its ordinary work (typing, focus moves) after the run
  kKeyNeedsEnabled = 2,  // the key counts only while the command is enabled, and passes on otherwise
  kKeyWhileTyping = 4,   // the key counts even while the user types into a field
  // Run from its key in a kind whose deleteTakesSubtree is set, the command
  // also deletes everything hanging from the selected nodes; from a menu or a
  // button it deletes exactly the selection.
  kKeyTakesSubtree = 8,
};

struct CommandRow {
  CommandId id;
  std::string_view label;    // in menus and as the button's name; empty for key-only commands
  std::string_view tooltip;  // besides the label, where one explains it
  // The keys, tried by the key handler; the first is the one menus show.
  std::array<KeyChord, 2> keys;
  // Has anything to work on: menu entries and buttons are disabled otherwise.
  bool (*enabled)(const CommandScope& scope);
  void (*run)(const CommandHooks& hooks, const CommandCall& call, const CommandRow& row);
  std::uint8_t keyRules = 0;  // KeyRule values
  CombineOperation combine = CombineOperation::Union;  // for the combine rows

  constexpr bool has(KeyRule rule) const noexcept { return (keyRules & rule) != 0; }
};

const CommandRow& commandRow(CommandId id) noexcept;

bool commandEnabled(CommandId id, const CommandScope& scope);
bool commandEnabled(CommandId id, const CommandHooks& hooks);
void runCommand(CommandId id, const CommandHooks& hooks, const CommandCall& call);

// The first key of the command as menus and tooltips show it ("Ctrl+Shift+G",
// "Del"); empty for a command without keys.
std::string shortcutText(CommandId id);

// "Label (Ctrl+Z)": a button's tooltip; the label alone without keys.
std::string labelWithShortcut(CommandId id);

// The copies of the selection, 16 units right of and below it, added as one
// step and selected; nothing when nothing is selected.
void duplicateSelection(SceneStore& store);

}  // namespace plenk
