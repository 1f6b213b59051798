// Interactive frames of the canvas on the mixed 10,000-element scene, fitted
// into a 1920 x 1080 surface at dpr 1, each timed from the input to the frame
// composed on an image the size of the screen (what the widget puts on
// screen): the controller's handling, the store update, the kept picture
// brought up to date and the changed pixels composed with the overlays.
//
// BM_DragFrame/N: one pointer move while dragging a shape that 10 arrows are
// bound to (store update, re-routing, frame). See dragScene for the scene's
// own connectors.
// BM_PanFrame/N: one wheel pan step of 40 pixels, alternately down and up.
// BM_PanFrameZoomedIn/N: the same at four times the zoom, where the strips a
// pan uncovers are full of elements.
// BM_WheelZoomFrame/N: the frame shown right after one Ctrl+wheel step
// (alternately in and out, by a factor of e^0.15); the sharp picture is still being painted on the
// workers meanwhile, as it is while a user zooms.
// BM_ZoomSettle/N: from one wheel step until the sharp picture at the new
// zoom is complete.
// BM_SelectAllFrame/N: Ctrl+A and the frame with every selection outline.
// BM_TypeFrame/N: one keystroke in the text field of a note near the middle
// (a letter, then Backspace, in turn): the field's text written back to the
// note, the note re-sized and the frame shown.
// BM_TypeInLongWord/N: the same at the end of an N-character token without a
// break, pasted into a narrow note: the field and the note wrap it anywhere.
// Every timed step starts warm: the scene has been shown once and the worker
// threads have painted it, and the ring of scene around the view that the
// surface paints ahead after settling. Times are taken by hand around the step only;
// delivering the workers' queued reports between steps is not timed.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchScene.h"
#include "LightTheme.h"
#include "editor/canvas/CanvasController.h"
#include "editor/canvas/CanvasFrame.h"
#include "editor/canvas/CanvasPicture.h"
#include "editor/canvas/keys/KeyHandler.h"
#include "editor/canvas/text/InPlaceTextField.h"
#include "editor/model/Binding.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/Geometry.h"
#include "editor/model/SceneStore.h"

namespace plenk {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The bench scene with 10 arrows from the ten nearest shapes to one rectangle
// near its middle, bound at both ends and routed.
ElementList dragScene(int count, bool sceneBindings = false) {
  bench::useRealFonts();
  std::vector<Element> items = bench::makeMixedScene(count, 7).items();
  // The bench scene binds its connectors to elements anywhere in it, for the
  // painter's sake; routed, they would cross the whole scene a thousand
  // times over, like no diagram does. Unless asked to keep them, they lose
  // their bindings and keep their points.
  if (!sceneBindings) {
    for (Element& e : items) {
      if (e.has(Field::StartBinding) || e.has(Field::EndBinding))
        e = e.with({{Field::StartBinding, Json()}, {Field::EndBinding, Json()}});
    }
  }
  size_t target = items.size() / 2;
  while (target < items.size() && items[target].type() != "rectangle") ++target;
  const Point centre = boundsCenter(elementBounds(items[target]));
  std::vector<std::pair<double, size_t>> near;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i == target || !isBindable(items[i])) continue;
    const Point c = boundsCenter(elementBounds(items[i]));
    near.emplace_back(std::hypot(c.x - centre.x, c.y - centre.y), i);
  }
  std::partial_sort(near.begin(), near.begin() + 10, near.end());
  for (int k = 0; k < 10; ++k) {
    const Element& from = items[near[static_cast<size_t>(k)].second];
    const Point a = boundsCenter(elementBounds(from));
    Element arrow = createElement("arrow", a.x, a.y, Style{});
    arrow = arrow.with({{Field::Points, pointsToJson({{0, 0}, {centre.x - a.x, centre.y - a.y}})},
                        {Field::StartBinding, Json::object({{"elementId", Json(std::string(from.id()))}})},
                        {Field::EndBinding, Json::object({{"elementId", Json(std::string(items[target].id()))}})}});
    // Routed as the editor leaves it; the scene's own connectors keep the
    // points they were stored with.
    items.push_back(rerouteBoundLines(ElementList({from, items[target], arrow}))[2]);
  }
  // The rectangle on top, so that a press on it takes it rather than an
  // arrow ending beside it (the pick tolerance spans several scene units at
  // this zoom).
  Element dragged = items[target];
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(target));
  items.push_back(std::move(dragged));
  return ElementList(std::move(items));
}

