/*
 * Holds the editor's scene state as one immutable shared snapshot and changes it only by taking
 * next(), editing that copy and handing it to replace, which installs it and queues the
 * before/after pair for every active listener. Delivery is queued, so a change made from inside a
 * listener reaches all listeners after the current pair, in order. Delete, paste, reorder, group,
 * combine and addElements call recordStep before swapping the element list, pushing the old list
 * onto a capped past and clearing the future. Snapshots holds those lists in a shared const vector
 * that each operation copies into a new one.
 */
#include "editor/model/SceneStore.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "editor/model/ElementFactory.h"
#include "editor/model/Geometry.h"

namespace plenk {

// ---- Snapshots ----

const std::shared_ptr<const std::vector<ElementList>>& Snapshots::none() {
  static const auto list = std::make_shared<const std::vector<ElementList>>();
  return list;
}

// Keeps the newest limit - 1 lists and appends `list`, so the result holds at most limit entries:
// with 5 lists and limit 3, the two newest stay and `list` becomes the third.
Snapshots Snapshots::pushedBack(const ElementList& list, std::size_t limit) const {
  // Without this, limit - 1 would wrap around to the largest size_t and keep every list.
  if (limit == 0) return {};
  const std::vector<ElementList>& old = *items_;
  const std::size_t keep = std::min(old.size(), limit - 1);
  std::vector<ElementList> out;
  out.reserve(keep + 1);
  out.insert(out.end(), old.end() - static_cast<std::ptrdiff_t>(keep), old.end());
  out.push_back(list);
  return Snapshots(std::move(out));
}

// The mirror of pushedBack, used for the future list: `list` goes first, and when over the limit
// the lists at the back end are dropped.
Snapshots Snapshots::pushedFront(const ElementList& list, std::size_t limit) const {
  if (limit == 0) return {};
  const std::vector<ElementList>& old = *items_;
  const std::size_t keep = std::min(old.size(), limit - 1);
  std::vector<ElementList> out;
  out.reserve(keep + 1);
  out.push_back(list);
  out.insert(out.end(), old.begin(), old.begin() + static_cast<std::ptrdiff_t>(keep));
  return Snapshots(std::move(out));
}

Snapshots Snapshots::withoutBack() const {
  // One entry or none leaves an empty history; this also keeps the iterator arithmetic below off
  // an empty vector.
  if (items_->size() <= 1) return {};
  return Snapshots(std::vector<ElementList>(items_->begin(), items_->end() - 1));
}

Snapshots Snapshots::withoutFront() const {
  if (items_->size() <= 1) return {};
  return Snapshots(std::vector<ElementList>(items_->begin() + 1, items_->end()));
}

// ---- SceneState ----

namespace {

// The selected ids as a set, for matching a whole list against them.
class Selection {
 public:
  // ids_ holds views into the strings of `ids`, so that vector must stay alive and unchanged while
  // the Selection is used; each use here finishes matching before selectedIds is changed.
  // Duplicate ids collapse into one.
  explicit Selection(const std::vector<std::string>& ids) : ids_(ids.begin(), ids.end()) {}
  bool contains(const Element& e) const { return ids_.contains(e.id()); }

