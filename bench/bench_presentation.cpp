// BM_PresentationFrame/N: the presentation window following an edit. One
// pointer move while dragging a shape near the middle of the mixed N-element
// scene, timed from the move to the presentation window's finished frame:
// the main window's own frame (store update, kept picture, composed pixels),
// the snapshot sent over the channel and delivered, the presentation view's
// kept picture brought up to date and its changed pixels rendered with the
// view's chrome. Both windows are 1920 x 1080 at dpr 1; the editing canvas
// is what the main window leaves it (1660 x 1032 beside the Explorer and
// under the top bar), so the view shows the presenter's area at its own,
// slightly larger zoom. The counters split the time: mainMs is the main
// window's frame alone, presentationMs the rest.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>

#include "BenchScene.h"
#include "LightTheme.h"
#include "NoDialogs.h"
#include "editor/canvas/CanvasController.h"
#include "editor/canvas/CanvasFrame.h"
#include "editor/canvas/CanvasPicture.h"
#include "editor/feedback/NoticeStore.h"
#include "editor/model/Geometry.h"
#include "editor/model/SceneStore.h"
#include "editor/presentation/PresentationLink.h"
#include "editor/presentation/PresentationStore.h"
#include "editor/presentation/PresentationView.h"
#include "editor/theme/ThemeStore.h"
#include "editor/workspace/NativeDialogs.h"
#include "editor/workspace/WorkspaceHost.h"
#include "editor/workspace/WorkspaceStore.h"
#include "host/EventBus.h"
#include "platform/storage/LocalStorage.h"

namespace plenk {
namespace {

constexpr int kWindowWidth = 1920;
constexpr int kWindowHeight = 1080;
constexpr int kCanvasWidth = 1660;
constexpr int kCanvasHeight = 1032;


// The presenter's stores and canvas without a window, the channel, and the
// presentation view in a window of its own.
class Presenting {
 public:
  explicit Presenting(const ElementList& elements) : controller_(store_) {
    store_.setElements(elements);
    controller_.resize(kCanvasWidth, kCanvasHeight);
    // All of the scene in view (below the smallest zoom a user reaches).
    const Rect b = sceneBounds(elements).value_or(Rect{0, 0, 1, 1});
    const double zoom = std::min(kCanvasWidth / b.width, kCanvasHeight / b.height);
    store_.setCamera(
        Camera{b.x + b.width / 2 - kCanvasWidth / 2.0 / zoom, b.y + b.height / 2 - kCanvasHeight / 2.0 / zoom, zoom});
    screen_ = QImage(kCanvasWidth, kCanvasHeight, QImage::Format_ARGB32_Premultiplied);
    viewScreen_ = QImage(kWindowWidth, kWindowHeight, QImage::Format_ARGB32_Premultiplied);
    view_.resize(kWindowWidth, kWindowHeight);
    view_.show();
    deliver();
    deliver();  // the view's ready, then the full snapshot
    mainFrame();
    presentationFrame();
    for (CanvasPicture* surface : {&surface_, &view_.surface()}) {
      surface->settle();
      surface->finishMargins();
    }
    deliver();
    mainFrame();
    presentationFrame();
  }

  SceneStore& store() { return store_; }
  CanvasController& controller() { return controller_; }

  // The main window's frame, as the canvas widget makes it, and the
  // snapshot it hands the channel.
  void mainFrame() {
    const QRegion damage = surface_.update(controller_.paintRequest(1));
    const QRegion dirty = frameDirtyRegion(surface_, damage, shown_, QRect(0, 0, kCanvasWidth, kCanvasHeight));
    QPainter painter(&screen_);
    composeFrame(painter, surface_, dirty, caches_);
    painter.end();
    link_.broadcastScene(surface_.request());
  }

  // The snapshot delivered, and the presentation window's frame.
  void presentationFrame() {
    deliver();
    const QRegion dirty = view_.renderFrameNow();
    if (!dirty.isEmpty()) view_.render(&viewScreen_, dirty.boundingRect().topLeft(), dirty);
  }

  static void deliver() { QCoreApplication::processEvents(); }

 private:
  SceneStore store_;
  CanvasController controller_;
  CanvasPicture surface_;
  RenderCaches caches_;
  QImage screen_;
  QRectF shown_;

  EventBus bus_;
  bench::NoDialogs dialogs_;
  WorkspaceHost host_{nullptr};
  WorkspaceStore workspace_{host_, dialogs_, store_};
  bench::LightTheme theme_;
  NoticeStore notices_;
  PresentationStore presentation_{nullptr, notices_};
  PresentationLink link_{&bus_, presentation_, store_, workspace_, theme_.store};
  PresentationView view_{&bus_, ThemeName::light};
  QImage viewScreen_;
};

// The bench scene without its connectors' bindings: bound, they would be
// routed across the whole scene on the first move, as no diagram is.
ElementList unboundScene(int count) {
  std::vector<Element> items = bench::makeMixedScene(count, 7).items();
  for (Element& e : items) {
    if (e.has(Field::StartBinding) || e.has(Field::EndBinding))
      e = e.with({{Field::StartBinding, Json()}, {Field::EndBinding, Json()}});
  }
  return ElementList(std::move(items));
}

void BM_PresentationFrame(benchmark::State& state) {
  bench::useRealFonts();
  Presenting presenting(unboundScene(static_cast<int>(state.range(0))));
  const ElementList& items = presenting.store().state().elements;
  std::size_t target = items.size() / 2;
  while (target < items.size() && items[target].type() != "rectangle") ++target;
  const Point c = boundsCenter(elementBounds(items[target]));
  const Point at = sceneToScreen(presenting.store().state().camera, c.x, c.y);
  PointerInput input;
  input.sx = at.x;
  input.sy = at.y;
  presenting.controller().pointerDown(input);
  input.sx += 1;
  presenting.controller().pointerMove(input);
  presenting.mainFrame();
  presenting.presentationFrame();

  double mainSeconds = 0;
  double totalSeconds = 0;
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Round and round a small circle, as a hand drags.
    input.sx = at.x + 12 * std::cos(i * 0.3);
    input.sy = at.y + 12 * std::sin(i * 0.3);
    ++i;
    presenting.controller().pointerMove(input);
    presenting.mainFrame();
    const auto mainDone = std::chrono::steady_clock::now();
    presenting.presentationFrame();
    const auto end = std::chrono::steady_clock::now();
    const double total = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(total);
    mainSeconds += std::chrono::duration<double>(mainDone - start).count();
    totalSeconds += total;
  }
  presenting.controller().pointerUp(input);
  const double n = std::max(1.0, static_cast<double>(state.iterations()));
  state.counters["mainMs"] = mainSeconds / n * 1000;
  state.counters["presentationMs"] = (totalSeconds - mainSeconds) / n * 1000;
}
BENCHMARK(BM_PresentationFrame)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plenk
