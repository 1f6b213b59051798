#pragma once
// The drawing surface of the main window: translates Qt's pointer, tablet,
// wheel and key events into the controller's plain events, keeps the
// surface's picture current once per frame and shows it.
//
// A gesture never outlives the pointer that drives it: when the focus or
// the window goes, a popup opens or the grab is lost, the gesture is
// cancelled where the pointer last was; a move with no button held ends it
// as a release would.

#include <QRectF>
#include <QWidget>
#include <memory>

#include "editor/canvas/CanvasController.h"
#include "editor/canvas/CanvasPicture.h"
#include "editor/render/RenderCaches.h"

namespace plenk {

class SceneStore;
class ThemeStore;

class CanvasWidget : public QWidget {
  Q_OBJECT
 public:
  CanvasWidget(SceneStore& store, const ThemeStore& theme, QWidget* parent = nullptr);
  ~CanvasWidget() override;

  CanvasController& controller() { return controller_; }
  CanvasPicture& surface() { return surface_; }

  // The surfaces show through the dark-theme filter while the theme is dark.
  bool darkTheme() const { return dark_; }

  // Brings the picture up to date now instead of at the next frame (tests).
  void renderFrameNow();

 Q_SIGNALS:
  // A frame has been shown; settled tells whether it was the exact picture
  // rather than a stand-in still being refined.
  void framePainted(bool settled);
  // A frame brought the picture up to this request (its index set).
  void scenePainted(const PaintRequest& request);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void tabletEvent(QTabletEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The press that drives the gesture will not be released here.
  void cancelGesture();
  // A move with no button held while a gesture runs: its release was lost.
  bool releaseWasLost(Qt::MouseButtons held) const;
  void paintFrame(const QRegion& region);
  void scheduleFrame();
  void frame();
  void applyCursor();
  void followTheme();
  double dpr() const;

  CanvasController controller_;
  CanvasPicture surface_;
  RenderCaches overlayCaches_;
  bool framePending_ = false;
  const ThemeStore& theme_;
  bool dark_ = false;
  // The overlays shown last: a new frame repaints where they were.
  QRectF shownOverlays_;
  // The press that the platform reported as a double-click: its release
  // ends with the double-click itself.
  bool doubleClickPress_ = false;
  bool tabletDown_ = false;
  QImage darkFrame_;
  ImageLoadListener imageLoaded_;
};

}  // namespace plenk
