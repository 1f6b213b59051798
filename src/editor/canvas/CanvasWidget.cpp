#include "editor/canvas/CanvasWidget.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QWheelEvent>
#include <cmath>

#include "editor/canvas/CanvasFrame.h"
#include "editor/model/SceneStore.h"
#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {

// A browser reports one wheel notch as 100 pixels; Qt as 120 eighths of a degree.
constexpr double kWheelNotchPixels = 100.0 / 120.0;

int buttonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 0;
    case Qt::MiddleButton:
      return 1;
    case Qt::RightButton:
      return 2;
    default:
      return 3;
  }
}

bool commandHeld(Qt::KeyboardModifiers modifiers) {
  // Qt maps the macOS command key to ControlModifier already.
  return modifiers.testFlag(Qt::ControlModifier);
}

PointerInput inputOf(const QPointF& position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                     double pressure = 0) {
  PointerInput input;
  input.sx = position.x();
  input.sy = position.y();
  input.button = buttonOf(button);
  input.shift = modifiers.testFlag(Qt::ShiftModifier);
  input.ctrl = commandHeld(modifiers);
  input.pressure = pressure;
  return input;
}

Qt::CursorShape cursorShapeOf(std::string_view name) {
  if (name == "grab") return Qt::OpenHandCursor;
  if (name == "grabbing") return Qt::ClosedHandCursor;
  if (name == "move") return Qt::SizeAllCursor;
  if (name == "crosshair") return Qt::CrossCursor;
  if (name == "nwse-resize") return Qt::SizeFDiagCursor;
  if (name == "nesw-resize") return Qt::SizeBDiagCursor;
  if (name == "ns-resize") return Qt::SizeVerCursor;
  if (name == "ew-resize") return Qt::SizeHorCursor;
  if (name == "pointer") return Qt::PointingHandCursor;
  return Qt::ArrowCursor;
}

}  // namespace

CanvasWidget::CanvasWidget(SceneStore& store, const ThemeStore& theme, QWidget* parent)
    : QWidget(parent), controller_(store), theme_(theme) {
  setObjectName("sceneCanvas");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TabletTracking);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  controller_.onRepaint = [this] { scheduleFrame(); };
  // The palette can change the tool, and with it the cursor, with no pointer event.
  controller_.onCursorChange = [this] { applyCursor(); };
  imageLoaded_ = std::make_shared<const std::function<void()>>([this] {
    surface_.invalidate();
    scheduleFrame();
  });
  connect(&surface_, &CanvasPicture::changed, this, [this](const QRegion& devicePixels) {
    update(logicalRegion(devicePixels, dpr()));
  });
  applyCursor();
  followTheme();
  connect(&theme_, &ThemeStore::changed, this, &CanvasWidget::followTheme);
}

CanvasWidget::~CanvasWidget() {
  controller_.onRepaint = nullptr;
  controller_.onCursorChange = nullptr;
}

double CanvasWidget::dpr() const {
  const double ratio = devicePixelRatioF();
  return ratio > 0 ? ratio : 1;
}

void CanvasWidget::followTheme() {
  if (dark_ == theme_.isDark()) return;
  dark_ = theme_.isDark();
  surface_.setDarkGrid(dark_);
  update();
}

void CanvasWidget::scheduleFrame() {
  if (framePending_) return;
  framePending_ = true;
  // One frame for however many changes arrive before the event loop comes
  // round again; the paint itself follows with the next screen refresh.
  QMetaObject::invokeMethod(this, [this] { frame(); }, Qt::QueuedConnection);
}

void CanvasWidget::renderFrameNow() { frame(); }

void CanvasWidget::frame() {
  framePending_ = false;
  PaintRequest request = controller_.paintRequest(dpr());
  // Pictures that finish decoding ask for a fresh picture for as long as
  // this widget lives.
  request.onImageLoad = imageLoaded_;
  const QRegion damage = surface_.update(request);
  const QRegion dirty = frameDirtyRegion(surface_, damage, shownOverlays_, rect());
  if (!dirty.isEmpty()) update(dirty);
  Q_EMIT scenePainted(surface_.request());
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  // Moved to a screen of another pixel ratio: the picture follows first.
  if (surface_.backdrop().isNull() || surface_.backdrop().devicePixelRatio() != dpr()) frame();
  paintFrame(event->region());
  Q_EMIT framePainted(surface_.isSettled());
}

