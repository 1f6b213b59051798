#pragma once
// The keyboard shortcuts of one window, wherever its focus is. Keys typed into
// a field stay the field's (but Ctrl+S still saves), keys that are no
// shortcut pass on untouched, and while a modal card is open over the window
// the card keeps every key.

#include <QObject>
#include <QPointer>

#include "editor/canvas/keys/KeyHandler.h"

class QKeyEvent;
class QWidget;

namespace plenk {

class WindowKeyHandler : public QObject {
  Q_OBJECT
 public:
  // Starts handling the keys of `window`; handling ends when the returned
  // object (a child of the window) is deleted.
  static WindowKeyHandler* install(QWidget* window, KeyCommands commands);

  WindowKeyHandler(QWidget* window, KeyCommands commands);
  ~WindowKeyHandler() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The widget a key press goes to first; its parents see it again while it
  // propagates, and must not run the shortcut a second time.
  QWidget* keyTarget() const;
  bool modalCardOpen() const;

  QPointer<QWidget> window_;
  KeyCommands commands_;
};

// Whether the widget is a place the user types text into.
bool isTypingTarget(const QWidget* widget);

// The key press the shortcuts see.
KeyPress keyPressOf(const QKeyEvent& event, bool typingTarget);

}  // namespace plenk
