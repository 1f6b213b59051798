/*
 * Turns pointer, wheel and key input on the canvas into changes to the shared SceneStore, and
 * builds the PaintRequest the painter draws from. A press picks a PointerMode from the tool, the
 * button and the space key. Each move then acts by that mode, and release or cancel runs
 * finishGesture, which sets the mode back to Idle and finishes or drops the gesture's state. Every
 * store change comes back through the subscription to storeChanged, which repaints. Hit testing,
 * the selection frame and the findings are cached and rebuilt only when the element list or their
 * other inputs change.
 */
#include "editor/canvas/CanvasController.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "editor/canvas/CanvasPicture.h"
#include "editor/canvas/text/TextEditRules.h"
#include "editor/canvas/tools/ToolTable.h"
#include "editor/kinds/Findings.h"
#include "editor/model/Binding.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/ElementTraits.h"
#include "editor/model/MindMap.h"
#include "editor/model/MindMapActions.h"
#include "editor/model/SceneIndex.h"
#include "editor/model/Selection.h"
#include "editor/model/TextMetrics.h"

namespace plenk {

namespace {

// A pen that reports no pressure draws at half strength.
double strokePressure(double pressure) noexcept {
  // The negated test also catches NaN. Values above 1 are clamped: 0 gives 0.5 and 1.3 gives 1.
  if (!(pressure > 0)) return 0.5;
  return std::min(pressure, 1.0);
}

Json pointJson(Point p) { return Json::array({p.x, p.y}); }

// With no target the binding is null, so a line end dropped on empty canvas stays unbound.
Json bindingTo(const Element* target) {
  if (!target) return nullptr;
  return Json::object({{"elementId", target->id()}});
}

// What a double-click on an element of each type does besides selecting it.
bool opensEditorOnDoubleClick(ElementType kind) noexcept { return takesTextEdit(kind); }

// The list with the record at `index` replaced; every other record shared.
ElementList replacedAt(const ElementList& elements, std::size_t index, const Element& record) {
  // Copies the whole record vector, so each call costs time in proportion to the list's length.
  std::vector<Element> out(elements.begin(), elements.end());
  out[index] = record;
  return ElementList(std::move(out));
}

// A linear search; when ids repeat, the first match wins.
std::optional<std::size_t> indexOfId(const ElementList& elements, std::string_view id) noexcept {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (elements[i].id() == id) return i;
  }
  return std::nullopt;
}

}  // namespace

CanvasController::CanvasController(SceneStore& store)
    : store_(store), self_(std::make_shared<CanvasController*>(this)) {
  // The callback captures only the shared self_ pointer, which the destructor sets to null. A
  // picture that finishes loading after the controller is gone therefore does nothing.
  imageLoaded_ = std::make_shared<const std::function<void()>>([self = self_] {
    if (*self) (*self)->repaint();
  });
  // Every store change, including the controller's own, comes back here and repaints.
  subscription_ = store_.subscribe([this](const SceneState& before, const SceneState& after) {
    storeChanged(before, after);
  });
  showToolCursor();
  // tryFit does nothing until a fit is pending and the viewport has a positive size, so a later
  // resize may be what performs the fit.
  tryFit();
}

CanvasController::~CanvasController() { *self_ = nullptr; }

// ---- Reading the scene ----

Point CanvasController::scenePoint(double sx, double sy) const { return screenToScene(state().camera, sx, sy); }

const HitIndex& CanvasController::hitIndex() const {
  // The index is rebuilt only when the element list it was made for has been replaced.
  if (!hits_.isFor(state().elements)) hits_ = HitIndex(state().elements);
  return hits_;
}

const Element* CanvasController::topmostAt(Point p) const {
  const HitIndex& index = hitIndex();
  // The tolerance is kPickTolerance screen pixels turned into scene units, so at zoom 2 it covers
  // half as much of the scene.
  const std::optional<std::size_t> i = index.topmost(p, kPickTolerance / state().camera.zoom);
  return i ? &index.elements()[*i] : nullptr;
}

