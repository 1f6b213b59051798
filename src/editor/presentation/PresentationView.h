#pragma once
// The presentation window's page: the presenter's diagram, as far as the
// presenter's canvas shows it, scaled to fill this window, with the
// presenter's pointer gliding over it, the title pill and the full-screen
// button. It takes no input on the diagram and keeps no document: all it
// shows arrives over the presentation channel.
//
// The diagram is kept as a picture between frames (the canvas's own
// surface), so a snapshot repaints only what its change set damaged, a pan
// scrolls and a zoom settles on the workers.

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>
#include <unordered_map>

#include "editor/canvas/CanvasPicture.h"
#include "editor/presentation/PresentationScene.h"
#include "editor/render/RenderCaches.h"
#include "editor/theme/Palette.h"
#include "platform/base/Subscription.h"

namespace plenk {

class EventBus;
class FullScreenButton;
class PresenterArrow;
class TitlePill;

class PresentationView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kIdleMilliseconds = 3500;
  static constexpr int kChromeFadeMilliseconds = 400;
  static constexpr int kArrowFadeMilliseconds = 180;
  // How far the shown pointer moves towards its target each display frame,
  // and how close counts as arrived (pixels).
  static constexpr double kGlideStep = 0.4;
  static constexpr double kGlideDone = 0.25;

  // Without an event bus (no host) the view waits for ever.
  PresentationView(EventBus* events, ThemeName theme, QWidget* parent = nullptr);
  ~PresentationView() override;

  // The last scene, its pictures resolved; null before the first.
  const PresentationScene* scene() const { return scene_ ? &*scene_ : nullptr; }
  const PresenterCursor& presenterCursor() const { return cursor_; }
  // Where the arrow's tip is shown; nothing while it is hidden.
  std::optional<QPointF> arrowShownAt() const;
  QString headerTitle() const;
  QString headerKind() const;
  QString fullScreenButtonText() const;
  bool chromeShown() const { return chromeShown_; }
  ThemeName theme() const { return theme_; }
  // Follows the user's own theme until a scene brings the presenter's.
  void setOwnTheme(ThemeName theme);

  CanvasPicture& surface() { return surface_; }
  // Brings the picture up to date now and returns the pixels to repaint
  // (tests and benchmarks).
  QRegion renderFrameNow();
  // One display frame of the pointer's glide (tests).
  void glideStep();
  void toggleFullScreen();
  void leaveFullScreen();

 Q_SIGNALS:
  void framePainted();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void receiveScene(const Json& payload, const std::any& attachment);
  // The scene's elements with the marker replaced by the pictures it stands
  // for; the presenter's own list when that is what they come to.
  ElementList resolveImages(const ElementList& elements, const ElementList& presenterElements);
  void applyTheme(ThemeName theme);
  void scheduleFrame();
  void frame();
  void updateArrow();
  void layoutChrome();
  void wake();
  void sleep();
  double dpr() const;

  EventBus* events_;
  std::optional<PresentationScene> scene_;
  PresenterCursor cursor_;
  // Element id -> the last full src received for it.
  std::unordered_map<std::string, Json> images_;
  // A record that came with the marker -> the record with its src put back,
  // so that an unchanged picture stays the same record from one scene to the next.
  struct Resolved {
    Element received;
    Element resolved;
  };
  std::unordered_map<const void*, Resolved> resolved_;
  ThemeName ownTheme_;
  ThemeName theme_;
  bool fullScreen_ = false;

  CanvasPicture surface_;
  RenderCaches overlayCaches_;
  QImage darkFrame_;
  QRectF shownOverlays_;
  bool framePending_ = false;
  ImageLoadListener imageLoaded_;

  PresenterArrow* arrow_ = nullptr;
  QGraphicsOpacityEffect* arrowOpacity_ = nullptr;
  QPropertyAnimation* arrowFade_ = nullptr;
  std::optional<QPointF> arrowAt_;
  std::optional<QPointF> arrowTarget_;
  QTimer glide_;

  TitlePill* header_ = nullptr;
  FullScreenButton* fullScreenButton_ = nullptr;
  QGraphicsOpacityEffect* headerOpacity_ = nullptr;
  QGraphicsOpacityEffect* buttonOpacity_ = nullptr;
  QPropertyAnimation* headerFade_ = nullptr;
  QPropertyAnimation* buttonFade_ = nullptr;
  bool chromeShown_ = true;
  QTimer idle_;
  QPointer<QWindow> watchedWindow_;

  std::vector<Subscription> listening_;
};

}  // namespace plenk
