#include "editor/widgets/FloatingPanel.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {

// Lists and sliders change their value under a passing wheel; a scroll bar
// is what the wheel is for.
bool wheelChangesValue(const QObject* object) {
  if (qobject_cast<const QScrollBar*>(object)) return false;
  return qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractSlider*>(object);
}

// Popups and dialogs opened from the panel keep their own keyboard.
void takeFocusFromControls(QWidget* widget) {
  if (widget->isWindow()) return;
  if (!isTypingField(widget)) widget->setFocusPolicy(Qt::NoFocus);
  for (QObject* child : widget->children()) {
    if (child->isWidgetType()) takeFocusFromControls(static_cast<QWidget*>(child));
  }
}

}  // namespace

bool isTypingField(const QWidget* widget) {
  if (!widget) return false;
  if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
      qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)) {
    return true;
  }
  // An editable combo box takes the focus for its line edit.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
    if (w->isWindow()) break;
  }
  return false;
}

FloatingPanel::FloatingPanel(const ThemeStore& theme, Frame frame, QWidget* parent)
    : QWidget(parent), theme_(theme), frame_(frame) {
  connect(&theme_, &ThemeStore::changed, this, [this] {
    themeChanged();
    update();
  });
}

const Palette& FloatingPanel::colours() const { return theme_.palette(); }

void FloatingPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  switch (frame_) {
    case Frame::floating:
      paintPanelFrame(painter, rect(), colours(), kRadius);
      break;
    case Frame::docked:
      // The frame reaches past the right, top and bottom edges so only its
      // left border line shows.
      paintPanelFrame(painter, rect().adjusted(0, -1, 1, 1), colours(), 0);
      break;
  }
}

void FloatingPanel::mousePressEvent(QMouseEvent* event) { event->accept(); }
void FloatingPanel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void FloatingPanel::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void FloatingPanel::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void FloatingPanel::wheelEvent(QWheelEvent* event) { event->accept(); }
void FloatingPanel::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void FloatingPanel::childEvent(QChildEvent* event) {
  QWidget::childEvent(event);
  watchChild(event);
}

bool FloatingPanel::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
      watchChild(static_cast<QChildEvent*>(event));
      break;
    case QEvent::Wheel:
      if (wheelChangesValue(watched)) {
        passWheelBeneath(*static_cast<QWheelEvent*>(event));
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void FloatingPanel::watchChild(QChildEvent* event) {
  QObject* child = event->child();
  if (!child->isWidgetType()) return;
  auto* widget = static_cast<QWidget*>(child);
  // A child is told as it is made, before its own constructor has run: what
  // kind of control it is shows only once it is polished.
  if (event->added()) {
    watch(widget);
  } else if (event->polished()) {
    keepKeyboardOff(widget);
  }
}

void FloatingPanel::watch(QWidget* widget) {
  if (widget->isWindow()) return;
  widget->removeEventFilter(this);
  widget->installEventFilter(this);
  for (QObject* child : widget->children()) {
    if (child->isWidgetType()) watch(static_cast<QWidget*>(child));
  }
}

void FloatingPanel::keepKeyboardOff(QWidget* widget) {
  watch(widget);
  takeFocusFromControls(widget);
}

void FloatingPanel::passWheelBeneath(const QWheelEvent& event) {
  QWidget* area = parentWidget();
  if (!area) return;
  const QPointF global = event.globalPosition();
  const QPoint inArea = area->mapFromGlobal(global.toPoint());
  // Siblings later in the list are stacked above earlier ones: the first
  // visible one below this panel that holds the point gets the wheel.
  const QObjectList& siblings = area->children();
  QWidget* beneath = nullptr;
  bool below = false;
  for (auto it = siblings.crbegin(); it != siblings.crend() && !beneath; ++it) {
    if (!(*it)->isWidgetType()) continue;
    auto* sibling = static_cast<QWidget*>(*it);
    if (sibling == this) {
      below = true;
      continue;
    }
    if (!below || sibling->isWindow() || !sibling->isVisible() ||
        sibling->testAttribute(Qt::WA_TransparentForMouseEvents) || !sibling->geometry().contains(inArea)) {
      continue;
    }
    QWidget* deepest = sibling->childAt(sibling->mapFrom(area, inArea));
    beneath = deepest ? deepest : sibling;
  }
  if (!beneath) beneath = area;
  QWheelEvent passed(beneath->mapFromGlobal(global), global, event.pixelDelta(), event.angleDelta(), event.buttons(),
                     event.modifiers(), event.phase(), event.inverted(), event.source(), event.pointingDevice());
  QApplication::sendEvent(beneath, &passed);
}

}  // namespace plenk