 private:
  std::unordered_set<std::string_view> ids_;
};

std::vector<Element> concat(const ElementList& list, const std::vector<Element>& more) {
  std::vector<Element> out;
  out.reserve(list.size() + more.size());
  out.insert(out.end(), list.begin(), list.end());
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

std::vector<std::string> idsOf(const std::vector<Element>& elements) {
  std::vector<std::string> ids;
  ids.reserve(elements.size());
  for (const Element& e : elements) ids.emplace_back(e.id());
  return ids;
}

// The list with every selected element passed through change; the others
// keep their records.
template <typename Change>
std::vector<Element> changeSelected(const SceneState& s, Change change) {
  const Selection selection(s.selectedIds);
  std::vector<Element> out;
  out.reserve(s.elements.size());
  for (const Element& e : s.elements) out.push_back(selection.contains(e) ? change(e) : e);
  return out;
}

// An element counts as grouped only when GroupId holds a string; ungroup writes a null Json, which
// this then reads as no group.
bool hasGroup(const Element& e) { return e.get(Field::GroupId).isString(); }

}  // namespace

// A linear search over selectedIds; code that matches a whole list against the selection builds a
// Selection instead.
bool SceneState::isSelected(std::string_view id) const noexcept {
  return std::find(selectedIds.begin(), selectedIds.end(), id) != selectedIds.end();
}

// Returned in list order, not selection order; ids with no element in the list yield nothing.
std::vector<Element> SceneState::selectedElements() const {
  const Selection selection(selectedIds);
  std::vector<Element> out;
  for (const Element& e : elements) {
    if (selection.contains(e)) out.push_back(e);
  }
  return out;
}

// ---- SceneStore ----

struct SceneStore::Entry {
  // active is cleared by unsubscribe, so a delivery round iterating its own copy of the entries
  // skips a listener removed during that round.
  int id;
  Listener listener;
  bool active = true;
};

SceneStore::SceneStore() : state_(std::make_shared<const SceneState>()) {}

// Ids come from a counter, so each is unique within the store. The Subscription reaches the store
// through a weak pointer to self_, so ending it after self_ has gone does nothing.
Subscription SceneStore::subscribe(Listener listener) {
  const int id = nextId_++;
  subscriptions_.push_back(std::make_shared<Entry>(Entry{id, std::move(listener)}));
  return Subscription([store = std::weak_ptr<SceneStore*>(self_), id] {
    if (const auto self = store.lock()) (*self)->unsubscribe(id);
  });
}

void SceneStore::unsubscribe(int id) {
  auto it = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                         [id](const auto& s) { return s->id == id; });
  if (it == subscriptions_.end()) return;
  (*it)->active = false;  // a delivery round in progress skips it from now on
  subscriptions_.erase(it);
}

// state_ already holds the new state when listeners run; the queued pair keeps the old state alive
// until it is delivered.
void SceneStore::replace(SceneState next) {
  StatePtr before = std::exchange(state_, std::make_shared<const SceneState>(std::move(next)));
  pending_.emplace_back(std::move(before), state_);
  deliver();
}

void SceneStore::deliver() {
  if (delivering_) return;  // the round in progress delivers it next, in order
  delivering_ = true;
  // Done resets the flag and drops undelivered pairs even when a listener throws, so the next
  // replace can start a round again.
  struct Done {
    SceneStore& store;
    ~Done() {
      store.delivering_ = false;
      store.pending_.clear();  // only non-empty when a listener threw
    }
  } done{*this};
  while (!pending_.empty()) {
    // Pairs come out in the order replace queued them; a replace made by a listener appends here
    // and is delivered by this same loop.
    const auto [before, after] = std::move(pending_.front());
    pending_.pop_front();
    // Listeners added during this round hear from the next change on.
    const auto round = subscriptions_;
    // Iterating a copy of the shared entries lets listeners subscribe or unsubscribe mid-round
    // without disturbing this loop.
    for (const auto& sub : round) {
      if (sub->active) sub->listener(*before, *after);
    }
  }
}

// Must run before s.elements changes, so past receives the list as it stood before the edit; any
// new step also drops the redo future.
void SceneStore::recordStep(SceneState& s) {
  s.past = s.past.pushedBack(s.elements, kHistoryLimit);
  s.future = Snapshots();
}

// Switching tools also ends any text editing.
void SceneStore::setTool(Tool tool) {
  SceneState s = next();
  s.tool = tool;
  s.editingId.reset();
  replace(std::move(s));
}

// Also returns to the Select tool and marks the scene dirty; history is left untouched.
void SceneStore::setErNotation(std::string notation) {
  SceneState s = next();
  s.erNotation = Json(std::move(notation));
  s.tool = Tool::Select;
  s.dirty = true;
  replace(std::move(s));
}

void SceneStore::setCamera(const Camera& camera) {
  SceneState s = next();
  s.camera = camera;
  replace(std::move(s));
}

void SceneStore::setViewport(double w, double h) {
  SceneState s = next();
  s.viewport = {w, h};
  replace(std::move(s));
}

// The patch always merges into the default style; selected elements get it too only when asked and
// something is selected, and only then is the scene marked dirty. No history step is recorded.
void SceneStore::setStyle(const Json& patch, bool applyToSelection) {
  SceneState s = next();
  s.style = s.style.merged(patch);
  if (applyToSelection && !s.selectedIds.empty()) {
    s.elements = changeSelected(s, [&](const Element& e) { return e.merged(patch); });
    s.dirty = true;
  }
  replace(std::move(s));
}

// Records the current list as an undo step without changing anything else; setElements, addElement
// and updateElement record none of their own.
void SceneStore::commit() {
  SceneState s = next();
  recordStep(s);
  replace(std::move(s));
}

void SceneStore::setElements(ElementList elements) {
  SceneState s = next();
  s.elements = std::move(elements);
  s.dirty = true;
  replace(std::move(s));
}

void SceneStore::addElement(const Element& element) {
  SceneState s = next();
  s.elements = concat(s.elements, {element});
  s.dirty = true;
  replace(std::move(s));
}

void SceneStore::addElements(const std::vector<Element>& elements) {
  SceneState s = next();
  recordStep(s);
  s.elements = concat(s.elements, elements);
  s.selectedIds = idsOf(elements);
  s.dirty = true;
  replace(std::move(s));
}

// Only the first element with this id is patched, and the whole item vector is copied for that one
// change.
void SceneStore::updateElement(std::string_view id, const Json& patch) {
  SceneState s = next();
  const std::vector<Element>& items = s.elements.items();
  auto it = std::find_if(items.begin(), items.end(), [id](const Element& e) { return e.id() == id; });
  if (it != items.end()) {
    std::vector<Element> out = items;
    out[static_cast<std::size_t>(it - items.begin())] = it->merged(patch);
    s.elements = std::move(out);
  }
  s.dirty = true;
  replace(std::move(s));
}

void SceneStore::deleteSelected() {
  // Checked before next(), so an empty selection makes no new state and notifies nobody; the later
  // early returns work the same way.
  if (state_->selectedIds.empty()) return;
  SceneState s = next();
  const Selection selection(s.selectedIds);
  std::vector<Element> kept;
  kept.reserve(s.elements.size());
  for (const Element& e : s.elements) {
    if (!selection.contains(e)) kept.push_back(e);
  }
  // At this point s.elements is still the full list, so past keeps the deleted elements.
  recordStep(s);
  s.elements = std::move(kept);
  s.selectedIds.clear();
  s.dirty = true;
  replace(std::move(s));
}

void SceneStore::copySelection() {
  SceneState s = next();
  s.clipboard = s.selectedElements();
  replace(std::move(s));
}

void SceneStore::paste(std::optional<Point> at) { pasteElements(state_->clipboard, at); }

void SceneStore::pasteElements(const ElementList& elements, std::optional<Point> at) {
  if (elements.empty()) return;
  SceneState s = next();
  // Without a target the copies move by kPasteOffset on both axes; with one, the offset moves the
  // centre of the pasted elements' bounds onto it: bounds at x 10, y 20, 40 wide and 60 high have
  // centre (30, 50), so a target of (100, 100) gives offset (70, 50). If sceneBounds gives none,
  // the default offset stays.
  Point offset{kPasteOffset, kPasteOffset};
  if (at) {
    if (const std::optional<Rect> box = sceneBounds(elements)) {
      offset = *at - Point{box->x + box->width / 2, box->y + box->height / 2};
    }
  }
  std::vector<Element> copies = cloneElements(elements.items(), offset.x, offset.y);
  recordStep(s);
  // The copies replace the selection entirely.
  s.selectedIds = idsOf(copies);
  s.elements = concat(s.elements, copies);
  s.dirty = true;
  replace(std::move(s));
}

void SceneStore::bringToFront() {
  if (state_->selectedIds.empty()) return;
  SceneState s = next();
  std::vector<Element> order = s.elements.items();
  const Selection selection(s.selectedIds);
  // stable_partition moves elements for which the predicate holds ahead of the rest and keeps the
  // order within each group: the unselected come first, so the selected end up last, still in
  // their relative order.
  std::stable_partition(order.begin(), order.end(), [&](const Element& e) { return !selection.contains(e); });
  recordStep(s);
  s.elements = std::move(order);
  s.dirty = true;
  replace(std::move(s));
}

void SceneStore::bringToBack() {
  if (state_->selectedIds.empty()) return;
  SceneState s = next();
  std::vector<Element> order = s.elements.items();
  const Selection selection(s.selectedIds);
  // The reverse partition: selected elements move to the start of the list, keeping their relative
  // order.
  std::stable_partition(order.begin(), order.end(), [&](const Element& e) { return selection.contains(e); });
  recordStep(s);
  s.elements = std::move(order);
  s.dirty = true;
  replace(std::move(s));
}

void SceneStore::group() {
  // Counts elements actually found in the list, not selected ids, so at least two existing
  // elements are needed.
  if (state_->selectedElements().size() < 2) return;
  SceneState s = next();
  const Json groupId(newId());
  // Every selected element gets the same fresh id, replacing any group it already had.
  std::vector<Element> grouped = changeSelected(s, [&](const Element& e) { return e.with(Field::GroupId, groupId); });
  recordStep(s);
  s.elements = std::move(grouped);
  s.dirty = true;
  replace(std::move(s));
}

void SceneStore::ungroup() {
  const std::vector<Element> selected = state_->selectedElements();
  // Nothing happens unless some selected element has a group; only those that do are rewritten,
  // with a null GroupId.
  if (std::none_of(selected.begin(), selected.end(), hasGroup)) return;
  SceneState s = next();
  std::vector<Element> ungrouped =
      changeSelected(s, [](const Element& e) { return hasGroup(e) ? e.with(Field::GroupId, Json()) : e; });
  recordStep(s);
  s.elements = std::move(ungrouped);
  s.dirty = true;
  replace(std::move(s));
}

void SceneStore::combineSelection(CombineOperation operation) {
  const std::vector<Element> operands = state_->selectedElements();
  if (operands.size() < 2) return;
  // When combineElements gives no result, the scene and history stay as they are.
  std::optional<Element> result = combineElements(operands, operation);
  if (!result) return;

  SceneState s = next();
  const Selection selection(s.selectedIds);
  // The result goes where the top-most operand stood: above every unselected
  // element that was below it.
  std::vector<Element> rest;
  rest.reserve(s.elements.size());
  // below ends as the count of unselected elements ahead of the last selected one: for [A, S1, B,
  // S2, C] with S1 and S2 selected, rest is [A, B, C] and below is 2, giving [A, B, result, C].
  std::size_t below = 0;
  for (const Element& e : s.elements) {
    if (selection.contains(e)) {
      below = rest.size();
    } else {
      rest.push_back(e);
    }
  }
  rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(below), *result);
  recordStep(s);
  s.elements = std::move(rest);
  // The result alone is selected; the operands are no longer in the list.
  s.selectedIds = {std::string(result->id())};
  s.dirty = true;
  replace(std::move(s));
}

