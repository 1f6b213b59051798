#pragma once
// The open diagram's state and every action that edits it, with snapshot undo
// and redo. Each action computes a new SceneState from the current one,
// replaces it in one step and then tells the subscribers synchronously, so a
// subscriber always sees a whole state, never a half-applied action.
//
// History entries are element lists. Lists and records are immutable and
// shared, so a snapshot costs one list of pointers and no element is copied.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/Camera.h"
#include "editor/model/Combine.h"
#include "editor/model/Document.h"
#include "editor/model/ElementList.h"
#include "editor/model/Point.h"
#include "editor/model/Style.h"
#include "editor/model/Tool.h"
#include "platform/base/Subscription.h"
#include "platform/json/Json.h"

namespace plenk {

// Undo and redo each keep at most this many snapshots.
inline constexpr std::size_t kHistoryLimit = 200;
// Paste without a target point lands this far right of and below the source.
inline constexpr double kPasteOffset = 24;

// An immutable sequence of element-list snapshots; copies share it.
class Snapshots {
 public:
  Snapshots() : items_(none()) {}

  const std::vector<ElementList>& items() const noexcept { return *items_; }
  std::size_t size() const noexcept { return items_->size(); }
  bool isEmpty() const noexcept { return items_->empty(); }
  const ElementList& operator[](std::size_t i) const noexcept { return (*items_)[i]; }
  const ElementList& front() const noexcept { return items_->front(); }
  const ElementList& back() const noexcept { return items_->back(); }

  // With list appended, keeping only the last `limit` entries.
  Snapshots pushedBack(const ElementList& list, std::size_t limit) const;
  // With list put first, keeping only the first `limit` entries.
  Snapshots pushedFront(const ElementList& list, std::size_t limit) const;
  Snapshots withoutBack() const;
  Snapshots withoutFront() const;

 private:
  explicit Snapshots(std::vector<ElementList> items)
      : items_(std::make_shared<const std::vector<ElementList>>(std::move(items))) {}
  static const std::shared_ptr<const std::vector<ElementList>>& none();
  std::shared_ptr<const std::vector<ElementList>> items_;
};

struct Viewport {
  double w = 0;
  double h = 0;
  friend bool operator==(const Viewport&, const Viewport&) = default;
};

struct SceneState {
  ElementList elements;
  Camera camera;
  Tool tool = Tool::Select;
  // May name ids that no longer exist: match it against `elements`.
  std::vector<std::string> selectedIds;
  std::optional<std::string> editingId;
  Style style;
  // The document-level values keep whatever the file held (normally text),
  // so they are written back unchanged.
  Json diagramType = Json(diagramKindText(DiagramKind::Freestyle));
  Json erNotation = Json(kCrowsFootText);
  Json viewBackgroundColor = Json("#ffffff");
  bool dirty = false;
  std::int64_t fitNonce = 0;
  Viewport viewport;
  Snapshots past;    // oldest first
  Snapshots future;  // next first
  ElementList clipboard;

  // The kind and notation the document's texts name.
  DiagramKind diagramKind() const noexcept { return diagramKindOf(diagramType.stringOr("")); }
  ErNotation notation() const noexcept { return erNotationOf(erNotation.stringOr("")); }
  bool isSelected(std::string_view id) const noexcept;
  // The selected elements that exist, in z-order.
  std::vector<Element> selectedElements() const;
};

class SceneStore {
 public:
  using Listener = std::function<void(const SceneState& before, const SceneState& after)>;

  SceneStore();
  SceneStore(const SceneStore&) = delete;
  SceneStore& operator=(const SceneStore&) = delete;

  const SceneState& state() const noexcept { return *state_; }

  // Listeners run after every change, in the order they subscribed. One that
  // changes the store from inside is told about that change after every
  // listener has seen the current one. Listening lasts as long as the
  // returned Subscription; ending it during a notification (its own or
  // another's) takes effect at once. A Subscription may outlive the store.
  Subscription subscribe(Listener listener);

  void setTool(Tool tool);
  void setErNotation(std::string notation);
  void setCamera(const Camera& camera);
  void setViewport(double w, double h);
  // Merges patch into the style, and into every selected element when
  // applyToSelection is set and something is selected.
  void setStyle(const Json& patch, bool applyToSelection = true);

  // Records an undo step: call it right before the first change of a gesture.
  void commit();
  void setElements(ElementList elements);
  void addElement(const Element& element);
  // Records a step, appends the elements and selects exactly them.
  void addElements(const std::vector<Element>& elements);
  void updateElement(std::string_view id, const Json& patch);
  void deleteSelected();

  void copySelection();
  // Copies of the clipboard with fresh identities, 24 units right of and below
  // their sources, or centred on `at` when given.
  void paste(std::optional<Point> at = std::nullopt);
  // The same with elements from elsewhere (another window's copy); the
  // clipboard is left as it is.
  void pasteElements(const ElementList& elements, std::optional<Point> at = std::nullopt);

  void bringToFront();
  void bringToBack();
  void group();
  void ungroup();
  // Replaces the selected shapes by their combination, placed where the
  // top-most of them stood among the others.
  void combineSelection(CombineOperation operation);

  void select(std::vector<std::string> ids);
  void clearSelection();
  void setEditingId(std::optional<std::string> id);

  void undo();
  void redo();

  void loadDocument(const Document& document);
  // The same for changes that were never saved (a draft brought back): the
  // scene is marked dirty at once, so the file is only written by a save.
  void loadUnsavedDocument(const Document& document);
  void resetScene(std::string_view kind = diagramKindText(DiagramKind::Freestyle));
  void markSaved();
  void requestFit();

 private:
  struct Entry;
  using StatePtr = std::shared_ptr<const SceneState>;

  SceneState next() const { return *state_; }
  void load(const Document& document, bool dirty);
  void replace(SceneState next);
  void deliver();
  static void recordStep(SceneState& s);
  void unsubscribe(int id);

  StatePtr state_;
  std::vector<std::shared_ptr<Entry>> subscriptions_;
  // Lives as long as the store: subscriptions check it before they cancel.
  std::shared_ptr<SceneStore*> self_ = std::make_shared<SceneStore*>(this);
  std::deque<std::pair<StatePtr, StatePtr>> pending_;
  bool delivering_ = false;
  int nextId_ = 1;
};

}  // namespace plenk