// A canvas without a window: the controller, the kept surface and the screen.
class HeadlessCanvas {
 public:
  explicit HeadlessCanvas(const ElementList& elements, double zoomFactor = 1) : controller_(store_) {
    store_.setElements(elements);
    controller_.resize(kWidth, kHeight);
    // All of the scene in view, as BM_PaintScene paints it: that takes a zoom
    // below the smallest a user can reach (the scene is about 22,000 units
    // across), so the camera is set directly.
    const Rect b = sceneBounds(elements).value_or(Rect{0, 0, 1, 1});
    const double zoom = std::min(kWidth / b.width, kHeight / b.height) * zoomFactor;
    store_.setCamera(Camera{b.x + b.width / 2 - kWidth / 2.0 / zoom, b.y + b.height / 2 - kHeight / 2.0 / zoom, zoom});
    screen_ = QImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    frame();
    surface_.settle();
    // The ring around the view that pans draw from, painted after a settle.
    surface_.finishMargins();
    deliver();
    frame();
  }

  SceneStore& store() { return store_; }
  CanvasController& controller() { return controller_; }
  CanvasPicture& surface() { return surface_; }

  // One frame: the picture brought up to date and the changed pixels composed.
  void frame() {
    const QRegion damage = surface_.update(controller_.paintRequest(1));
    const QRegion dirty = frameDirtyRegion(surface_, damage, shown_, QRect(0, 0, kWidth, kHeight));
    QPainter painter(&screen_);
    composeFrame(painter, surface_, dirty, caches_);
  }

  // The workers' reports (finished tiles) reach the surface.
  static void deliver() { QCoreApplication::processEvents(); }

 private:
  SceneStore store_;
  CanvasController controller_;
  CanvasPicture surface_;
  RenderCaches caches_;
  QImage screen_;
  QRectF shown_;
};

template <typename Step>
void timeSteps(benchmark::State& state, Step&& step, HeadlessCanvas& canvas) {
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    step(i++);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    HeadlessCanvas::deliver();
  }
  state.counters["imageMiB"] = static_cast<double>(canvas.surface().imageBytes()) / (1 << 20);
}

void dragFrames(benchmark::State& state, bool sceneBindings) {
  const ElementList scene = dragScene(static_cast<int>(state.range(0)), sceneBindings);
  HeadlessCanvas canvas(scene);
  const ElementList& elements = canvas.store().state().elements;
  // The rectangle the arrows end on: the last arrow's end binding names it.
  const Element& arrow = elements[elements.size() - 2];
  const std::string targetId(arrow.get(Field::EndBinding)["elementId"].stringOr(""));
  const Element* target = elements.find(targetId);
  const Point c = boundsCenter(elementBounds(*target));
  const Point at = sceneToScreen(canvas.store().state().camera, c.x, c.y);
  PointerInput input;
  input.sx = at.x;
  input.sy = at.y;
  canvas.controller().pointerDown(input);
  // The first move routes every bound connector of the stored scene once.
  input.sx += 1;
  canvas.controller().pointerMove(input);
  canvas.frame();
  canvas.surface().settle();
  HeadlessCanvas::deliver();
  canvas.frame();
  timeSteps(
      state,
      [&](int i) {
        // Round and round a small circle, as a hand drags.
        input.sx = at.x + 12 * std::cos(i * 0.3);
        input.sy = at.y + 12 * std::sin(i * 0.3);
        canvas.controller().pointerMove(input);
        canvas.frame();
      },
      canvas);
  canvas.controller().pointerUp(input);
}

void BM_DragFrame(benchmark::State& state) { dragFrames(state, false); }
BENCHMARK(BM_DragFrame)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same with the scene's own thousand-odd connectors bound and routed
// across it (after the first move), so that about 150 long lines cross any
// spot: every repaint of a small box paints them whole.
void BM_DragFrameCrossedScene(benchmark::State& state) { dragFrames(state, true); }
BENCHMARK(BM_DragFrameCrossedScene)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void panFrames(benchmark::State& state, double zoomFactor) {
  const ElementList scene = dragScene(static_cast<int>(state.range(0)));
  HeadlessCanvas canvas(scene, zoomFactor);
  timeSteps(
      state,
      [&](int i) {
        WheelInput wheel;
        wheel.sx = kWidth / 2.0;
        wheel.sy = kHeight / 2.0;
        wheel.deltaY = i % 2 ? -40 : 40;
        canvas.controller().wheel(wheel);
        canvas.frame();
      },
      canvas);
}

void BM_PanFrame(benchmark::State& state) { panFrames(state, 1); }
BENCHMARK(BM_PanFrame)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PanFrameZoomedIn(benchmark::State& state) { panFrames(state, 4); }
BENCHMARK(BM_PanFrameZoomedIn)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// One Ctrl+wheel step of a notch (delta 100), alternately in and out, about a
// point right of and above the centre. The controller would clamp a zoom
// this far out to its smallest, so the step's camera is set directly, with
// the same formula.
void zoomStep(HeadlessCanvas& canvas, int i) {
  const Camera camera = canvas.store().state().camera;
  const double z = camera.zoom * std::exp(-kWheelZoomRate * (i % 2 ? 100 : -100));
  const double sx = kWidth / 2.0 + 200;
  const double sy = kHeight / 2.0 - 100;
  const Point p = screenToScene(camera, sx, sy);
  canvas.store().setCamera(Camera{p.x - sx / z, p.y - sy / z, z});
}