const CanvasController::SelectionView& CanvasController::selection() const {
  const SceneState& s = state();
  // Rebuilt when the list is a different list or the selected ids differ. The frame comes from the
  // selected records and is empty when nothing is selected.
  if (!selection_ || !selection_->elements.sameAs(s.elements) || selection_->ids != s.selectedIds) {
    SelectionView view{s.elements, s.selectedIds, {}, std::nullopt};
    if (!view.ids.empty()) view.selected = s.selectedElements();
    view.frame = selectionFrame(view.selected);
    selection_ = std::move(view);
  }
  return *selection_;
}

const CanvasController::FindingsView& CanvasController::findings() const {
  const SceneState& s = state();
  // Rebuilt when the elements, the diagram type or the ER notation change, because the findings
  // depend on all three.
  if (!findings_ || !findings_->elements.sameAs(s.elements) || findings_->diagramType != s.diagramType ||
      findings_->erNotation != s.erNotation) {
    SceneFindings found = findingsFor(s);
    findings_ = FindingsView{s.elements, s.diagramType, s.erNotation, errorIdsOf(found.findings),
                             std::move(found.overrides)};
  }
  return *findings_;
}

PaintRequest CanvasController::paintRequest(double dpr) const {
  const SceneState& s = state();
  PaintRequest r;
  r.elements = s.elements;
  r.camera = s.camera;
  // A device pixel ratio that is zero, negative or NaN falls back to 1.
  r.dpr = dpr > 0 ? dpr : 1;
  r.width = s.viewport.w;
  r.height = s.viewport.h;
  // The scene's view background, or the request's own default when the scene has none.
  r.background = std::string(s.viewBackgroundColor.stringOr(r.background));
  r.selectedIds = s.selectedIds;
  r.editingId = s.editingId.value_or("");
  const FindingsView& found = findings();
  r.errorIds = found.errorIds;
  r.overrides = found.overrides;
  r.preview = preview_;
  r.marquee = marquee_;
  r.highlightId = highlightId_.value_or("");
  // Shared with the painter, so a picture that finishes loading later can trigger a repaint.
  r.onImageLoad = imageLoaded_;
  r.greekBelow = kCanvasGreekBelow;
  return r;
}

// ---- Repaint, cursor, fitting ----

void CanvasController::repaint() {
  if (onRepaint) onRepaint();
}

void CanvasController::setCursor(std::string_view cursor) {
  // Notifies only on a real change, so hovering over the same kind of spot fires no callback.
  if (cursor_ == cursor) return;
  cursor_ = std::string(cursor);
  if (onCursorChange) onCursorChange();
}

void CanvasController::showToolCursor() {
  switch (toolRow(state().tool).gesture) {
    case ToolGesture::Pan:
      return setCursor("grab");
    case ToolGesture::Select:
      return setCursor("default");
    default:
      return setCursor("crosshair");
  }
}

std::string_view CanvasController::hoverCursor(Point p) const {
  const double invZoom = 1 / state().camera.zoom;
  if (const std::optional<SelectionFrame>& frame = selection().frame) {
    // The rotation handle is tested before the resize handles, so rotation wins where both are in
    // reach; pressSelect keeps the same order.
    if (hitsRotationHandle(*frame, p, invZoom, kHandleRadius * invZoom)) return "grab";
    if (const auto dir = resizeHandleAt(*frame, p, kHandleRadius * invZoom)) return resizeCursor(*dir);
  }
  return topmostAt(p) ? "move" : "default";
}

