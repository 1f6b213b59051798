#pragma once
// The presenter's side of the presentation channel. While a presentation
// view has announced itself (ready) and not gone (closed), every repaint of
// the editing canvas sends a scene snapshot and every pointer move the
// presenter's pointer.
//
// Each sender keeps at most one event on its way and one waiting: a burst
// of repaints or moves replaces the waiting one, so the view always ends
// with the newest state however fast the presenter works. A picture's data
// goes to the view once per element and src; later snapshots carry the
// marker instead.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/presentation/PresentationScene.h"
#include "platform/base/Subscription.h"

class QWidget;

namespace plenk {

class EventBus;
class PresentationStore;
class SceneStore;
class ThemeStore;
class WorkspaceStore;
struct PaintRequest;

class PresentationLink : public QObject {
  Q_OBJECT
 public:
  // Without an event bus (no host) the link does nothing at all.
  PresentationLink(EventBus* events, PresentationStore& store, SceneStore& scene, WorkspaceStore& workspace,
                   ThemeStore& theme, QObject* parent = nullptr);
  ~PresentationLink() override;

  bool presenting() const { return presenting_; }

  // A repaint of the editing canvas showed this request.
  void broadcastScene(const PaintRequest& painted);
  // The presenter's pointer, in the editing canvas's logical pixels.
  void broadcastCursor(PresenterCursor cursor);
  // A snapshot of the stores as they are now, without a preview.
  void sendFullSnapshot();

  // Follows the pointer over `window`, reported relative to `canvas`.
  void trackPointer(QWidget* window, QWidget* canvas);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PresentationScene decorated(PresentationScene scene) const;
  void queueScene(PresentationScene scene);
  void sendScene();
  void sendCursor();
  // The list as the view gets it: pictures it has already replaced by the
  // marker. `noted` receives the (id, src) pairs sent in full.
  ElementList outgoing(const ElementList& elements, std::vector<std::pair<std::string, std::string>>& noted);
  void forgetImages();
  void pointerAt(QPointF inWindow, bool visible);

  EventBus* events_;
  PresentationStore& store_;
  SceneStore& scene_;
  WorkspaceStore& workspace_;
  ThemeStore& theme_;
  bool presenting_ = false;

  std::optional<PresentationScene> pendingScene_;
  bool sceneInFlight_ = false;
  std::optional<PresenterCursor> pendingCursor_;
  bool cursorInFlight_ = false;

  // Element id -> the src last delivered for it.
  std::unordered_map<std::string, std::string> sentImages_;
  // A record sent with the marker, kept for the record it stands for, so
  // that an unchanged picture goes out as the same record every time.
  struct Marked {
    Element original;
    Element marked;
  };
  std::unordered_map<const void*, Marked> marked_;

  std::optional<std::string> lastFile_;
  bool lastDark_ = false;
  QPointer<QWidget> window_;
  QPointer<QWidget> canvas_;
  QPointF lastPointer_;
  std::vector<Subscription> listening_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plenk
