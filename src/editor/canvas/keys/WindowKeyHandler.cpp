#include "editor/canvas/keys/WindowKeyHandler.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>

#include "editor/canvas/CanvasWidget.h"
#include "editor/model/SceneStore.h"
#include "editor/widgets/FloatingPanel.h"

namespace plenk {

namespace {

// Modal cards live in a layer above the canvas; they are recognised by name
// so the canvas does not depend on that layer.
constexpr const char* kModalCardClass = "plenk::ModalCard";

}  // namespace

KeyPress keyPressOf(const QKeyEvent& event, bool typingTarget) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  KeyPress press;
  press.key = event.key();
  press.text = event.text();
  press.ctrl = mods.testAnyFlags(Qt::ControlModifier | Qt::MetaModifier);
  press.shift = mods.testFlag(Qt::ShiftModifier);
  press.alt = mods.testFlag(Qt::AltModifier);
  press.typingTarget = typingTarget;
  return press;
}

WindowKeyHandler* WindowKeyHandler::install(QWidget* window, CommandHooks commands) {
  return new WindowKeyHandler(window, std::move(commands));
}

WindowKeyHandler::WindowKeyHandler(QWidget* window, CommandHooks commands)
    : QObject(window), window_(window), commands_(std::move(commands)) {
  qApp->installEventFilter(this);
}

WindowKeyHandler::~WindowKeyHandler() { qApp->removeEventFilter(this); }

QWidget* WindowKeyHandler::keyTarget() const {
  QWidget* focus = window_->focusWidget();
  return focus ? focus : window_.data();
}

bool WindowKeyHandler::modalCardOpen() const {
  const QList<QWidget*> widgets = window_->findChildren<QWidget*>();
  return std::any_of(widgets.begin(), widgets.end(),
                     [](const QWidget* w) { return w->inherits(kModalCardClass) && w->isVisible(); });
}

CanvasWidget* WindowKeyHandler::canvasUnderPointer() const {
  const QList<CanvasWidget*> canvases = window_->findChildren<CanvasWidget*>();
  const auto under = std::find_if(canvases.begin(), canvases.end(),
                                  [](const CanvasWidget* canvas) { return canvas->isVisible() && canvas->underMouse(); });
  return under == canvases.end() ? nullptr : *under;
}

bool WindowKeyHandler::spaceKey(QEvent& event, const QWidget& target) {
  const auto& key = static_cast<const QKeyEvent&>(event);
  const bool claimed = !spaceCanvas_.isNull();
  if (key.isAutoRepeat()) {
    // Repeats go where the press went.
    if (claimed) event.accept();
    return claimed;
  }
  if (event.type() == QEvent::KeyRelease) {
    // Any release of Space ends the pan, wherever the press went.
    for (CanvasWidget* canvas : window_->findChildren<CanvasWidget*>()) canvas->controller().setSpaceHeld(false);
    spaceCanvas_.clear();
    return claimed;
  }
  if (isTypingField(&target) || modalCardOpen()) return false;
  CanvasWidget* canvas = canvasUnderPointer();
  if (!canvas) return false;
  // Claimed before a shortcut or the focused control can take the key.
  event.accept();
  if (event.type() == QEvent::KeyPress) {
    spaceCanvas_ = canvas;
    canvas->controller().setSpaceHeld(true);
  }
  return true;
}

bool WindowKeyHandler::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || !window_ || widget->window() != window_ || widget != keyTarget()) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  if (key.key() == Qt::Key_Space) return spaceKey(*event, *widget);
  if (type == QEvent::KeyRelease) return false;
  const std::optional<KeyAction> action = matchKey(keyPressOf(key, isTypingField(widget)), commands_.store.state());
  // The card answers Enter and Escape itself and holds the keyboard while open.
  if (!action || modalCardOpen()) return false;
  const bool suppress = suppressesDefault(action->command);
  if (type == QEvent::ShortcutOverride) {
    // Claimed before a shortcut of the window can take the key; the press follows.
    if (suppress) event->accept();
    return suppress;
  }
  runKeyAction(*action, commands_);
  return suppress;
}

}  // namespace plenk