void CanvasController::tryFit() {
  const SceneState& s = state();
  // A NaN viewport side also fails the "> 0" test and keeps the fit waiting.
  if (!fitPending_ || !(s.viewport.w > 0) || !(s.viewport.h > 0)) return;
  // Cleared before setCamera, whose store change comes back through storeChanged, so the fit runs
  // only once.
  fitPending_ = false;
  const double w = s.viewport.w, h = s.viewport.h;
  // Usually the first look at a document just opened: measured already where
  // it was read, or else its texts are still to be measured, which every
  // core shares.
  const std::shared_ptr<const SceneIndex> prepared = SceneIndex::prepared(s.elements);
  // Uses the bounds measured when the document was read, if that index has them; otherwise the
  // bounds are measured now over all cores.
  const std::optional<Rect> box = prepared && prepared->preparedSceneBounds() ? *prepared->preparedSceneBounds()
                                                                             : sceneBoundsOnAllCores(s.elements.items());
  // Content without extent on an axis, or with coordinates beyond any number,
  // has nothing to fit to: the scene origin goes to the middle instead.
  if (box && box->width > 0 && box->height > 0 && isFinite(toBounds(*box))) {
    store_.setCamera(fitCamera(*box, w, h, kDefaultFitMargin));
  } else {
    // For an 800 by 600 viewport the camera becomes (-400, -300) at zoom 1.
    store_.setCamera({-w / 2, -h / 2, 1});
  }
}

void CanvasController::storeChanged(const SceneState& before, const SceneState& after) {
  // The cursor follows a tool change only while idle, so a drag keeps its own cursor.
  if (after.tool != before.tool && mode_ == PointerMode::Idle) showToolCursor();
  // A new fitNonce asks for a fit; it runs now if the viewport allows, or on a later resize.
  if (after.fitNonce != before.fitNonce) {
    fitPending_ = true;
    tryFit();
  }
  repaint();
}

void CanvasController::resize(double w, double h) {
  // storeChanged fits only when fitNonce changes, so a fit that was waiting for a non-empty
  // viewport is retried here.
  store_.setViewport(w, h);
  tryFit();
}

// ---- Pointer-down ----

void CanvasController::pointerDown(const PointerInput& input) {
  // One gesture at a time: a second button pressed during a drag is ignored.
  if (mode_ != PointerMode::Idle || (input.button != 0 && input.button != 1)) return;
  const Point p = scenePoint(input.sx, input.sy);
  // Both press points are kept: panning uses the screen one, while the marquee and moving use the
  // scene one.
  origin_ = {input.sx, input.sy, p};
  lastScene_ = p;
  const ToolGesture gesture = toolRow(state().tool).gesture;
  // The middle button (button 1) or a held space key pans whatever the tool.
  if (gesture == ToolGesture::Pan || input.button == 1 || spaceHeld_) {
    panStart_ = state().camera;
    mode_ = PointerMode::Pan;
    return;
  }
  if (gesture == ToolGesture::Select) {
    pressSelect(input, p);
  } else {
    pressTool(input, p);
  }
}

void CanvasController::pressSelect(const PointerInput& input, Point p) {
  const SelectionView& sel = selection();
  // Handles of a single selected line are tried before the frame's handles and before element
  // hits.
  if (pressLineHandle(p)) return;
  if (sel.frame) {
    const double invZoom = 1 / state().camera.zoom;
    if (hitsRotationHandle(*sel.frame, p, invZoom, kHandleRadius * invZoom)) {
      // The gesture is built from the current selection before the commit.
      RotateGesture gesture = startRotate(*sel.frame, p, sel.selected);
      store_.commit();
      rotate_ = std::move(gesture);
      mode_ = PointerMode::Rotate;
      return;
    }
    if (const auto dir = resizeHandleAt(*sel.frame, p, kHandleRadius * invZoom)) {
      ResizeGesture gesture = startResize(*sel.frame, std::string(*dir), sel.selected);
      store_.commit();
      resize_ = std::move(gesture);
      mode_ = PointerMode::Resize;
      return;
    }
  }
  if (const Element* hit = topmostAt(p)) {
    pressElement(*hit, input.shift);
    return;
  }
  // A press on empty canvas starts a zero-size marquee at p.
  if (!input.shift && !state().selectedIds.empty()) store_.clearSelection();
  marquee_ = Bounds{p.x, p.y, p.x, p.y};
  mode_ = PointerMode::Marquee;
  repaint();
}

