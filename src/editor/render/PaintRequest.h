#pragma once
// Everything one paint of the scene needs, and the context the per-type
// drawing functions share during that paint.

#include <QPainter>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/model/Camera.h"
#include "editor/model/Element.h"
#include "editor/model/ElementList.h"
#include "editor/model/Geometry.h"
#include "platform/sketch/SketchDrawer.h"
#include "platform/sketch/SketchOptions.h"

namespace plenk {

using ElementMap = std::unordered_map<std::string_view, const Element*>;

struct PaintRequest {
  ElementList elements;
  Camera camera;
  double dpr = 1;
  double width = 0;   // the surface's logical size, for callers' bookkeeping
  double height = 0;
  // Fills the patch behind on-line labels; never painted as a background.
  std::string background = "#ffffff";
  std::vector<std::string> selectedIds;
  std::string editingId;  // empty: nothing is being edited
  std::vector<std::string> errorIds;
  // Class box id -> indices of its method rows that override an inherited method.
  std::unordered_map<std::string, std::set<int>> overrides;
  std::optional<Element> preview;
  std::optional<Bounds> marquee;
  std::string highlightId;
  bool presentation = false;
  // Runs once when a picture requested during this paint finishes decoding.
  std::function<void()> onImageLoad;
  // id -> element of `elements`; built by the painter when empty.
  ElementMap byId;
};

// What the drawing functions of one paint share.
struct PaintContext {
  QPainter& painter;
  sketch::SketchCanvas& sketch;
  const PaintRequest& request;
  const ElementMap& byId;
};

// The single mapping from an element's style fields to the sketch options.
sketch::SketchOptions sketchOptions(const Element& element);
// Dash and gap lengths for the element's stroke style; empty for solid.
std::vector<double> dashPattern(const Element& element);

}  // namespace plenk
