#pragma once
// Everything one paint of the scene needs: plain data, no Qt, so that stores
// and tools can build a request without a paint device.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/model/Camera.h"
#include "editor/model/Element.h"
#include "editor/model/ElementList.h"
#include "editor/model/Geometry.h"
#include "editor/model/SceneIndex.h"

namespace plenk {

// Told, on the UI thread, when a picture a paint asked for has decoded. The
// picture store keeps only a weak reference: whoever painted keeps the
// listener alive for as long as it wants to hear, and dropping it cancels
// every call still on its way.
using ImageLoadListener = std::shared_ptr<const std::function<void()>>;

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
  // Text whose em comes out smaller than this many device pixels is drawn
  // as a bar (GreekedText); zero draws every glyph.
  double greekBelow = 0;
  ImageLoadListener onImageLoad;
  // Ids and painted extents of `elements`, built once per list and reused.
  // Ignored unless it was built for this very list: the painter then uses
  // the one its caches keep (building it when the list is new).
  std::shared_ptr<const SceneIndex> index;
};

}  // namespace plenk