bool CanvasController::pressLineHandle(Point p) {
  const SelectionView& sel = selection();
  // Line handles exist only when exactly one connector is selected.
  if (sel.selected.size() != 1 || !isConnector(sel.selected.front().elementType())) return false;
  const Element line = sel.selected.front();
  const double radius = kHandleRadius / state().camera.zoom;
  // An existing point is dragged as it is. Otherwise, a segment's midpoint inserts a new point at
  // insertAt, and that new point is dragged.
  if (const std::optional<int> i = findLinePoint(line, p, radius)) {
    store_.commit();
    lineId_ = std::string(line.id());
    linePointIndex_ = *i;
    mode_ = PointerMode::LinePoint;
    return true;
  }
  if (const std::optional<SegmentMidpoint> mid = findSegmentMidpoint(line, p, radius)) {
    const Element inserted = insertLinePoint(line, mid->insertAt, mid->point);
    store_.commit();
    store_.updateElement(line.id(), Json::object({{"x", inserted.get(Field::X)},
                                                  {"y", inserted.get(Field::Y)},
                                                  {"points", inserted.get(Field::Points)}}));
    lineId_ = std::string(line.id());
    linePointIndex_ = mid->insertAt;
    mode_ = PointerMode::LinePoint;
    return true;
  }
  return false;
}

void CanvasController::pressElement(const Element& hit, bool shift) {
  const ElementList elements = state().elements;
  // The clicked element is widened to every member of its groups.
  const std::vector<std::string> group = expandToGroups(elements, {std::string(hit.id())});
  // With shift, the group's ids not yet selected are appended in order. Without shift, clicking an
  // already selected element keeps the whole selection, so that it can be dragged together.
  if (shift) {
    std::vector<std::string> ids = state().selectedIds;
    std::unordered_set<std::string> taken(ids.begin(), ids.end());
    for (const std::string& id : group) {
      if (taken.insert(id).second) ids.push_back(id);
    }
    if (ids != state().selectedIds) store_.select(std::move(ids));
  } else if (!state().isSelected(hit.id())) {
    store_.select(group);
  }
  // The commit happens even when the selection did not change.
  store_.commit();

  // A selected mind node takes its whole subtree along.
  const SelectionView& sel = selection();
  std::unordered_set<std::string, IdHash, std::equal_to<>> moving;
  for (const Element& e : sel.selected) {
    moving.emplace(e.id());
    // Types whose traits follow a parent also carry every mind-map descendant, whether or not it
    // is selected.
    if (traitsOf(e.elementType()).followsParent) {
      for (std::string& d : mindDescendants(elements, e.id())) moving.insert(std::move(d));
    }
  }
  moveStart_.clear();
  movingRecords_.clear();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    // Only records move. Several records may share an id, so each one's start is appended to that
    // id's list in list order.
    if (!e.isRecord() || !moving.contains(e.id())) continue;
    moveStart_[std::string(e.id())].push_back({e.x(), e.y()});
    // Each record's list position is remembered for dragSelection's fast path.
    movingRecords_.push_back({i, std::string(e.id()), {e.x(), e.y()}});
  }
  // The list length is kept so dragSelection can tell whether the remembered positions still hold.
  movingListSize_ = elements.size();
  movingIds_.clear();
  for (const auto& [id, starts] : moveStart_) movingIds_.push_back(id);
  // Reset so the first drag step routes every bound line.
  boundLines_.reset();
  mode_ = PointerMode::Move;
}

void CanvasController::pressTool(const PointerInput& input, Point p) {
  const SceneState& s = state();
  const ToolRow& tool = toolRow(s.tool);
  switch (tool.gesture) {
    case ToolGesture::PlaceText: {
      const std::string id = addTextAt(p);
      // The tool changes before editing starts, because changing the tool closes the text editor.
      store_.setTool(Tool::Select);
      store_.setEditingId(id);
      return;
    }
    case ToolGesture::CentralIdea:
      return pressMindCentral(p);
    case ToolGesture::Branch:
      return pressMindBranch(p);
    case ToolGesture::Stroke:
      // Stroke points are relative to the element's origin, so the press point is (0, 0).
      strokePoints_ = {pointJson({0, 0})};
      strokePressures_ = {Json(strokePressure(input.pressure))};
      preview_ = createElement(elementTypeName(tool.creates), p.x, p.y, s.style)
                     .with({{Field::Points, Json(strokePoints_)}, {Field::Pressures, Json(strokePressures_)}});
      mode_ = PointerMode::Draw;
      repaint();
      return;
    case ToolGesture::DragOut: {
      // The factory starts a line or arrow as two points on the press point.
      Element created = createElement(elementTypeName(tool.creates), p.x, p.y, s.style);
      // A tool may adjust the new element through prepare before it is shown.
      preview_ = tool.prepare ? tool.prepare(created) : std::move(created);
      mode_ = PointerMode::Create;
      repaint();
      return;
    }
    case ToolGesture::Select:
    case ToolGesture::Pan:
    case ToolGesture::InsertImage:
      // A picture is inserted from the palette, not by pressing on the canvas.
      return;
  }
}