void CanvasWidget::paintFrame(const QRegion& region) {
  QPainter painter(this);
  showFrame(painter, surface_, region, overlayCaches_, dark_, size(), darkFrame_);
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  controller_.resize(width(), height());
  scheduleFrame();
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;  // the context-menu event follows
  }
  setFocus(Qt::MouseFocusReason);
  controller_.pointerDown(inputOf(event->position(), event->button(), event->modifiers()));
  applyCursor();
}

bool CanvasWidget::releaseWasLost(Qt::MouseButtons held) const {
  return held == Qt::NoButton && controller_.mode() != PointerMode::Idle;
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  const PointerInput input = inputOf(event->position(), Qt::NoButton, event->modifiers());
  // A pen's moves come as tablet events and carry its buttons there.
  if (!tabletDown_ && releaseWasLost(event->buttons())) {
    controller_.pointerUp(input);
  } else {
    controller_.pointerMove(input);
  }
  applyCursor();
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) return;
  const PointerInput input = inputOf(event->position(), event->button(), event->modifiers());
  if (doubleClickPress_) {
    doubleClickPress_ = false;
    controller_.doubleClick(input);
  } else {
    controller_.pointerUp(input);
  }
  applyCursor();
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt reports the second press of a double-click as this event. It starts
  // no gesture of its own (the first press took the undo step a double-click
  // may need); the double-click is told at its release.
  if (event->button() != Qt::LeftButton) {
    mousePressEvent(event);
    return;
  }
  doubleClickPress_ = true;
}

void CanvasWidget::tabletEvent(QTabletEvent* event) {
  // Pens report pressure; handled here, they send no mouse events.
  const double pressure = event->pressure();
  const PointerInput input = inputOf(event->position(), event->button(), event->modifiers(), pressure);
  switch (event->type()) {
    case QEvent::TabletPress:
      if (event->button() == Qt::RightButton) {
        event->ignore();  // falls back to a mouse press and its context menu
        return;
      }
      setFocus(Qt::MouseFocusReason);
      tabletDown_ = true;
      controller_.pointerDown(input);
      break;
    case QEvent::TabletMove:
      if (tabletDown_ && releaseWasLost(event->buttons())) {
        tabletDown_ = false;
        controller_.pointerUp(input);
      } else {
        controller_.pointerMove(input);
      }
      break;
    case QEvent::TabletRelease:
      if (!tabletDown_) {
        event->ignore();
        return;
      }
      tabletDown_ = false;
      controller_.pointerUp(input);
      break;
    default:
      event->ignore();
      return;
  }
  event->accept();
  applyCursor();
}

void CanvasWidget::wheelEvent(QWheelEvent* event) {
  WheelInput input;
  input.sx = event->position().x();
  input.sy = event->position().y();
  if (!event->pixelDelta().isNull()) {
    input.deltaX = -event->pixelDelta().x();
    input.deltaY = -event->pixelDelta().y();
  } else {
    input.deltaX = -event->angleDelta().x() * kWheelNotchPixels;
    input.deltaY = -event->angleDelta().y() * kWheelNotchPixels;
  }
  input.ctrl = commandHeld(event->modifiers());
  controller_.wheel(input);
  event->accept();
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    if (!event->isAutoRepeat()) controller_.setSpaceHeld(true);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CanvasWidget::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    if (!event->isAutoRepeat()) controller_.setSpaceHeld(false);
    event->accept();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void CanvasWidget::focusOutEvent(QFocusEvent* event) {
  // Also a popup opening: it takes the pointer and the release with it.
  cancelGesture();
  QWidget::focusOutEvent(event);
}

bool CanvasWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowDeactivate:
    case QEvent::UngrabMouse:
      cancelGesture();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void CanvasWidget::cancelGesture() {
  // A Space released elsewhere must not leave the canvas panning.
  controller_.setSpaceHeld(false);
  doubleClickPress_ = false;
  tabletDown_ = false;
  if (controller_.mode() != PointerMode::Idle) controller_.pointerCancel();
  applyCursor();
}

void CanvasWidget::contextMenuEvent(QContextMenuEvent* event) {
  PointerInput input;
  input.sx = event->pos().x();
  input.sy = event->pos().y();
  input.button = 2;
  input.shift = event->modifiers().testFlag(Qt::ShiftModifier);
  input.ctrl = commandHeld(event->modifiers());
  const QPoint inWindow = mapTo(window(), event->pos());
  controller_.contextClick(input, inWindow.x(), inWindow.y());
  event->accept();
}

void CanvasWidget::applyCursor() { setCursor(cursorShapeOf(controller_.cursor())); }

}  // namespace plenk
