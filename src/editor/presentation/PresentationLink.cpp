/*
 * Keeps a separate presentation view in step with the editor over an event bus. Ready and ended
 * events switch presenting on and off, and while presenting the link sends scenes and the
 * presenter's pointer. Each stream keeps at most one pending message and one in flight, and sends
 * the next only when the bus calls back, so rapid edits or moves collapse to the latest. Images
 * already sent for an element id with the same src go out as a marker. A change of file or theme
 * sends a full snapshot.
 */
#include "editor/presentation/PresentationLink.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "editor/model/SceneStore.h"
#include "editor/presentation/PresentationStore.h"
#include "editor/render/PaintRequest.h"
#include "editor/theme/ThemeStore.h"
#include "editor/workspace/WorkspaceStore.h"
#include "host/EventBus.h"

namespace plenk {

PresentationLink::PresentationLink(EventBus* events, PresentationStore& store, SceneStore& scene,
                                   WorkspaceStore& workspace, ThemeStore& theme, QObject* parent)
    : QObject(parent), events_(events), store_(store), scene_(scene), workspace_(workspace), theme_(theme) {
  // Without a bus no listener exists, so presenting_ never turns on and nothing is sent.
  if (!events_) return;
  listening_.push_back(events_->listen(kEventPresentationReady, [this](const Json&) {
    presenting_ = true;
    // A new view starts with none of the earlier images, so the record of sent images is cleared
    // before the snapshot.
    forgetImages();
    store_.setOpen(true);
    sendFullSnapshot();
  }));
  listening_.push_back(events_->listen(kEventPresentationEnded, [this](const Json&) {
    presenting_ = false;
    forgetImages();
    pendingScene_.reset();
    pendingCursor_.reset();
    store_.setOpen(false);
  }));
  // A view still open from before this window started answers with ready.
  events_->emitEvent(kEventPresentationHello);
  store_.refresh();

  lastFile_ = workspace_.state().currentFile;
  connect(&workspace_, &WorkspaceStore::changed, this, [this] {
    const std::optional<std::string>& file = workspace_.state().currentFile;
    // Only a change of the current file matters; other workspace changes are ignored.
    if (file == lastFile_) return;
    lastFile_ = file;
    if (presenting_) sendFullSnapshot();
  });
  lastDark_ = theme_.isDark();
  connect(&theme_, &ThemeStore::changed, this, [this] {
    if (theme_.isDark() == lastDark_) return;
    lastDark_ = theme_.isDark();
    if (presenting_) sendFullSnapshot();
  });
}

PresentationLink::~PresentationLink() {
  *alive_ = false;
  if (window_ && window_->windowHandle()) window_->windowHandle()->removeEventFilter(this);
}

PresentationScene PresentationLink::decorated(PresentationScene scene) const {
  const SceneState& s = scene_.state();
  scene.diagramType = std::string(s.diagramType.stringOr(diagramKindText(DiagramKind::Freestyle)));
  scene.erNotation = std::string(s.erNotation.stringOr(kCrowsFootText));
  scene.title = presentationTitle(workspace_.state().currentFile);
  scene.theme = theme_.isDark() ? "dark" : "light";
  return scene;
}

void PresentationLink::sendFullSnapshot() {
  const SceneState& s = scene_.state();
  PresentationScene scene;
  scene.elements = s.elements;
  scene.camera = s.camera;
  scene.viewportW = s.viewport.w;
  scene.viewportH = s.viewport.h;
  // Falls back to white when the scene's background is not a string.
  scene.background = std::string(s.viewBackgroundColor.stringOr("#ffffff"));
  scene.selectedIds = s.selectedIds;
  queueScene(decorated(std::move(scene)));
}

void PresentationLink::broadcastScene(const PaintRequest& painted) {
  if (!presenting_) return;
  PresentationScene scene;
  scene.elements = painted.elements;
  scene.camera = painted.camera;
  scene.viewportW = painted.width;
  scene.viewportH = painted.height;
  scene.background = painted.background;
  scene.preview = painted.preview;
  scene.selectedIds = painted.selectedIds;
  // The painted index is passed along only when its isFor check accepts these elements.
  if (painted.index && painted.index->isFor(painted.elements)) scene.index = painted.index;
  queueScene(decorated(std::move(scene)));
}

void PresentationLink::queueScene(PresentationScene scene) {
  if (!presenting_ || !events_) return;
  pendingScene_ = std::move(scene);
  sendScene();
}

void PresentationLink::forgetImages() {
  sentImages_.clear();
  marked_.clear();
}

ElementList PresentationLink::outgoing(const ElementList& elements,
                                       std::vector<std::pair<std::string, std::string>>& noted) {
  std::vector<Element> items;  // filled only once a record has to change
  std::unordered_map<const void*, Marked> marked;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    const Json& src = e.get(Field::Src);
    if (!src.isString()) continue;
    const auto sent = sentImages_.find(std::string(e.id()));
    // An image not yet sent for this id, or whose src changed, goes out in full. It is recorded in
    // noted, and sendScene adds it to sentImages_ after emitting.
    if (sent == sentImages_.end() || sent->second != src.asString()) {
      noted.emplace_back(std::string(e.id()), src.asString());
      continue;
    }
    const auto known = marked_.find(e.identity());
    // Reuses the marked copy made last time for the same identity, so unchanged images do not
    // build a new element each scene.
    Element replacement = known != marked_.end() ? known->second.marked : e.with(Field::Src, Json(kCachedImageMarker));
    marked.emplace(e.identity(), Marked{e, replacement});
    // The copy is made at the first replacement, so a scene with nothing to mark returns the
    // original list.
    if (items.empty()) items.assign(elements.begin(), elements.end());
    items[i] = std::move(replacement);
  }
  // marked_ is rebuilt on every call, so it holds only entries from the scene being sent.
  marked_ = std::move(marked);
  return items.empty() ? elements : ElementList(std::move(items));
}