std::string CanvasController::addTextAt(Point p) {
  const SceneState& s = state();
  Element text = createElement("text", p.x, p.y, s.style);
  // New text starts zero wide and one line tall: the font size times kLineHeightFactor, with
  // kTextDefaultFontSize when the element has no font size.
  text = text.with({{Field::Width, 0}, {Field::Height, text.number(Field::FontSize, kTextDefaultFontSize) * kLineHeightFactor}});
  store_.commit();
  std::string id(text.id());
  store_.addElement(text);
  store_.select({id});
  return id;
}

std::string CanvasController::addCentralIdeaAt(Point p) {
  const Element idea = createCentralIdea(p.x, p.y, state().style);
  std::string id(idea.id());
  store_.commit();
  store_.addElement(idea);
  store_.select({id});
  return id;
}

void CanvasController::pressMindCentral(Point p) {
  // If a central idea already exists, it is selected instead of making a second one.
  if (const Element* central = findCentralIdea(state().elements)) {
    store_.select({std::string(central->id())});
    store_.setTool(Tool::Select);
    return;
  }
  const std::string id = addCentralIdeaAt(p);
  store_.setTool(Tool::Select);
  store_.setEditingId(id);
}

void CanvasController::pressMindBranch(Point p) {
  std::optional<std::string> parent;
  // The parent is the mind node under the pointer, else the central idea; with neither, a new
  // central idea is made and opened for editing.
  if (const Element* hit = topmostAt(p); hit && hit->elementType() == ElementType::MindNode) {
    parent = std::string(hit->id());
  } else if (const Element* central = findCentralIdea(state().elements)) {
    parent = std::string(central->id());
  }
  // The tool changes first: changing it closes the text editor the new node opens.
  store_.setTool(Tool::Select);
  if (parent) {
    addChildBranch(store_, *parent);
  } else {
    store_.setEditingId(addCentralIdeaAt(p));
  }
}

// ---- Pointer-move ----

void CanvasController::pointerMove(const PointerInput& input) {
  const Point p = scenePoint(input.sx, input.sy);
  // lastScene_ follows the pointer only during a gesture, so pointerCancel can finish it there.
  if (mode_ != PointerMode::Idle) lastScene_ = p;
  switch (mode_) {
    case PointerMode::Idle:
      if (toolRow(state().tool).gesture == ToolGesture::Select) {
        setCursor(hoverCursor(p));
      } else {
        showToolCursor();
      }
      break;
    case PointerMode::Pan:
      // Uses the camera from the press and the total screen movement divided by that zoom.
      // Dragging 100 px right at zoom 2 moves camera.x 50 to the left.
      store_.setCamera({panStart_.x - (input.sx - origin_.sx) / panStart_.zoom,
                        panStart_.y - (input.sy - origin_.sy) / panStart_.zoom, panStart_.zoom});
      break;
    case PointerMode::Move:
      dragSelection(p);
      break;
    case PointerMode::Marquee:
      marquee_ = selectionBounds(origin_.scene, p);
      repaint();
      break;
    case PointerMode::Create:
      dragOutPreview(p);
      break;
    case PointerMode::Draw:
      extendStroke(p, input.pressure);
      break;
    case PointerMode::Rotate:
      // Rotation and resize are recomputed from the store's current elements and the gesture begun
      // at the press, then bound lines are rerouted.
      store_.setElements(rerouteBoundLines(
          rotateSelection(state().elements, *rotate_, rotationDelta(*rotate_, p, input.shift))));
      break;
    case PointerMode::Resize:
      store_.setElements(rerouteBoundLines(resizeSelection(state().elements, *resize_, p)));
      break;
    case PointerMode::LinePoint:
      dragLinePoint(p, false);
      break;
  }
}

