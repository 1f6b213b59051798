#pragma once
// The presentation window: a second window labelled "presentation" that shows
// the presentation view of the same editor. The host opens, closes and
// reports it through three commands, closes it with the main window, and
// tells every window when it has gone.

#include <QList>
#include <QRect>
#include <QSize>
#include <vector>

#include "host/HostCommands.h"
#include "host/HostWindow.h"
#include "platform/base/Result.h"
#include "platform/json/Json.h"

namespace plenk {

class Host;

// How the presentation window is made.
WindowConfig presentationWindowConfig();

// Where a new presentation window of `size` goes: centred on the first screen
// (available areas, in order) that does not hold the main window's centre;
// with one screen only, beside the main window (right, else left) where it
// fits, else as far right on the main window's screen as it fits.
QRect presentationPlacement(const QRect& mainFrame, const QList<QRect>& screens, QSize size);

class PresentationWindow {
 public:
  explicit PresentationWindow(Host& host);
  ~PresentationWindow();
  PresentationWindow(const PresentationWindow&) = delete;
  PresentationWindow& operator=(const PresentationWindow&) = delete;

  // Brings an open window forward, or creates, places and shows a new one.
  Result<Json> open();
  // Asks an open window to close; nothing to do without one.
  Result<Json> close();
  bool isOpen() const;

  // open_presentation_window, close_presentation_window and
  // presentation_window_open, run on the UI thread.
  std::vector<HostCommand> commands();

 private:
  Host& host_;
};

}  // namespace plenk