void BM_WheelZoomFrame(benchmark::State& state) {
  const ElementList scene = dragScene(static_cast<int>(state.range(0)));
  HeadlessCanvas canvas(scene);
  timeSteps(
      state,
      [&](int i) {
        zoomStep(canvas, i);
        canvas.frame();
      },
      canvas);
}
BENCHMARK(BM_WheelZoomFrame)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ZoomSettle(benchmark::State& state) {
  const ElementList scene = dragScene(static_cast<int>(state.range(0)));
  HeadlessCanvas canvas(scene);
  timeSteps(
      state,
      [&](int i) {
        zoomStep(canvas, i);
        canvas.frame();
        canvas.surface().settle();
        canvas.frame();
      },
      canvas);
}
BENCHMARK(BM_ZoomSettle)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ctrl+A on the scene through the key handler, and the frame that shows
// every element's selection outline. The selection is cleared, untimed,
// before each press.
void BM_SelectAllFrame(benchmark::State& state) {
  const ElementList scene = dragScene(static_cast<int>(state.range(0)));
  HeadlessCanvas canvas(scene);
  const CommandHooks commands{canvas.store(), [] {}};
  KeyPress selectAll;
  selectAll.key = Qt::Key_A;
  selectAll.text = QStringLiteral("\x01");
  selectAll.ctrl = true;
  for (auto _ : state) {
    canvas.store().clearSelection();
    canvas.frame();
    const auto start = std::chrono::steady_clock::now();
    handleKey(selectAll, commands);
    canvas.frame();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    HeadlessCanvas::deliver();
  }
  if (canvas.store().state().selectedIds.size() != scene.size()) state.SkipWithError("not everything was selected");
}
BENCHMARK(BM_SelectAllFrame)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Types into the text field of `note` (added to `scene`), timing each
// keystroke (a letter, then Backspace, in turn) with the frame it causes.
void timeTyping(benchmark::State& state, std::vector<Element> items, const Element& note) {
  const std::string id(note.id());
  items.push_back(note);
  HeadlessCanvas canvas(ElementList(std::move(items)));
  QWidget area;  // never shown: the field needs a parent, not a window
  area.resize(kWidth, kHeight);
  bench::LightTheme theme;
  InPlaceTextField editor(canvas.store(), theme.store, &area);
  canvas.store().select({id});
  canvas.store().setEditingId(id);
  canvas.frame();
  HeadlessCanvas::deliver();
  int i = 0;
  for (auto _ : state) {
    const bool letter = (i++ % 2) == 0;
    QKeyEvent key(QEvent::KeyPress, letter ? Qt::Key_W : Qt::Key_Backspace, Qt::NoModifier,
                  letter ? QStringLiteral("w") : QString());
    const auto start = std::chrono::steady_clock::now();
    QCoreApplication::sendEvent(&editor, &key);
    canvas.frame();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    HeadlessCanvas::deliver();
  }
  if (canvas.store().state().elements.find(id)->string(Field::Text).empty()) state.SkipWithError("nothing typed");
}

void BM_TypeFrame(benchmark::State& state) {
  std::vector<Element> items = dragScene(static_cast<int>(state.range(0))).items();
  // A note with a few lines of text where the eye is, as typing would leave it.
  const Rect b = sceneBounds(ElementList(items)).value_or(Rect{0, 0, 1, 1});
  Element note = createElement("note", b.x + b.width / 2, b.y + b.height / 2, Style{});
  note = note.with({{Field::Width, 180},
                    {Field::Height, 110},
                    {Field::Text, Json(std::string("Typing a note in the middle of a large diagram, word by word"))}});
  timeTyping(state, std::move(items), note);
}
BENCHMARK(BM_TypeFrame)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// One keystroke at the end of a pasted token of N characters without a
// break, in a note 50 units wide, alone on the canvas.
void BM_TypeInLongWord(benchmark::State& state) {
  bench::useRealFonts();
  std::string token;
  for (int i = 0; i < state.range(0); ++i) token += "abcdefghijklmnopqrstuvwxyz0123456789+/"[(i * 7) % 38];
  Element note = createElement("note", 0, 0, Style{});
  note = note.with({{Field::Width, 50}, {Field::Height, 110}, {Field::Text, Json(token)}});
  timeTyping(state, {}, note);
}
BENCHMARK(BM_TypeInLongWord)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plenk