void CanvasController::dragSelection(Point p) {
  // The offset is measured from the press point, not the last move, so each step places records at
  // start plus d, and small errors do not add up.
  const Point d = p - origin_.scene;
  const ElementList& elements = state().elements;
  std::vector<Element> out;
  // The list as the move began, each moving record in its place: only those
  // records are looked at.
  const bool inPlace = elements.size() == movingListSize_ &&
                       std::all_of(movingRecords_.begin(), movingRecords_.end(), [&](const MovingRecord& r) {
                         return elements[r.position].id() == r.id;
                       });
  if (inPlace) {
    out = elements.items();
    for (const MovingRecord& r : movingRecords_) {
      const Point at = r.start + d;
      out[r.position] = out[r.position].with({{Field::X, at.x}, {Field::Y, at.y}});
    }
  } else {
    out.reserve(elements.size());
    // Records that share an id each take their own start, in list order.
    std::unordered_map<std::string_view, std::size_t> shared;
    for (const Element& e : elements) {
      const auto it = e.isRecord() ? moveStart_.find(e.id()) : moveStart_.end();
      if (it == moveStart_.end()) {
        out.push_back(e);
        continue;
      }
      const std::vector<Point>& starts = it->second;
      // The k-th record with a shared id takes the k-th start, and extra records reuse the last
      // one. With two starts and three records, k runs 0, 1, 1.
      const std::size_t k = starts.size() == 1 ? 0 : std::min(shared[e.id()]++, starts.size() - 1);
      const Point at = starts[k] + d;
      out.push_back(e.with({{Field::X, at.x}, {Field::Y, at.y}}));
    }
  }
  if (!boundLines_) {
    // The first step routes every bound line, as any edit does; from then on
    // only the lines that follow what moves can change.
    ElementList routed = rerouteBoundLines(ElementList(std::move(out)));
    boundLines_ = std::make_shared<const BoundLineIndex>(routed);
    store_.setElements(std::move(routed));
    return;
  }
  // Later steps reroute only the lines bound to moving ids, using the index built on the first
  // step.
  rerouteLinesOf(out, movingIds_, *boundLines_);
  store_.setElements(ElementList(std::move(out)));
}

void CanvasController::dragLinePoint(Point p, bool release) {
  const ElementList elements = state().elements;
  const std::optional<std::size_t> at = indexOfId(elements, lineId_);
  // The line went away (or stopped being a line) under the drag: leave everything be.
  if (!at || !isConnector(elements[*at].elementType())) return;
  const Element& line = elements[*at];
  const int count = static_cast<int>(line.points().size());
  const int i = linePointIndex_;
  // An index left outside the line's current points does nothing.
  if (i < 0 || i >= count) return;
  // Ends go through dragLineEnd, which gives the element to highlight while dragging; the
  // highlight is dropped on release.
  if (i == 0 || i == count - 1) {
    LineEndDrag dragged = dragLineEnd(elements, lineId_, i, p);
    highlightId_ = release ? std::nullopt : dragged.highlightId;
    store_.setElements(std::move(dragged.elements));
    return;
  }
  Element moved = moveLinePoint(line, i, p);
  // Only on release is a middle point removed when isRedundantPoint finds it unneeded.
  if (release && isRedundantPoint(moved, i)) moved = removeLinePoint(moved, i);
  store_.setElements(replacedAt(elements, *at, moved));
}

void CanvasController::dragOutPreview(Point p) {
  const Point from{preview_->x(), preview_->y()};
  const Point d = p - from;
  if (isConnector(preview_->elementType())) {
    // A connector gets two points, from its origin to the pointer. A shape gets width and height
    // that are negative when dragged up or left; finishCreation makes them positive.
    preview_ = preview_->with(Field::Points, Json::array({pointJson({0, 0}), pointJson(d)}));
  } else {
    preview_ = preview_->with({{Field::Width, d.x}, {Field::Height, d.y}});
  }
  repaint();
}

