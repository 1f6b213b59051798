#pragma once
// The canvas controller: turns pointer, wheel and double-click input on the
// drawing surface into edits of the scene store, keeps the camera fitted and
// the viewport current, decides the cursor and builds each paint request.
// It is a plain class fed plain events, so its behaviour is tested without a
// window; the widget only translates Qt events and shows the frames.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/model/Camera.h"
#include "editor/model/Element.h"
#include "editor/model/Geometry.h"
#include "editor/model/HitIndex.h"
#include "editor/model/Point.h"
#include "editor/model/SceneStore.h"
#include "editor/model/SelectionEdits.h"
#include "editor/model/SelectionFrame.h"
#include "editor/render/PaintRequest.h"
#include "platform/base/Subscription.h"

namespace plenk {

class BoundLineIndex;

// Viewport pixels within which an element is picked (divide by the zoom).
inline constexpr double kPickTolerance = 6;
// e^(-rate x delta) per wheel step while zooming.
inline constexpr double kWheelZoomRate = 0.0015;
inline constexpr double kSmallestDraggedShape = 3;
inline constexpr double kShortestDraggedLine = 4;
inline constexpr double kClickNoteWidth = 180;
inline constexpr double kClickNoteHeight = 110;

enum class PointerMode { Idle, Pan, LinePoint, Rotate, Resize, Move, Marquee, Create, Draw };

// One pointer event in viewport pixels (logical, from the surface's top-left).
struct PointerInput {
  double sx = 0;
  double sy = 0;
  int button = 0;  // 0 primary, 1 middle, 2 secondary
  bool shift = false;
  bool ctrl = false;  // Ctrl, or the platform's command key
  double pressure = 0;  // 0 when the device reports none
};

struct WheelInput {
  double sx = 0;
  double sy = 0;
  double deltaX = 0;  // in the browser's sense: positive scrolls right / down
  double deltaY = 0;
  bool ctrl = false;
};

// Where the last right click happened: in window pixels and in scene units.
struct ContextAnchor {
  double windowX = 0;
  double windowY = 0;
  Point scene;
};

class CanvasController {
 public:
  explicit CanvasController(SceneStore& store);
  ~CanvasController();
  CanvasController(const CanvasController&) = delete;
  CanvasController& operator=(const CanvasController&) = delete;

  // Asks for one repaint at the next display frame; the owner coalesces.
  std::function<void()> onRepaint;
  // The context menu should open at the anchor.
  std::function<void(const ContextAnchor&)> onContextMenu;
  // The cursor (read it with cursor()) has changed.
  std::function<void()> onCursorChange;

  void pointerDown(const PointerInput& input);
  void pointerMove(const PointerInput& input);
  void pointerUp(const PointerInput& input);
  void pointerCancel();
  void doubleClick(const PointerInput& input);
  // A right click at viewport (sx, sy), which is (windowX, windowY) in the window.
  void contextClick(const PointerInput& input, double windowX, double windowY);
  void wheel(const WheelInput& input);
  // Space down (outside text inputs) and up.
  void setSpaceHeld(bool held);
  // The surface's logical size changed.
  void resize(double w, double h);
  // A library asset dropped at viewport (sx, sy); `width`, `height` are the
  // asset's stored size. Positions outside the viewport drop nothing.
  void dropAsset(const std::vector<Element>& elements, double width, double height, double sx, double sy);

  // The request for the next paint: the store's state with the gesture's
  // preview, marquee and highlight and the kind's error frames.
  PaintRequest paintRequest(double dpr) const;

  PointerMode mode() const noexcept { return mode_; }
  // "default", "grab", "move", "crosshair" or a resize cursor name.
  std::string_view cursor() const noexcept { return cursor_; }
  const std::optional<Element>& preview() const noexcept { return preview_; }
  const std::optional<Bounds>& marquee() const noexcept { return marquee_; }
  const std::optional<std::string>& highlightId() const noexcept { return highlightId_; }
  const std::optional<ContextAnchor>& contextAnchor() const noexcept { return contextAnchor_; }
  void clearContextAnchor() { contextAnchor_.reset(); }
  bool fitPending() const noexcept { return fitPending_; }
  bool spaceHeld() const noexcept { return spaceHeld_; }