void PresentationLink::sendScene() {
  if (sceneInFlight_ || !pendingScene_) return;
  PresentationScene scene = std::move(*pendingScene_);
  pendingScene_.reset();
  sceneInFlight_ = true;
  std::vector<std::pair<std::string, std::string>> noted;
  // presenterElements keeps the unmarked list, while elements carries the marked one.
  scene.presenterElements = scene.elements;
  scene.elements = outgoing(scene.elements, noted);
  events_->emitEvent(kEventPresentationScene, scenePayload(scene), sceneAttachment(scene), [this, alive = alive_] {
    if (!*alive) return;
    // When the bus reports the scene handled, the next pending scene goes out. Scenes queued in
    // between replaced one another, so only the latest is sent.
    sceneInFlight_ = false;
    sendScene();
  });
  for (auto& [id, src] : noted) sentImages_[id] = std::move(src);
}

void PresentationLink::broadcastCursor(PresenterCursor cursor) {
  if (!presenting_ || !events_) return;
  pendingCursor_ = cursor;
  sendCursor();
}

void PresentationLink::sendCursor() {
  if (cursorInFlight_ || !pendingCursor_) return;
  const PresenterCursor cursor = *pendingCursor_;
  pendingCursor_.reset();
  cursorInFlight_ = true;
  events_->emitEvent(kEventPresentationCursor, cursorPayload(cursor), {}, [this, alive = alive_] {
    if (!*alive) return;
    cursorInFlight_ = false;
    sendCursor();
  });
}

void PresentationLink::trackPointer(QWidget* window, QWidget* canvas) {
  // Returns for the window already tracked, so the filter is not installed on it twice.
  if (!events_ || !window || !window->windowHandle() || window_ == window) return;
  window_ = window;
  canvas_ = canvas;
  window->windowHandle()->installEventFilter(this);
}

void PresentationLink::pointerAt(QPointF inWindow, bool visible) {
  lastPointer_ = inWindow;
  // Our editing canvas does not fill the window: positions are told relative
  // to it, which is what the view's arrow is placed by, and the arrow shows
  // only while the pointer is over the canvas (not over the bar or the
  // Explorer, which the view does not show).
  QPointF at = inWindow;
  if (canvas_ && window_) {
    // mapFrom gives the window's origin in canvas coordinates. With the canvas at (200, 40) in the
    // window, that is (-200, -40), and a pointer at (250, 100) becomes (50, 60).
    at = QPointF(canvas_->mapFrom(window_, QPoint(0, 0))) + inWindow;
    visible = visible && QRectF(canvas_->rect()).contains(at);
  }
  broadcastCursor(PresenterCursor{at.x(), at.y(), visible});
}

bool PresentationLink::eventFilter(QObject* watched, QEvent* event) {
  if (!window_ || watched != window_->windowHandle()) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
      pointerAt(static_cast<QMouseEvent*>(event)->position(), true);
      break;
    case QEvent::Leave:
    case QEvent::FocusOut:
      // Leaving the window or losing focus reports the last position as hidden, so the view's
      // arrow disappears.
      pointerAt(lastPointer_, false);
      break;
    default:
      break;
  }
  // Every event is passed on; the filter only observes.
  return QObject::eventFilter(watched, event);
}

}  // namespace plenk