void CanvasController::extendStroke(Point p, double pressure) {
  // Points are stored relative to the preview's origin, which stays at the press point.
  strokePoints_.push_back(pointJson(p - Point{preview_->x(), preview_->y()}));
  strokePressures_.push_back(Json(strokePressure(pressure)));
  preview_ = preview_->with({{Field::Points, Json(strokePoints_)}, {Field::Pressures, Json(strokePressures_)}});
  repaint();
}

// ---- Pointer-up and cancel ----

void CanvasController::pointerUp(const PointerInput& input) { finishGesture(scenePoint(input.sx, input.sy)); }

// A cancelled gesture is finished at the last scene point seen, just as if the button had been
// released there.
void CanvasController::pointerCancel() { finishGesture(lastScene_); }

void CanvasController::finishGesture(Point p) {
  // The mode is Idle before the finishing steps, so store changes they cause see no gesture in
  // progress.
  const PointerMode was = std::exchange(mode_, PointerMode::Idle);
  resize_.reset();
  rotate_.reset();
  switch (was) {
    case PointerMode::Idle:
      return;
    case PointerMode::LinePoint:
      dragLinePoint(p, true);
      linePointIndex_ = -1;
      lineId_.clear();
      highlightId_.reset();
      break;
    case PointerMode::Marquee:
      finishMarquee();
      break;
    case PointerMode::Create:
      finishCreation();
      break;
    case PointerMode::Draw:
      finishStroke();
      break;
    case PointerMode::Move:
      moveStart_.clear();
      movingRecords_.clear();
      movingIds_.clear();
      boundLines_.reset();
      break;
    case PointerMode::Pan:
    case PointerMode::Rotate:
    case PointerMode::Resize:
      break;
  }
  showToolCursor();
  repaint();
}

void CanvasController::finishMarquee() {
  // The marquee was set at the press, so it is present whenever the mode was Marquee.
  const Bounds box = *std::exchange(marquee_, std::nullopt);
  const ElementList& elements = state().elements;
  std::vector<std::string> caught;
  for (const Element& e : elements) {
    // Any element that intersects the box is caught, not only those inside it. If nothing is
    // caught, the selection stays as the press left it.
    if (intersectsRect(e, box)) caught.emplace_back(e.id());
  }
  if (!caught.empty()) store_.select(expandToGroups(elements, caught));
}

void CanvasController::finishCreation() {
  Element e = *std::exchange(preview_, std::nullopt);
  const bool line = isConnector(e.elementType());
  const ElementType kind = e.elementType();
  const std::vector<Point> points = line ? e.points() : std::vector<Point>{};
  double w = e.width(), h = e.height();
  bool tooSmall = false;
  if (line) {
    const Point d = points.size() >= 2 ? points.back() - points.front() : Point{};
    // A line is measured from its first point to its last. A shape counts as too small only when
    // both sides are under kSmallestDraggedShape.
    tooSmall = std::hypot(d.x, d.y) < kShortestDraggedLine;
  } else {
    tooSmall = std::abs(w) < kSmallestDraggedShape && std::abs(h) < kSmallestDraggedShape;
  }
  if (tooSmall) {
    // A click gives class boxes, entity boxes and notes a default size; other kinds are not
    // created.
    switch (traitsOf(kind).clickSize) {
      case ClickSize::ClassBox:
      case ClickSize::EntityBox: {
        const BoxSize size = traitsOf(kind).clickSize == ClickSize::ClassBox ? classBoxSize(e) : entityBoxSize(e);
        w = size.width;
        h = size.height;
        break;
      }
      case ClickSize::Note:
        w = kClickNoteWidth;
        h = kClickNoteHeight;
        break;
      case ClickSize::None:
        return;  // a click: nothing is made and the tool stays
    }
  }
  if (line) {
    const Point origin{e.x(), e.y()};
    const ElementList& elements = state().elements;
    // Each end binds to the element found under it, at the origin plus that point in scene
    // coordinates.
    e = e.with({{Field::StartBinding, bindingTo(findBindTarget(elements, origin + points.front()))},
                {Field::EndBinding, bindingTo(findBindTarget(elements, origin + points.back()))}});
  } else {
    double x = e.x(), y = e.y();
    // Negative sizes are flipped: x 100 with w -40 becomes x 60 with w 40.
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    e = e.with({{Field::X, x}, {Field::Y, y}, {Field::Width, w}, {Field::Height, h}});
  }
  const std::string id(e.id());
  store_.commit();
  store_.addElement(e);
  // Rerouted after adding, so the new line meets the elements it is bound to.
  if (line) store_.setElements(rerouteBoundLines(state().elements));
  store_.select({id});
  store_.setTool(Tool::Select);
  // A new note opens for editing at once.
  if (kind == ElementType::Note) store_.setEditingId(id);
}