// Ids are taken as given, with no check that they exist in the list.
void SceneStore::select(std::vector<std::string> ids) {
  SceneState s = next();
  s.selectedIds = std::move(ids);
  replace(std::move(s));
}

void SceneStore::clearSelection() { select({}); }

void SceneStore::setEditingId(std::optional<std::string> id) {
  SceneState s = next();
  s.editingId = std::move(id);
  replace(std::move(s));
}

// The current list goes to the front of future before past's last list replaces it, and the
// selection is cleared.
void SceneStore::undo() {
  if (state_->past.isEmpty()) return;
  SceneState s = next();
  s.future = s.future.pushedFront(s.elements, kHistoryLimit);
  s.elements = s.past.back();
  s.past = s.past.withoutBack();
  s.selectedIds.clear();
  s.dirty = true;
  replace(std::move(s));
}

// The mirror of undo: the current list goes to the back of past, capped at kHistoryLimit, and
// future's first list becomes current.
void SceneStore::redo() {
  if (state_->future.isEmpty()) return;
  SceneState s = next();
  s.past = s.past.pushedBack(s.elements, kHistoryLimit);
  s.elements = s.future.front();
  s.future = s.future.withoutFront();
  s.selectedIds.clear();
  s.dirty = true;
  replace(std::move(s));
}

