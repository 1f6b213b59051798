/*
 * Wraps one editor page in a top-level window with no margins, so the page fills the whole window.
 * closeEvent checks with a CloseGuard page before closing. If the page cannot agree at once, its
 * callback sets closeAgreed_ and calls close() again, and that second request passes straight
 * through. For frameless windows, showEvent installs this object as an event filter on the native
 * window once it exists. eventFilter then shows resize cursors in the edge band and turns a left
 * press there into a system resize.
 */
#include "host/HostWindow.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

#include "host/Page.h"

namespace plenk {

namespace {

// Corners are checked before single edges. Left+Top or Right+Bottom gives the falling diagonal,
// and Right+Top or Left+Bottom gives the rising one. Otherwise the cursor is horizontal for a side
// edge and vertical for a top or bottom edge.
Qt::CursorShape cursorFor(Qt::Edges edges) {
  const bool left = edges & Qt::LeftEdge, right = edges & Qt::RightEdge;
  const bool top = edges & Qt::TopEdge, bottom = edges & Qt::BottomEdge;
  if ((left && top) || (right && bottom)) return Qt::SizeFDiagCursor;
  if ((right && top) || (left && bottom)) return Qt::SizeBDiagCursor;
  return left || right ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

}  // namespace

// Each band is half-open and border pixels wide. With width 800 and border 6, x < 6 is Left and x
// >= 794 is Right. So (2, 3) gives Left|Top.
Qt::Edges resizeEdgesAt(QSize windowSize, QPointF position, int border) {
  Qt::Edges edges;
  if (position.x() < border) edges |= Qt::LeftEdge;
  if (position.x() >= windowSize.width() - border) edges |= Qt::RightEdge;
  if (position.y() < border) edges |= Qt::TopEdge;
  if (position.y() >= windowSize.height() - border) edges |= Qt::BottomEdge;
  return edges;
}

HostWindow::HostWindow(const WindowConfig& config, QWidget* page)
    : label_(config.label), page_(page), frameless_(config.frameless) {
  setWindowFlag(Qt::Window);
  if (config.frameless) setWindowFlag(Qt::FramelessWindowHint);
  setWindowTitle(config.title);
  setObjectName(config.label);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(page);
  // The minimum is set first so the following resize is clamped to it.
  setMinimumSize(config.minimumInnerSize);
  resize(config.innerSize);
}

void HostWindow::closeEvent(QCloseEvent* event) {
  // closeAgreed_ lets the close issued from the page's callback skip asking a second time.
  if (auto* guard = dynamic_cast<CloseGuard*>(page_); guard && !closeAgreed_) {
    // If the window is gone by the time the page calls back, the callback does nothing.
    QPointer<HostWindow> self(this);
    const bool now = guard->mayClose([self] {
      if (!self) return;
      self->closeAgreed_ = true;
      self->close();
    });
    // true closes right away. false leaves the window open while the page asks the user.
    if (!now) {
      event->ignore();
      return;
    }
  }
  QWidget::closeEvent(event);
  // closed is emitted only when the close was accepted.
  if (event->isAccepted()) Q_EMIT closed();
}

void HostWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A frameless window has no border for the window system to grab, so the
  // window itself turns presses near its edges into system resizes. The
  // native window sees every mouse event before the page does.
  if (frameless_ && !watchingEdges_ && windowHandle()) {
    windowHandle()->installEventFilter(this);
    watchingEdges_ = true;
  }
}

Qt::Edges HostWindow::edgesAt(QPointF position) const {
  // A maximised or full-screen window has no resize band.
  if (isMaximized() || isFullScreen()) return {};
  return resizeEdgesAt(size(), position);
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event) {
  QWindow* handle = windowHandle();
  if (watched != handle) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::MouseMove) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // While a button is held, the cursor is left alone. Returning false lets the move reach the
    // page.
    if (mouse->buttons() != Qt::NoButton) return false;
    const Qt::Edges edges = edgesAt(mouse->position());
    if (edges) {
      handle->setCursor(cursorFor(edges));
      edgeCursorShown_ = true;
    } else if (edgeCursorShown_) {
      // Back to the cursor of whatever the pointer is over now.
      const QWidget* under = childAt(mouse->position().toPoint());
      handle->setCursor((under ? under : this)->cursor());
      edgeCursorShown_ = false;
    }
  } else if (event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const Qt::Edges edges = edgesAt(mouse->position());
    // The press is consumed only when the system resize actually started. Otherwise the page still
    // receives it.
    if (mouse->button() == Qt::LeftButton && edges && handle->startSystemResize(edges)) return true;
  }
  return false;
}

void bringToFront(QWidget& window) {
  // show() alone does not restore a minimised window, so showNormal() comes first.
  if (window.isMinimized()) window.showNormal();
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace plenk
