#include "editor/canvas/keys/KeyHandler.h"

#include <algorithm>

#include "editor/canvas/keys/ToolKeys.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/MindMap.h"
#include "editor/model/MindMapActions.h"
#include "editor/model/SceneStore.h"

namespace plenk {

namespace {

// Copies land this far right of and below their originals.
constexpr double kDuplicateOffset = 16;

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

// Brackets are read as typed: layouts put them on different physical keys.
bool isBracket(const KeyPress& press, Qt::Key key, QChar typed) {
  return press.key == key || (press.text.size() == 1 && press.text.front() == typed);
}

std::optional<KeyCommand> ctrlCommand(const KeyPress& press) {
  switch (letterOf(press)) {
    case 'z':
      return press.shift ? KeyCommand::redo : KeyCommand::undo;
    case 'y':
      return KeyCommand::redo;
    case 'a':
      return KeyCommand::selectAll;
    case 'd':
      return KeyCommand::duplicate;
    case 'c':
      return KeyCommand::copy;
    case 'x':
      return KeyCommand::cut;
    case 'v':
      return KeyCommand::paste;
    case 'g':
      return press.shift ? KeyCommand::ungroup : KeyCommand::group;
    default:
      break;
  }
  if (isBracket(press, Qt::Key_BracketRight, u']')) return KeyCommand::bringToFront;
  if (isBracket(press, Qt::Key_BracketLeft, u'[')) return KeyCommand::bringToBack;
  return std::nullopt;
}

// The one selected element when it is a mind node of a mind map.
const Element* singleSelectedMindNode(const SceneState& state) {
  if (state.kind() != DiagramKind::Mindmap) return nullptr;
  const std::vector<Element> selected = state.selectedElements();
  if (selected.size() != 1 || selected.front().kind() != ElementType::MindNode) return nullptr;
  return state.elements.find(selected.front().id());
}

// In a kind whose Del takes the subtree (mind maps) a node goes with all below it.
void deleteSelection(SceneStore& store) {
  const SceneState& state = store.state();
  if (kindRow(state.kind()).deleteTakesSubtree) {
    std::vector<std::string> ids = state.selectedIds;
    for (const Element& e : state.selectedElements()) {
      if (e.kind() != ElementType::MindNode) continue;
      for (std::string& below : mindDescendants(state.elements, e.id())) {
        if (std::find(ids.begin(), ids.end(), below) == ids.end()) ids.push_back(std::move(below));
      }
    }
    if (ids.size() != state.selectedIds.size()) store.select(std::move(ids));
  }
  store.deleteSelected();
}

std::vector<std::string> allIds(const SceneState& state) {
  std::vector<std::string> ids;
  ids.reserve(state.elements.size());
  for (const Element& e : state.elements) ids.emplace_back(e.id());
  return ids;
}

}  // namespace

std::optional<KeyAction> matchKey(const KeyPress& press, const SceneState& state) {
  if (press.ctrl && letterOf(press) == 's') return KeyAction{KeyCommand::save, {}};
  if (press.typingTarget) return std::nullopt;
  if (press.ctrl) {
    if (const std::optional<KeyCommand> command = ctrlCommand(press)) return KeyAction{*command, {}};
  }
  // From here on Ctrl and Alt do not matter, apart from the tool letters.
  const bool tab = press.key == Qt::Key_Tab;
  const bool enter = press.key == Qt::Key_Return || press.key == Qt::Key_Enter;
  if ((tab || enter) && singleSelectedMindNode(state)) {
    return KeyAction{tab ? KeyCommand::addChildBranch : KeyCommand::addSiblingBranch, {}};
  }
  if (press.key == Qt::Key_Delete || press.key == Qt::Key_Backspace) return KeyAction{KeyCommand::deleteSelection, {}};
  if (press.key == Qt::Key_Escape) return KeyAction{KeyCommand::escape, {}};
  if (press.ctrl) return std::nullopt;
  if (const char letter = letterOf(press)) {
    if (const auto tool = toolForKey(state.kind(), state.notation(), letter)) {
      return KeyAction{KeyCommand::chooseTool, std::string(*tool)};
    }
  }
  return std::nullopt;
}

bool suppressesDefault(KeyCommand command) {
  return command != KeyCommand::escape && command != KeyCommand::chooseTool;
}

void duplicateSelection(SceneStore& store) {
  const std::vector<Element> selected = store.state().selectedElements();
  if (selected.empty()) return;
  store.addElements(cloneElements(selected, kDuplicateOffset, kDuplicateOffset));
}

void runKeyAction(const KeyAction& action, const KeyCommands& commands) {
  SceneStore& store = commands.store;
  switch (action.command) {
    case KeyCommand::save:
      if (commands.save) commands.save();
      return;
    case KeyCommand::undo:
      return store.undo();
    case KeyCommand::redo:
      return store.redo();
    case KeyCommand::selectAll:
      return store.select(allIds(store.state()));
    case KeyCommand::duplicate:
      return duplicateSelection(store);
    case KeyCommand::copy:
      return store.copySelection();
    case KeyCommand::cut:
      store.copySelection();
      return store.deleteSelected();
    case KeyCommand::paste:
      return commands.paste ? commands.paste() : store.paste();
    case KeyCommand::group:
      return store.group();
    case KeyCommand::ungroup:
      return store.ungroup();
    case KeyCommand::bringToFront:
      return store.bringToFront();
    case KeyCommand::bringToBack:
      return store.bringToBack();
    case KeyCommand::addChildBranch:
    case KeyCommand::addSiblingBranch: {
      const Element* node = singleSelectedMindNode(store.state());
      if (!node) return;
      const std::string id(node->id());
      if (action.command == KeyCommand::addChildBranch) return addChildBranch(store, id);
      return addSiblingBranch(store, id);
    }
    case KeyCommand::deleteSelection:
      return deleteSelection(store);
    case KeyCommand::escape:
      store.clearSelection();
      store.setEditingId(std::nullopt);
      return store.setTool("select");
    case KeyCommand::chooseTool:
      return store.setTool(action.tool);
  }
}

KeyResult handleKey(const KeyPress& press, const KeyCommands& commands) {
  const std::optional<KeyAction> action = matchKey(press, commands.store.state());
  if (!action) return {};
  runKeyAction(*action, commands);
  return {true, suppressesDefault(action->command)};
}

}  // namespace plenk
