#include "editor/canvas/keys/WindowKeyHandler.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "editor/model/SceneStore.h"

namespace plenk {

namespace {

// Modal cards live in a layer above the canvas; they are recognised by name
// so the canvas does not depend on that layer.
constexpr const char* kModalCardClass = "plenk::ModalCard";

}  // namespace

bool isTypingTarget(const QWidget* widget) {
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

WindowKeyHandler* WindowKeyHandler::install(QWidget* window, KeyCommands commands) {
  return new WindowKeyHandler(window, std::move(commands));
}

WindowKeyHandler::WindowKeyHandler(QWidget* window, KeyCommands commands)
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

bool WindowKeyHandler::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || !window_ || widget->window() != window_ || widget != keyTarget()) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  const std::optional<KeyAction> action = matchKey(keyPressOf(key, isTypingTarget(widget)), commands_.store.state());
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