void CanvasController::finishStroke() {
  const Element stroke = *std::exchange(preview_, std::nullopt);
  // A stroke needs at least two points, so a press and release with no move adds nothing.
  const bool kept = strokePoints_.size() > 1;
  strokePoints_.clear();
  strokePressures_.clear();
  if (!kept) return;
  store_.commit();
  store_.addElement(stroke);
}

// ---- Other input ----

void CanvasController::doubleClick(const PointerInput& input) {
  const Point p = scenePoint(input.sx, input.sy);
  const Element* hit = topmostAt(p);
  if (!hit) {
    // A double-click on empty canvas adds a text there and opens it for editing.
    store_.setEditingId(addTextAt(p));
    return;
  }
  const ElementType kind = hit->elementType();
  // Objects and entities are only selected. Other kinds are selected and edited if they take text
  // edits; the rest are ignored.
  if (kind != ElementType::Object && kind != ElementType::Entity && !opensEditorOnDoubleClick(kind)) return;
  const std::string id(hit->id());
  store_.select({id});
  if (opensEditorOnDoubleClick(kind)) store_.setEditingId(id);
}

void CanvasController::contextClick(const PointerInput& input, double windowX, double windowY) {
  const Point p = scenePoint(input.sx, input.sy);
  // Right-clicking an unselected element selects it alone; right-clicking a selected one keeps the
  // whole selection.
  if (const Element* hit = topmostAt(p); hit && !state().isSelected(hit->id())) store_.select({std::string(hit->id())});
  contextAnchor_ = ContextAnchor{windowX, windowY, p};
  if (onContextMenu) onContextMenu(*contextAnchor_);
}

void CanvasController::wheel(const WheelInput& input) {
  const Camera& camera = state().camera;
  if (input.ctrl) {
    // With ctrl held, the zoom is multiplied by exp(-kWheelZoomRate × deltaY) around the pointer,
    // so a positive deltaY zooms out and a deltaY of 0 changes nothing.
    store_.setCamera(zoomAt(camera, camera.zoom * std::exp(-kWheelZoomRate * input.deltaY), input.sx, input.sy));
  } else {
    // Otherwise the view scrolls by the wheel delta turned into scene units.
    store_.setCamera({camera.x + input.deltaX / camera.zoom, camera.y + input.deltaY / camera.zoom, camera.zoom});
  }
}

void CanvasController::setSpaceHeld(bool held) { spaceHeld_ = held; }

void CanvasController::dropAsset(const std::vector<Element>& elements, double width, double height, double sx,
                                 double sy) {
  const Viewport& viewport = state().viewport;
  // An empty asset, or a drop outside the viewport, is ignored.
  if (elements.empty() || !(sx >= 0 && sx <= viewport.w && sy >= 0 && sy <= viewport.h)) return;
  // A stored size that is no number places the asset's origin on the drop point.
  const double w = std::isfinite(width) ? width : 0;
  const double h = std::isfinite(height) ? height : 0;
  const Point p = scenePoint(sx, sy);
  // The asset is centred on the drop point: a 200 by 100 asset dropped at scene (500, 300) is
  // cloned with its origin at (400, 250).
  store_.addElements(cloneElements(elements, p.x - w / 2, p.y - h / 2));
}

}  // namespace plenk
