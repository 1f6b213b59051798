#pragma once
// The keyboard shortcuts of one window, wherever its focus is. Keys typed into
// a field stay the field's (but Ctrl+S still saves), keys that are no
// shortcut pass on untouched, and while a modal card is open over the window
// the card keeps every key.
//
// Space belongs to the canvas while the pointer is over it and no field has
// the keyboard: held, it turns a drag into a pan, whichever control was
// clicked last (a button with the focus never sees it).

#include <QObject>
#include <QPointer>

#include "editor/canvas/keys/KeyHandler.h"

class QKeyEvent;
class QWidget;

namespace plenk {

class CanvasWidget;

class WindowKeyHandler : public QObject {
  Q_OBJECT
 public:
  // Starts handling the keys of `window`; handling ends when the returned
  // object (a child of the window) is deleted.
  static WindowKeyHandler* install(QWidget* window, CommandHooks commands);

  WindowKeyHandler(QWidget* window, CommandHooks commands);
  ~WindowKeyHandler() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The widget a key press goes to first; its parents see it again while it
  // propagates, and must not run the shortcut a second time.
  QWidget* keyTarget() const;
  bool modalCardOpen() const;
  // The canvas of the window under the pointer, if any.
  CanvasWidget* canvasUnderPointer() const;
  // Space pressed, repeated or released; true when the canvas took it.
  bool spaceKey(QEvent& event, const QWidget& target);

  QPointer<QWidget> window_;
  CommandHooks commands_;
  // The canvas that took the Space press, until its release.
  QPointer<CanvasWidget> spaceCanvas_;
};

// The key press the shortcuts see.
KeyPress keyPressOf(const QKeyEvent& event, bool typingTarget);

}  // namespace plenk
