/*
 * Builds the constant command table `kCommands`, in which each `CommandId` row holds a label, up
 * to two key chords, an enabled predicate and a run function, and answers lookups over it.
 * Predicates read only a `CommandScope` (the scene state plus an optional system clipboard). Run
 * functions receive the `CommandHooks`, the `CommandCall` and their own row, so one function can
 * serve several rows by reading `row.id` or `row.combine`. `commandRow` indexes the table by the
 * id's numeric value, so row i must belong to `CommandId` i; the rows go through `enumTable` keyed
 * on `&CommandRow::id`. `shortcutText` and `labelWithShortcut` format a row's first chord for
 * menus and tooltips.
 */
#include "editor/canvas/commands/EditorCommands.h"

#include <algorithm>
#include <vector>

#include <QtCore/qnamespace.h>

#include "editor/canvas/clipboard/SystemClipboard.h"
#include "editor/model/DiagramKind.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/EnumTable.h"
#include "editor/model/MindMap.h"
#include "editor/model/MindMapActions.h"
#include "editor/model/SceneStore.h"

namespace plenk {

namespace {

// Copies land this far right of and below their originals.
constexpr double kDuplicateOffset = 16;

using Shift = KeyChord::Shift;
using Keys = std::array<KeyChord, 2>;

// Field order is key, typed, ctrl, shift. Shift defaults to `Any`, so Ctrl+S also matches with
// Shift held.
constexpr KeyChord ctrl(int key, Shift shift = Shift::Any) { return {key, 0, true, shift}; }
// Records the typed character as well, so the chord also matches whatever key types it.
constexpr KeyChord ctrlTyped(int key, char typed) { return {key, typed, true, Shift::Any}; }
// Ctrl is not required, so per `KeyChord` Ctrl and Alt do not matter for these keys.
constexpr KeyChord plain(int key) { return {key, 0, false, Shift::Any}; }

// ---- When a command has anything to work on ----

bool always(const CommandScope&) { return true; }

// Counts only selected ids that still resolve to an element, so ids that no longer name an element
// do not enable anything.
bool anySelected(const CommandScope& c) {
  const SceneState& s = c.state;
  return std::any_of(s.selectedIds.begin(), s.selectedIds.end(),
                     [&](const std::string& id) { return s.elements.find(id) != nullptr; });
}

bool canUndo(const CommandScope& c) { return !c.state.past.isEmpty(); }
bool canRedo(const CommandScope& c) { return !c.state.future.isEmpty(); }
bool anyElements(const CommandScope& c) { return !c.state.elements.empty(); }

// A non-empty store clipboard is enough on its own. Without a system clipboard pointer, only the
// store's clipboard counts.
bool canPaste(const CommandScope& c) {
  return !c.state.clipboard.empty() || (c.clipboard && c.clipboard->offersPaste());
}

// Counts resolved elements, not ids, so two ids of which one names nothing leave Group disabled.
bool twoSelected(const CommandScope& c) { return c.state.selectedElements().size() >= 2; }

bool anyGrouped(const CommandScope& c) {
  const std::vector<Element> selected = c.state.selectedElements();
  return std::any_of(selected.begin(), selected.end(), [](const Element& e) { return !e.groupId().empty(); });
}

// A single element that fails `isCombinable` disables all four combine rows at once.
bool canCombine(const CommandScope& c) {
  const std::vector<Element> selected = c.state.selectedElements();
  return selected.size() >= 2 && std::all_of(selected.begin(), selected.end(), isCombinable);
}

// The one selected element when it is a mind node of a mind map.
const Element* singleSelectedMindNode(const SceneState& state) {
  if (state.diagramKind() != DiagramKind::Mindmap) return nullptr;
  const std::vector<Element> selected = state.selectedElements();
  if (selected.size() != 1 || selected.front().elementType() != ElementType::MindNode) return nullptr;
  // Returns a pointer into `state.elements`, not into the local vector, which is destroyed on
  // return.
  return state.elements.find(selected.front().id());
}

bool oneMindNode(const CommandScope& c) { return singleSelectedMindNode(c.state) != nullptr; }

// ---- What a command does ----

using Hooks = CommandHooks;
using Call = CommandCall;
using Row = CommandRow;

// Save is always enabled, but it does nothing when no save hook was given.
void save(const Hooks& h, const Call&, const Row&) {
  if (h.save) h.save();
}
void undo(const Hooks& h, const Call&, const Row&) { h.store.undo(); }
void redo(const Hooks& h, const Call&, const Row&) { h.store.redo(); }

// Collects every element id in list order and selects them in a single store call.
void selectAll(const Hooks& h, const Call&, const Row&) {
  const SceneState& state = h.store.state();
  std::vector<std::string> ids;
  ids.reserve(state.elements.size());
  for (const Element& e : state.elements) ids.emplace_back(e.id());
  h.store.select(std::move(ids));
}

void duplicate(const Hooks& h, const Call&, const Row&) { duplicateSelection(h.store); }
void copy(const Hooks& h, const Call&, const Row&) { h.store.copySelection(); }

// Without a system clipboard nothing happens. The selection is passed as an `ElementList` in list
// order.
void copyPicture(const Hooks& h, PictureFormat format) {
  if (h.clipboard) h.clipboard->copyPicture(format, ElementList(h.store.state().selectedElements()));
}
void copyPng(const Hooks& h, const Call&, const Row&) { copyPicture(h, PictureFormat::png); }
void copySvg(const Hooks& h, const Call&, const Row&) { copyPicture(h, PictureFormat::svg); }

// With a system clipboard, it decides what to paste. Otherwise the store's own clipboard is pasted
// at `call.at`.
void paste(const Hooks& h, const Call& call, const Row&) {
  if (h.clipboard) return h.clipboard->paste(call.at);
  h.store.paste(call.at);
}

// Deletes the selection; with `subtree`, every selected mind node takes all
// below it, stored with `select` first so the deletion is one history step.
void deleteSelection(SceneStore& store, bool subtree) {
  const SceneState& state = store.state();
  if (subtree) {
    // Starts from the current selection, so selected elements that are not mind nodes still go.
    // Each descendant is appended once; when both a node and its child are selected, the child's
    // subtree is not added twice.
    std::vector<std::string> ids = state.selectedIds;
    for (const Element& e : state.selectedElements()) {
      if (e.elementType() != ElementType::MindNode) continue;
      for (std::string& below : mindDescendants(state.elements, e.id())) {
        if (std::find(ids.begin(), ids.end(), below) == ids.end()) ids.push_back(std::move(below));
      }
    }
    // `ids` only grows from `selectedIds`, so a size change means descendants were added. For
    // example, selection {A} where A has children B and C gives {A, B, C}; 3 ≠ 1, so the selection
    // is widened before deleting.
    if (ids.size() != state.selectedIds.size()) store.select(std::move(ids));
  }
  store.deleteSelected();
}

void deleteRun(const Hooks& h, const Call& call, const Row& row) {
  // The subtree is taken only when all three hold: the row carries `kKeyTakesSubtree`, the call
  // came from a key, and the diagram kind allows it. A menu or button Delete removes exactly the
  // selection.
  const bool subtree = row.has(kKeyTakesSubtree) && call.source == CommandSource::Key &&
                       kindRow(h.store.state().diagramKind()).deleteTakesSubtree;
  deleteSelection(h.store, subtree);
}

// Passes its own row on to `deleteRun`. The Cut row has no `kKeyTakesSubtree`, so the subtree rule
// never applies here.
void cut(const Hooks& h, const Call& call, const Row& row) {
  h.store.copySelection();
  deleteRun(h, call, row);
}

void group(const Hooks& h, const Call&, const Row&) { h.store.group(); }
void ungroup(const Hooks& h, const Call&, const Row&) { h.store.ungroup(); }
// The operation comes from the row, where `combineRow` stored it.
void combine(const Hooks& h, const Call&, const Row& row) { h.store.combineSelection(row.combine); }

void exportPng(const Hooks& h, const Call&, const Row&) {
  if (h.exportSelection) h.exportSelection(ElementList(h.store.state().selectedElements()));
}

void bringToFront(const Hooks& h, const Call&, const Row&) { h.store.bringToFront(); }
// Send to back maps onto the store's `bringToBack`.
void sendToBack(const Hooks& h, const Call&, const Row&) { h.store.bringToBack(); }

void addBranch(const Hooks& h, const Call&, const Row& row) {
  // One function serves both branch rows; `row.id` picks child or sibling.
  const Element* node = singleSelectedMindNode(h.store.state());
  if (!node) return;
  // The id is copied into its own string before the store changes, so the calls below do not rely
  // on the storage `node` points into.
  const std::string id(node->id());
  if (row.id == CommandId::AddChildBranch) return addChildBranch(h.store, id);
  addSiblingBranch(h.store, id);
}

// The Escape row has `kKeyPassesOn`, so after this reset the key still does its ordinary work.
void escape(const Hooks& h, const Call&, const Row&) {
  h.store.clearSelection();
  h.store.setEditingId(std::nullopt);
  h.store.setTool(Tool::Select);
}

void chooseTool(const Hooks& h, const Call& call, const Row&) { h.store.setTool(call.tool); }

// A combine row gets no keys, uses `canCombine` and `combine`, and keeps its operation in
// `row.combine`. The table takes entries 0 to 3 of `kCombineOperations` for Union, Intersect,
// Subtract and Exclude.
constexpr CommandRow combineRow(CommandId id, const CombineOperationInfo& info) {
  CommandRow row{id, info.label, info.tooltip, {}, canCombine, combine};
  row.combine = info.operation;
  return row;
}

using C = CommandId;

// clang-format off
constexpr std::array<CommandRow, kCommandCount> kCommands = enumTable<kCommandCount>({
    // id              label             tooltip  keys                                                          enabled       run           key rules
    {C::Save,          "Save",           {},  Keys{ctrl(Qt::Key_S)},                                           always,       save,         kKeyWhileTyping},
    {C::Undo,          "Undo",           {},  Keys{ctrl(Qt::Key_Z, Shift::NotHeld)},                           canUndo,      undo},
    {C::Redo,          "Redo",           {},  Keys{ctrl(Qt::Key_Z, Shift::Held), ctrl(Qt::Key_Y)},             canRedo,      redo},
    {C::SelectAll,     "Select all",     {},  Keys{ctrl(Qt::Key_A)},                                           anyElements,  selectAll},
    {C::Duplicate,     "Duplicate",      {},  Keys{ctrl(Qt::Key_D)},                                           anySelected,  duplicate},
    {C::Copy,          "Copy",           {},  Keys{ctrl(Qt::Key_C)},                                           anySelected,  copy},
    {C::CopyPng,       "Copy as PNG",    {},  {},                                                              anySelected,  copyPng},
    {C::CopySvg,       "Copy as SVG",    {},  {},                                                              anySelected,  copySvg},
    // Cut deletes exactly the selection, in every kind.
    {C::Cut,           "Cut",            {},  Keys{ctrl(Qt::Key_X)},                                           anySelected,  cut},
    {C::Paste,         "Paste",          {},  Keys{ctrl(Qt::Key_V)},                                           canPaste,     paste},
    // The Delete key takes a mind node's subtree; the menu entry and the button do not.
    {C::Delete,        "Delete",         {},  Keys{plain(Qt::Key_Delete), plain(Qt::Key_Backspace)},           anySelected,  deleteRun,    kKeyTakesSubtree},
    {C::Group,         "Group",          {},  Keys{ctrl(Qt::Key_G, Shift::NotHeld)},                           twoSelected,  group},
    {C::Ungroup,       "Ungroup",        {},  Keys{ctrl(Qt::Key_G, Shift::Held)},                              anyGrouped,   ungroup},
    combineRow(C::Union, kCombineOperations[0]),
    combineRow(C::Intersect, kCombineOperations[1]),
    combineRow(C::Subtract, kCombineOperations[2]),
    combineRow(C::Exclude, kCombineOperations[3]),
    {C::ExportPng,     "Export to PNG",  {},  {},                                                              anySelected,  exportPng},
    {C::BringToFront,  "Bring to front", {},  Keys{ctrlTyped(Qt::Key_BracketRight, ']')},                      anySelected,  bringToFront},
    {C::SendToBack,    "Send to back",   {},  Keys{ctrlTyped(Qt::Key_BracketLeft, '[')},                       anySelected,  sendToBack},
    // Tab and Enter pass on unless exactly one mind node is selected.
    {C::AddChildBranch,   "Add child branch",   {}, Keys{plain(Qt::Key_Tab)},                                  oneMindNode,  addBranch,    kKeyNeedsEnabled},
    {C::AddSiblingBranch, "Add sibling branch", {}, Keys{plain(Qt::Key_Return), plain(Qt::Key_Enter)},         oneMindNode,  addBranch,    kKeyNeedsEnabled},
    {C::Escape,        {},               {},  Keys{plain(Qt::Key_Escape)},                                     always,       escape,       kKeyPassesOn},
    // The tool letters come from the kind's palette.
    {C::ChooseTool,    {},               {},  {},                                                              always,       chooseTool,   kKeyPassesOn},
}, &CommandRow::id);
// clang-format on

std::string keyName(const KeyChord& chord) {
  // A typed character wins, so the bracket rows show "]" and "[". `Qt::Key_A` to `Qt::Key_Z` equal
  // the uppercase letter codes, so `Key_G` shows as "G". Any other key gives an empty name.
  if (chord.typed) return std::string(1, chord.typed);
  if (chord.key >= Qt::Key_A && chord.key <= Qt::Key_Z) return std::string(1, static_cast<char>(chord.key));
  switch (chord.key) {
    case Qt::Key_Delete:
      return "Del";
    case Qt::Key_Backspace:
      return "Backspace";
    case Qt::Key_Tab:
      return "Tab";
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return "Enter";
    case Qt::Key_Escape:
      return "Esc";
    default:
      return {};
  }
}

}  // namespace

// An out-of-range id falls back to the last row (`ChooseTool`, index 23 of 24) instead of reading
// past the array.
const CommandRow& commandRow(CommandId id) noexcept {
  const auto i = static_cast<std::size_t>(id);
  return kCommands[i < kCommandCount ? i : kCommandCount - 1];
}

bool commandEnabled(CommandId id, const CommandScope& scope) { return commandRow(id).enabled(scope); }

// Builds the scope from the hooks, so callers that hold hooks get the same answer as the menu.
bool commandEnabled(CommandId id, const CommandHooks& hooks) {
  return commandEnabled(id, CommandScope{hooks.store.state(), hooks.clipboard});
}

// Runs without consulting `enabled`; callers that need the check make it first.
void runCommand(CommandId id, const CommandHooks& hooks, const CommandCall& call) {
  const CommandRow& row = commandRow(id);
  row.run(hooks, call, row);
}

std::string shortcutText(CommandId id) {
  // Only the first chord is shown. Redo gives "Ctrl+Shift+Z", never "Ctrl+Y". `Shift::NotHeld`
  // adds nothing, so Undo gives "Ctrl+Z". A zero key means the row has no keys.
  const KeyChord& chord = commandRow(id).keys.front();
  if (!chord.key) return {};
  std::string text;
  if (chord.ctrl) text += "Ctrl+";
  if (chord.shift == Shift::Held) text += "Shift+";
  return text + keyName(chord);
}

std::string labelWithShortcut(CommandId id) {
  // For example, Undo gives "Undo (Ctrl+Z)", while Copy as PNG has no keys and stays "Copy as
  // PNG".
  std::string text(commandRow(id).label);
  const std::string keys = shortcutText(id);
  if (!keys.empty()) text += " (" + keys + ")";
  return text;
}

void duplicateSelection(SceneStore& store) {
  // Works on resolved elements, so ids that name nothing produce no clones.
  const std::vector<Element> selected = store.state().selectedElements();
  if (selected.empty()) return;
  store.addElements(cloneElements(selected, kDuplicateOffset, kDuplicateOffset));
}

}  // namespace plenk