  // Asks for a frame: for what changed outside the store, such as the
  // exact sizes of a huge scene arriving.
  void repaint();

 private:
  // Transparent hashing, so ids read as string_view find their entries.
  struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  // The selected elements of one state and their frame, kept while neither
  // the list nor the selection changes, so hovering costs no scan.
  struct SelectionView {
    ElementList elements;
    std::vector<std::string> ids;
    std::vector<Element> selected;
    std::optional<SelectionFrame> frame;
  };
  // The kind's findings for one list, kept until the list, the kind or the
  // notation changes.
  struct FindingsView {
    ElementList elements;
    Json diagramType;
    Json erNotation;
    std::vector<std::string> errorIds;
    std::unordered_map<std::string, std::set<int>> overrides;
  };

  const SceneState& state() const noexcept { return store_.state(); }
  Point scenePoint(double sx, double sy) const;
  const HitIndex& hitIndex() const;
  // The topmost element within the pick tolerance of p, pointing into the store's list.
  const Element* topmostAt(Point p) const;
  const SelectionView& selection() const;
  const FindingsView& findings() const;

  void setCursor(std::string_view cursor);
  void showToolCursor();
  std::string_view hoverCursor(Point p) const;
  void tryFit();
  void storeChanged(const SceneState& before, const SceneState& after);

  void pressSelect(const PointerInput& input, Point p);
  bool pressLineHandle(Point p);
  void pressElement(const Element& hit, bool shift);
  void pressTool(const PointerInput& input, Point p);
  void pressMindCentral(Point p);
  void pressMindBranch(Point p);
  // Each takes its own undo step, selects the new element and returns its id.
  std::string addTextAt(Point p);
  std::string addCentralIdeaAt(Point p);

  void dragSelection(Point p);
  void dragLinePoint(Point p, bool release);
  void dragOutPreview(Point p);
  void extendStroke(Point p, double pressure);

  void finishGesture(Point p);
  void finishMarquee();
  void finishCreation();
  void finishStroke();

  SceneStore& store_;
  Subscription subscription_;
  PointerMode mode_ = PointerMode::Idle;
  std::string cursor_ = "default";
  struct Origin {
    double sx = 0, sy = 0;
    Point scene;
  } origin_;
  // The last pointer position in scene units: where a cancelled gesture ends.
  Point lastScene_;
  Camera panStart_;
  // Start positions by id; an id that several records share keeps one start
  // per record, in list order.
  std::unordered_map<std::string, std::vector<Point>, IdHash, std::equal_to<>> moveStart_;
  // The same records by their place in the list the move began with (a step
  // then finds them without looking up every id), their ids, and the bound
  // lines that follow them (indexed at the first step of the move).
  struct MovingRecord {
    std::size_t position;
    std::string id;
    Point start;
  };
  std::vector<MovingRecord> movingRecords_;
  std::size_t movingListSize_ = 0;
  std::vector<std::string> movingIds_;
  std::shared_ptr<const BoundLineIndex> boundLines_;
  std::optional<ResizeGesture> resize_;
  std::optional<RotateGesture> rotate_;
  std::string lineId_;
  int linePointIndex_ = -1;
  std::optional<std::string> highlightId_;
  std::optional<Element> preview_;
  // The stroke being drawn, kept apart so a move appends instead of re-reading the preview.
  JsonArray strokePoints_;
  JsonArray strokePressures_;
  std::optional<Bounds> marquee_;
  bool spaceHeld_ = false;
  bool fitPending_ = true;
  std::optional<ContextAnchor> contextAnchor_;
  // Picking reuses one index until the element list changes.
  mutable HitIndex hits_;
  mutable std::optional<SelectionView> selection_;
  mutable std::optional<FindingsView> findings_;
  // Picture loads call back through this; it forgets the controller when it goes.
  std::shared_ptr<CanvasController*> self_;
  ImageLoadListener imageLoaded_;
};

}  // namespace plenk
