#include "editor/shell/StartupProbe.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "editor/canvas/CanvasArea.h"
#include "editor/canvas/CanvasWidget.h"
#include "editor/model/SceneStore.h"
#include "editor/render/PaintRequest.h"
#include "editor/shell/MainView.h"
#include "editor/workspace/FileHandOver.h"
#include "platform/base/ProcessClock.h"

namespace plenk {

bool startupProbeRequested() { return qEnvironmentVariable("PLENK_STARTUP_PROBE") == QLatin1String("1"); }

void installStartupProbe(MainView& view) {
  CanvasWidget* canvas = view.editingArea()->canvas();
  struct Watch {
    bool reported = false;
    ElementList shown;  // the elements of the last frame's picture
  };
  auto watch = std::make_shared<Watch>();
  QObject::connect(canvas, &CanvasWidget::scenePainted, canvas,
                   [watch](const PaintRequest& painted) { watch->shown = painted.elements; });
  QObject::connect(canvas, &CanvasWidget::framePainted, canvas, [&view, watch](bool settled) {
    // Frames painted while the hand-over still reads or opens files show
    // the empty scene, stand-ins are not the document yet, and a frame
    // painted between loading the document and the canvas taking it up
    // still shows the scene before.
    if (watch->reported || !settled || view.handOver().busy()) return;
    if (!watch->shown.sameAs(view.scene().state().elements)) return;
    watch->reported = true;
    std::fprintf(stderr, "first-frame %.0f\n", millisecondsSinceProcessStart());
    std::fflush(stderr);
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  });
}

}  // namespace plenk
