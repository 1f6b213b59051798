/*
 * Converts a scene snapshot and the presenter's pointer to and from their event form: the scalar
 * fields go into a JSON payload, while the element lists, preview and index ride in one shared
 * immutable attachment, so a payload read without its attachment gives a scene with no elements.
 * It also works out what the view shows from a snapshot: the title from a file path, the kind
 * label, a camera that fits the presenter's visible area into the view, and where the pointer
 * lands. Both geometry helpers go through presenterSize, so a missing or non-finite presenter side
 * falls back to the view's own.
 */
#include "editor/presentation/PresentationScene.h"

#include <algorithm>
#include <cmath>

namespace plenk {

namespace {

// What rides beside the JSON payload of a scene.
struct SceneAttachment {
  ElementList elements;
  ElementList presenterElements;
  std::optional<Element> preview;
  // The index travels as the same shared pointer, so the receiving view can check whether it was
  // built for the list it ends up showing.
  std::shared_ptr<const SceneIndex> index;
};

// Guards each number read from a scene, so NaN or infinity never reaches the camera arithmetic.
double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// The presenter's canvas size, a side of 0 standing for the view's own.
std::pair<double, double> presenterSize(const PresentationScene& scene, double width, double height) {
  // Example: viewportW 0 in a view 1200 wide gives w = 1200, so the fit scale in that direction is
  // 1.
  const double w = finiteOr(scene.viewportW, 0);
  const double h = finiteOr(scene.viewportH, 0);
  return {w > 0 ? w : width, h > 0 ? h : height};
}

}  // namespace

Json scenePayload(const PresentationScene& scene) {
  JsonArray selected;
  selected.reserve(scene.selectedIds.size());
  for (const std::string& id : scene.selectedIds) selected.emplace_back(id);
  return Json::object({
      {"camera", Json::object({{"x", scene.camera.x}, {"y", scene.camera.y}, {"zoom", scene.camera.zoom}})},
      {"viewport", Json::object({{"w", scene.viewportW}, {"h", scene.viewportH}})},
      {"background", Json(scene.background)},
      {"diagramType", Json(scene.diagramType)},
      {"erNotation", Json(scene.erNotation)},
      {"selectedIds", Json(std::move(selected))},
      {"title", Json(scene.title)},
      {"theme", Json(scene.theme)},
  });
}

// The attachment is one shared_ptr to a const copy, and sceneFromEvent any_casts to exactly this
// type, so every listener reads the same lists.
std::any sceneAttachment(const PresentationScene& scene) {
  return std::make_shared<const SceneAttachment>(SceneAttachment{scene.elements, scene.presenterElements, scene.preview, scene.index});
}

PresentationScene sceneFromEvent(const Json& payload, const std::any& attachment) {
  PresentationScene scene;
  const Json& camera = payload["camera"];
  // Missing fields take defaults; zoom defaults to 1, so a payload without a camera gives an
  // unscaled view rather than a zero zoom.
  scene.camera = Camera{camera["x"].asNumber(0), camera["y"].asNumber(0), camera["zoom"].asNumber(1)};
  scene.viewportW = payload["viewport"]["w"].asNumber(0);
  scene.viewportH = payload["viewport"]["h"].asNumber(0);
  scene.background = std::string(payload["background"].stringOr("#ffffff"));
  scene.diagramType = std::string(payload["diagramType"].stringOr(diagramKindText(DiagramKind::Freestyle)));
  scene.erNotation = std::string(payload["erNotation"].stringOr(kCrowsFootText));
  // Non-string ids are skipped instead of failing the whole scene.
  for (const Json& id : payload["selectedIds"].asArray()) {
    if (id.isString()) scene.selectedIds.push_back(id.asString());
  }
  scene.title = payload["title"].asString();
  scene.theme = payload["theme"].asString();
  // An attachment of any other type, or an empty pointer, leaves elements, preview and index
  // empty.
  if (const auto* attached = std::any_cast<std::shared_ptr<const SceneAttachment>>(&attachment); attached && *attached) {
    scene.elements = (*attached)->elements;
    scene.presenterElements = (*attached)->presenterElements;
    scene.preview = (*attached)->preview;
    scene.index = (*attached)->index;
  }
  return scene;
}

Json cursorPayload(const PresenterCursor& cursor) {
  return Json::object({{"x", cursor.x}, {"y", cursor.y}, {"visible", cursor.visible}});
}

PresenterCursor cursorFromPayload(const Json& payload) {
  return PresenterCursor{payload["x"].asNumber(0), payload["y"].asNumber(0), payload["visible"].asBool(false)};
}

std::string presentationTitle(const std::optional<std::string>& currentFile) {
  if (!currentFile) return "Untitled diagram";
  std::string name = *currentFile;
  // Both slash kinds count as separators, so either style of path reduces to the file name.
  if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
  constexpr std::string_view extension = ".plenk";
  if (name.size() >= extension.size()) {
    const std::string_view tail = std::string_view(name).substr(name.size() - extension.size());
    // Only ASCII capitals are folded, and the extension is all lower case, so "Map.PLENK" becomes
    // "Map" and a name of exactly ".plenk" becomes empty.
    const bool matches = std::equal(tail.begin(), tail.end(), extension.begin(), [](char a, char b) {
      return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
    if (matches) name.resize(name.size() - extension.size());
  }
  return name;
}

std::string presentationKindLabel(std::string_view diagramType) {
  const DiagramKind kind = diagramKindOf(diagramType);
  // A kind nobody knows shows as the document spells it.
  return std::string(kind == DiagramKind::Other ? diagramType : kindRow(kind).label);
}

Camera presentationCamera(const PresentationScene& scene, double width, double height) {
  const auto [w, h] = presenterSize(scene, width, height);
  // The fit scale: a presenter canvas of 800x600 in a view of 1600x900 gives a = min(2, 1.5) =
  // 1.5, so the view zooms 1.5 times the presenter's zoom and shows extra scene left and right.
  const double a = std::min(width / w, height / h);
  // A zero, negative or non-finite presenter zoom counts as 1; the 0.0001 floor below keeps the
  // divisions in the returned camera finite.
  const double presenterZoom = finiteOr(scene.camera.zoom, 1) > 0 ? finiteOr(scene.camera.zoom, 1) : 1;
  const double zoom = std::max(presenterZoom * finiteOr(a, 1), 0.0001);
  // (cx, cy) is the scene point at the centre of the presenter's canvas; the returned camera puts
  // that same point at the centre of the view.
  const double cx = scene.camera.x + w / 2 / presenterZoom;
  const double cy = scene.camera.y + h / 2 / presenterZoom;
  return Camera{cx - width / 2 / zoom, cy - height / 2 / zoom, zoom};
}

std::optional<Point> presenterCursorTarget(const PresentationScene* scene, const PresenterCursor& cursor,
                                           double width, double height) {
  // Written as !(width > 0) so that NaN sizes are rejected as well.
  if (!scene || !cursor.visible || !(width > 0) || !(height > 0)) return std::nullopt;
  const auto [w, h] = presenterSize(*scene, width, height);
  // Same fit scale as presentationCamera, and the offsets centre the scaled canvas: with 800x600
  // in 1600x900, s = 1.5 and a pointer at (0, 0) lands at (200, 0).
  const double s = std::min(width / w, height / h);
  if (!std::isfinite(s)) return std::nullopt;
  return Point{cursor.x * s + (width - w * s) / 2, cursor.y * s + (height - h * s) / 2};
}

}  // namespace plenk