void SceneStore::loadDocument(const Document& document) { load(document, false); }

void SceneStore::loadUnsavedDocument(const Document& document) { load(document, true); }

// A load starts with empty history and selection; a null ER notation falls back to kCrowsFootText,
// fitNonce is incremented and the camera is left as it was. dirty is false for loadDocument and
// true for loadUnsavedDocument.
void SceneStore::load(const Document& document, bool dirty) {
  SceneState s = next();
  s.elements = document.elements;
  s.diagramType = document.diagramType;
  s.viewBackgroundColor = document.viewBackgroundColor;
  s.erNotation = document.erNotation.isNull() ? Json(kCrowsFootText) : document.erNotation;
  s.selectedIds.clear();
  s.editingId.reset();
  s.past = Snapshots();
  s.future = Snapshots();
  s.dirty = dirty;
  s.tool = Tool::Select;
  s.fitNonce += 1;
  replace(std::move(s));
}

// Unlike load, this resets the camera and leaves fitNonce alone; the blank document's ER notation
// is taken as it is.
void SceneStore::resetScene(std::string_view kind) {
  const Document blank = defaultDocument(kind);
  SceneState s = next();
  s.elements = blank.elements;
  s.diagramType = blank.diagramType;
  s.erNotation = blank.erNotation;
  s.viewBackgroundColor = blank.viewBackgroundColor;
  s.camera = Camera();
  s.selectedIds.clear();
  s.editingId.reset();
  s.past = Snapshots();
  s.future = Snapshots();
  s.dirty = false;
  s.tool = Tool::Select;
  replace(std::move(s));
}

void SceneStore::markSaved() {
  SceneState s = next();
  s.dirty = false;
  replace(std::move(s));
}

// Changes nothing but fitNonce, so each call yields a state that differs from the last even when
// nothing else did.
void SceneStore::requestFit() {
  SceneState s = next();
  s.fitNonce += 1;
  replace(std::move(s));
}

}  // namespace plenk
