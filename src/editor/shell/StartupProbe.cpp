#include "editor/shell/StartupProbe.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "editor/canvas/CanvasArea.h"
#include "editor/canvas/CanvasWidget.h"
#include "editor/shell/MainView.h"
#include "editor/workspace/FileHandOver.h"
#include "platform/base/ProcessClock.h"

namespace plenk {

bool startupProbeRequested() { return qEnvironmentVariable("PLENK_STARTUP_PROBE") == QLatin1String("1"); }

void installStartupProbe(MainView& view) {
  CanvasWidget* canvas = view.editingArea()->canvas();
  auto* reported = new bool(false);
  QObject::connect(canvas, &CanvasWidget::destroyed, [reported] { delete reported; });
  QObject::connect(canvas, &CanvasWidget::framePainted, canvas, [&view, reported](bool settled) {
    // Frames painted while the hand-over still reads or opens files show
    // the empty scene, and stand-ins are not the document yet.
    if (*reported || !settled || view.handOver().busy()) return;
    *reported = true;
    std::fprintf(stderr, "first-frame %.0f\n", millisecondsSinceProcessStart());
    std::fflush(stderr);
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  });
}

}  // namespace plenk
