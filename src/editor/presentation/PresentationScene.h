#pragma once
// What the presenter's window tells the presentation window: one scene
// snapshot after every repaint of the editing canvas, and the presenter's
// pointer. Both windows live in one process, so a snapshot's element list
// (and the preview) travel as the immutable values they are, attached to
// the event; the rest is the event's JSON payload.

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/model/Camera.h"
#include "editor/model/DiagramKind.h"
#include "editor/model/ElementList.h"
#include "editor/model/SceneIndex.h"
#include "platform/json/Json.h"

namespace plenk {

inline constexpr const char* kEventPresentationScene = "plenk://presentation-scene";
inline constexpr const char* kEventPresentationCursor = "plenk://presentation-cursor";
inline constexpr const char* kEventPresentationHello = "plenk://presentation-hello";
inline constexpr const char* kEventPresentationReady = "plenk://presentation-ready";
// Sent by the view as it goes, and by the host when the window is gone.
inline constexpr const char* kEventPresentationEnded = "plenk://presentation-closed";

// The src of a picture the view was given before.
inline constexpr const char* kCachedImageMarker = "plenk:cached-image";

struct PresentationScene {
  ElementList elements;
  Camera camera;
  double viewportW = 0;  // the presenter's canvas, logical pixels
  double viewportH = 0;
  std::string background = "#ffffff";
  std::string diagramType = std::string(diagramKindText(DiagramKind::Freestyle));
  std::string erNotation = std::string(kCrowsFootText);
  std::optional<Element> preview;
  std::vector<std::string> selectedIds;
  std::string title;
  std::string theme = "light";
  // The presenter's own list, before pictures were replaced by the marker,
  // and its index when it has one for this very list. A view in this
  // process that finds it holds the same pictures shows that list itself.
  ElementList presenterElements;
  std::shared_ptr<const SceneIndex> index;
};

struct PresenterCursor {
  double x = 0;
  double y = 0;
  bool visible = false;
  friend bool operator==(const PresenterCursor&, const PresenterCursor&) = default;
};

// The event's payload and attachment for a scene, and back. A payload
// without its attachment reads as a scene without elements or preview.
Json scenePayload(const PresentationScene& scene);
std::any sceneAttachment(const PresentationScene& scene);
PresentationScene sceneFromEvent(const Json& payload, const std::any& attachment);

Json cursorPayload(const PresenterCursor& cursor);
PresenterCursor cursorFromPayload(const Json& payload);

// The shown name of a document: the last part of its path without a final
// ".plenk" in any letter case; "Untitled diagram" without a file.
std::string presentationTitle(const std::optional<std::string>& currentFile);

// "Flow Chart" for flowchart and so on; any other kind as it is.
std::string presentationKindLabel(std::string_view diagramType);

// The presenter's visible area scaled to fit a view of width x height and
// centred in it; the longer side shows more of the scene.
Camera presentationCamera(const PresentationScene& scene, double width, double height);

// Where the presenter's pointer lands in the view, or nothing when it is
// not to be shown (no scene, no size, pointer hidden).
std::optional<Point> presenterCursorTarget(const PresentationScene* scene, const PresenterCursor& cursor,
                                           double width, double height);

}  // namespace plenk
